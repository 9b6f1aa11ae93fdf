/*
 * Lays out, draws and runs a strip of menu titles, turning clicks, underlined letters, shortcuts
 * and the popup host's callbacks into opened menus or invoked items. LayoutItems stores a frame in
 * each item, and drawing, hit testing and popup placement all read those frames, so it has to run
 * after a change of items or size. fOpenIndex is the shared state: -1 at rest, otherwise the title
 * whose menu is open. OpenMenu sets it and EndHighlight clears it, which also pairs the window's
 * MenusBeginning with MenusEnded. The popup callbacks take the window's lock before they touch any
 * of this.
 */
#include "MenuBar.h"

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "Errors.h"
#include "MenuItem.h"
#include "Mnemonics.h"
#include "Window.h"

namespace {
// Space on each side of a title's text; a separator is given this width once, as its whole frame.
constexpr float kTitlePadding = 8;
constexpr float kFirstTitle = 2;
} // namespace

// B_FRAME_EVENTS is what makes FrameResized arrive; without it the item frames would go stale when
// the bar changes size.
BMenuBar::BMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout layout,
                   bool resizeToFit)
    : BMenu(frame, name, resizingMode, B_WILL_DRAW | B_FRAME_EVENTS, layout),
      fResizeToFit(resizeToFit)
{
  SetViewColor(ui_color(B_MENU_BACKGROUND_COLOR));
  SetLowColor(ui_color(B_MENU_BACKGROUND_COLOR));
}

// OpenMenu hands this bar to the host as its client, so the popup is closed while the bar and its
// items still exist; BMenu's destructor runs after this body.
BMenuBar::~BMenuBar()
{
  if (PopupMenuHost* host = popup_menu_host())
    host->Close(this);
}

// Rounded up so that no part of a glyph is cut off: an ascent of 11.2 and a descent of 3.1 give 15
// + 5 = 20.
float BMenuBar::NaturalHeight() const
{
  font_height height;
  GetFontHeight(&height);
  return std::ceil(height.ascent + height.descent) + 5;
}

void BMenuBar::AttachedToWindow()
{
  BMenu::AttachedToWindow();
  if (fResizeToFit) {
    // The bar's left offset is subtracted so that its right edge meets the parent's: a parent 399
    // wide and a bar starting at 10 give a width of 389.
    const BRect parentBounds = Parent() != nullptr ? Parent()->Bounds() : Window()->Bounds();
    ResizeTo(parentBounds.Width() - Frame().left, NaturalHeight());
  }
  // The first bar attached becomes the key menu bar; a later one does not displace it.
  if (Window()->KeyMenuBar() == nullptr)
    Window()->SetKeyMenuBar(this);
  // ItemsChanged does nothing without a window, so items added before now get their first frames
  // here, even when the bar was not resized.
  LayoutItems();
}

void BMenuBar::DetachedFromWindow()
{
  if (PopupMenuHost* host = popup_menu_host())
    host->Close(this);
  fOpenIndex = -1;
  // Only the key bar clears the window's pointer, so detaching a second bar leaves the first in
  // charge. This needs Window(), hence its place before the base call.
  if (Window()->KeyMenuBar() == this)
    Window()->SetKeyMenuBar(nullptr);
  BMenu::DetachedFromWindow();
}

void BMenuBar::FrameResized(float width, float height)
{
  BMenu::FrameResized(width, height);
  LayoutItems();
}

// Frames include their right and bottom edges, hence the "- 1" and "+ 1". In a row from left edge
// 0, a label 30.4 wide gives 31 + 16 = 47, so its frame runs from 2 to 48 and the next starts at
// 49. In a column with a natural height of 20, items cover 0 to 20, then 21 to 41.
void BMenuBar::LayoutItems()
{
  const BRect bounds = Bounds();
  float x = bounds.left + kFirstTitle;
  for (int32 i = 0; i < CountItems(); i++) {
    BMenuItem* item = ItemAt(i);
    const float width = item->IsSeparator()
                            ? kTitlePadding
                            : std::ceil(StringWidth(item->Label())) + 2 * kTitlePadding;
    if (Layout() == B_ITEMS_IN_COLUMN) {
      const float height = NaturalHeight();
      item->fFrame = BRect(bounds.left, bounds.top + i * (height + 1), bounds.right,
                           bounds.top + i * (height + 1) + height);
    } else {
      item->fFrame = BRect(x, bounds.top, x + width - 1, bounds.bottom);
      x += width;
    }
  }
}

void BMenuBar::ItemsChanged()
{
  if (Window() == nullptr)
    return;
  LayoutItems();
  Invalidate();
}

void BMenuBar::Draw(BRect)
{
  const BRect bounds = Bounds();
  const rgb_color background = ui_color(B_MENU_BACKGROUND_COLOR);
  SetHighColor(background);
  FillRect(bounds);
  SetHighColor(tint_color(background, B_DARKEN_2_TINT));
  StrokeLine(bounds.LeftBottom(), bounds.RightBottom());
  SetHighColor(tint_color(background, B_LIGHTEN_2_TINT));
  StrokeLine(bounds.LeftTop(), bounds.RightTop());

  font_height height;
  GetFontHeight(&height);
  // Worked out once for the whole bar, since a title's letter depends on those taken by the titles
  // before it.
  const std::vector<int32> mnemonics = TitleMnemonics();
  for (int32 i = 0; i < CountItems(); i++) {
    BMenuItem* item = ItemAt(i);
    const BRect frame = item->Frame();
    if (item->IsSeparator()) {
      SetHighColor(tint_color(background, B_DARKEN_2_TINT));
      const float x = std::floor((frame.left + frame.right) / 2);
      StrokeLine(BPoint(x, frame.top + 3), BPoint(x, frame.bottom - 3));
      continue;
    }
    const bool open = i == fOpenIndex;
    if (open) {
      SetHighColor(ui_color(B_MENU_SELECTION_BACKGROUND_COLOR));
      // Inset by one at top and bottom so that, in a row, the bar's light and dark edge lines stay
      // visible.
      FillRect(frame.InsetByCopy(0, 1));
    }
    rgb_color text = ui_color(open ? B_MENU_SELECTED_ITEM_TEXT_COLOR : B_MENU_ITEM_TEXT_COLOR);
    // Disabled wins over open: the text is grey even on a highlighted title.
    if (!item->IsEnabled())
      text = tint_color(background, B_DARKEN_3_TINT);
    SetHighColor(text);
    SetLowColor(open ? ui_color(B_MENU_SELECTION_BACKGROUND_COLOR) : background);
    // Centres the text's height in the frame: top 0, bottom 20, ascent 11 and descent 3 give 29 /
    // 2, floored to 14, so the text spans 3 to 17.
    const float baseline =
        std::floor((frame.top + frame.bottom + 1 + height.ascent - height.descent) / 2);
    DrawString(item->Label(), BPoint(frame.left + kTitlePadding, baseline));
    const int32 mnemonic = i < static_cast<int32>(mnemonics.size()) ? mnemonics[i] : -1;
    if (mnemonic >= 0) {
      // The letter Alt opens the menu with, underlined.
      const float left = frame.left + kTitlePadding + StringWidth(item->Label(), mnemonic);
      const float right = frame.left + kTitlePadding + StringWidth(item->Label(), mnemonic + 1);
      StrokeLine(BPoint(std::floor(left), baseline + 1),
                 BPoint(std::ceil(right) - 1, baseline + 1));
    }
  }
  SetLowColor(background);
}

// Separators have frames too, so the index returned may be one of theirs.
int32 BMenuBar::ItemIndexAt(BPoint where) const
{
  for (int32 i = 0; i < CountItems(); i++) {
    if (ItemAt(i)->Frame().Contains(where))
      return i;
  }
  return -1;
}

void BMenuBar::MouseDown(BPoint where)
{
  const int32 index = ItemIndexAt(where);
  if (index < 0)
    return;
  if (index == fOpenIndex) {
    // A second click on the open title closes its menu.
    if (PopupMenuHost* host = popup_menu_host())
      host->Close(this);
    // Called directly so that the bar comes to rest whether or not the host reports the closing; a
    // repeated call is harmless because EndHighlight returns once fOpenIndex is -1.
    PopupClosed();
    return;
  }
  BMenuItem* item = ItemAt(index);
  // A title without a submenu acts as a button.
  if (item->Submenu() == nullptr) {
    item->Invoke();
    return;
  }
  OpenMenu(index);
}

bool BMenuBar::OpenMenu(int32 index)
{
  BMenuItem* item = ItemAt(index);
  if (item == nullptr || item->Submenu() == nullptr || !item->IsEnabled() || Window() == nullptr)
    return false;
  PopupMenuHost* host = popup_menu_host();
  if (host == nullptr)
    return false;
  const BPoint corner = ConvertToScreen(BPoint(item->Frame().left, Bounds().bottom + 1));
  // The window may bring its items up to date first (once, however often the user
  // moves between the menus).
  const bool first = fOpenIndex < 0;
  if (first)
    Window()->MenusBeginning();
  fOpenIndex = index;
  // A failure ends the menus even when this was a switch: if title 0 was open and title 1 fails,
  // the MenusBeginning sent for title 0 still gets its MenusEnded.
  if (host->Open(item->Submenu(), corner, Window(), this) != B_OK) {
    fOpenIndex = -1;
    Window()->MenusEnded();
    Invalidate();
    return false;
  }
  Invalidate();
  return true;
}

// OpenMenu does the filtering, refusing separators, plain items and disabled menus, so the loop
// just takes the first success.
bool BMenuBar::OpenFirstMenu()
{
  for (int32 i = 0; i < CountItems(); i++) {
    if (OpenMenu(i))
      return true;
  }
  return false;
}

// A separator contributes an empty label, which gets -1, so that offsets and item indices stay in
// step. "File", "Edit", "Format" give 0, 0, 1: F is already taken, so Format falls back to its o.
std::vector<int32> BMenuBar::TitleMnemonics() const
{
  std::vector<std::string> labels;
  for (int32 i = 0; i < CountItems(); i++) {
    const BMenuItem* item = ItemAt(i);
    labels.push_back(item->IsSeparator() ? std::string() : std::string(item->Label()));
  }
  return menu_mnemonics(labels);
}

int32 BMenuBar::MnemonicOffset(int32 index) const
{
  const std::vector<int32> mnemonics = TitleMnemonics();
  return index >= 0 && index < static_cast<int32>(mnemonics.size()) ? mnemonics[index] : -1;
}

bool BMenuBar::OpenMnemonic(char letter)
{
  const std::vector<int32> mnemonics = TitleMnemonics();
  const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  for (int32 i = 0; i < static_cast<int32>(mnemonics.size()); i++) {
    // -1 must be skipped before it is used as an index into the label.
    if (mnemonics[i] < 0)
      continue;
    const char own = ItemAt(i)->Label()[mnemonics[i]];
    // No two titles share a letter, so the first match is final, and a disabled menu's letter
    // gives false.
    if (std::tolower(static_cast<unsigned char>(own)) == wanted)
      return OpenMenu(i);
  }
  return false;
}

bool BMenuBar::InvokeShortcut(uint32 key, uint32 modifiers)
{
  // Command-Escape opens the first menu that can open: the menus without the mouse.
  if (key == B_ESCAPE)
    return OpenFirstMenu();
  BMenuItem* item = FindShortcut(key, modifiers);
  if (item == nullptr) {
    // A disabled item still owns its key: nothing else may answer it.
    return HasShortcut(key, modifiers);
  }
  // The result is not looked at: the key counts as answered even when the message could not be
  // sent.
  item->Invoke();
  return true;
}

void BMenuBar::PopupItemChosen(BMenuItem* item)
{
  BWindow* window = Window();
  if (window == nullptr || !window->Lock())
    return;
  // The highlight ends before the item's message is handled: a command that opens an
  // alert leaves the bar drawn at rest beneath it.
  EndHighlight();
  // The model may have changed while the menu was open.
  if (HoldsItem(item))
    item->Invoke();
  window->Unlock();
}

void BMenuBar::PopupClosed()
{
  BWindow* window = Window();
  if (window == nullptr || !window->Lock())
    return;
  EndHighlight();
  window->Unlock();
}

// The callers hold the window's lock and have checked that there is a window. The early return
// keeps MenusEnded to one call for each time the bar leaves the open state.
void BMenuBar::EndHighlight()
{
  if (fOpenIndex < 0)
    return;
  fOpenIndex = -1;
  Invalidate();
  Window()->MenusEnded();
}

void BMenuBar::PopupMoveRequested(int32 direction)
{
  BWindow* window = Window();
  if (window == nullptr || !window->Lock())
    return;
  // The next title that has a menu to open, going round.
  const int32 count = CountItems();
  for (int32 step = 1; fOpenIndex >= 0 && step < count; step++) {
    // The added count keeps the remainder from going negative: with 4 titles, title 0 open and
    // direction -1, (-1 % 4 + 4) % 4 gives 3. Steps stop short of count, so the open title itself
    // is not tried.
    const int32 next = ((fOpenIndex + direction * step) % count + count) % count;
    BMenuItem* item = ItemAt(next);
    if (item->Submenu() != nullptr && item->IsEnabled()) {
      // OpenMenu changes fOpenIndex, from which the next position is computed, so the loop has to
      // end here whether or not it succeeded.
      OpenMenu(next);
      break;
    }
  }
  window->Unlock();
}

bool BMenuBar::PopupPointerOutside(BPoint screenWhere, bool pressed)
{
  BWindow* window = Window();
  if (window == nullptr || !window->Lock())
    return false;
  bool taken = false;
  // Titles react to the pointer only while a menu is open. The result stays false off the titles,
  // over the open title without a press, and over one that cannot open.
  const int32 index = fOpenIndex >= 0 ? ItemIndexAt(ConvertFromScreen(screenWhere)) : -1;
  if (index >= 0 && index != fOpenIndex) {
    // Over another title: its menu opens in place of this one.
    BMenuItem* item = ItemAt(index);
    if (item->Submenu() != nullptr && item->IsEnabled())
      taken = OpenMenu(index);
  } else if (index >= 0 && pressed) {
    // A press on the open title closes its menu, as a second click does.
    if (PopupMenuHost* host = popup_menu_host())
      host->Close(this);
    PopupClosed();
    taken = true;
  }
  window->Unlock();
  return taken;
}

namespace {

// The item a path names: {i} is the bar's i-th item, {i, j} the j-th item of its menu.
BMenuItem* ItemAtPath(const BMenu* bar, const accessible_path& path)
{
  const BMenu* menu = bar;
  BMenuItem* item = nullptr;
  for (int32 index : path) {
    if (menu == nullptr)
      return nullptr;
    item = menu->ItemAt(index);
    if (item == nullptr)
      return nullptr;
    // Null for a plain item: fine at the end of a path, but a longer path then names nothing.
    menu = item->Submenu();
  }
  return item;
}

// Spells the Command key as Ctrl and the Control key as Meta: 's' with Command and Shift gives
// "Ctrl+Shift+S". Empty when the item has no shortcut.
std::string KeyBinding(const BMenuItem* item)
{
  uint32 modifiers = 0;
  const char key = item->Shortcut(&modifiers);
  if (key == 0)
    return std::string();
  std::string text;
  if (modifiers & B_CONTROL_KEY)
    text += "Meta+";
  if (modifiers & B_COMMAND_KEY)
    text += "Ctrl+";
  if (modifiers & B_OPTION_KEY)
    text += "Alt+";
  if (modifiers & B_SHIFT_KEY)
    text += "Shift+";
  const bool lower = key >= 'a' && key <= 'z';
  return text + static_cast<char>(lower ? key - 'a' + 'A' : key);
}

} // namespace

void BMenuBar::GetAccessibleDescription(const accessible_path& path,
                                        accessible_description* description) const
{
  if (path.empty()) {
    BView::GetAccessibleDescription(path, description);
    description->role = B_ACCESSIBLE_MENU_BAR;
    return;
  }
  const BMenuItem* item = ItemAtPath(this, path);
  // A path that names no item leaves the description as the caller passed it.
  if (item == nullptr)
    return;
  if (item->IsSeparator())
    description->role = B_ACCESSIBLE_SEPARATOR;
  else
    description->role = item->Submenu() != nullptr ? B_ACCESSIBLE_MENU : B_ACCESSIBLE_MENU_ITEM;
  description->name = item->Label();
  description->keyBinding = KeyBinding(item);
  // For a title with an underlined letter this replaces the shortcut text set just above.
  if (path.size() == 1 && MnemonicOffset(path[0]) >= 0) {
    // A title is opened with Alt and its underlined letter.
    const char letter = item->Label()[MnemonicOffset(path[0])];
    description->keyBinding =
        std::string("Alt+") + static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  }
  if (!item->IsEnabled())
    description->state |= B_ACCESSIBLE_DISABLED;
  // In radio mode every item without a submenu is checkable, elsewhere only one that is marked at
  // the moment. The checked state is tested separately, so a marked submenu item reports both a
  // popup and a check.
  if (item->Submenu() != nullptr)
    description->state |= B_ACCESSIBLE_HAS_POPUP;
  else if (item->IsMarked() || (item->Menu() != nullptr && item->Menu()->IsRadioMode()))
    description->state |= B_ACCESSIBLE_CHECKABLE;
  if (item->IsMarked())
    description->state |= B_ACCESSIBLE_CHECKED;
  // Only the bar's own titles stand on the screen; the items of a closed menu do not.
  if (path.size() == 1)
    description->frame = item->Frame();
  else
    description->state |= B_ACCESSIBLE_HIDDEN;
}

int32 BMenuBar::CountAccessibleParts(const accessible_path& path) const
{
  if (path.empty())
    return CountItems();
  const BMenuItem* item = ItemAtPath(this, path);
  return item != nullptr && item->Submenu() != nullptr ? item->Submenu()->CountItems() : 0;
}

// Works on items of closed menus too, without opening them. The bar itself (an empty path) and
// items with submenus are refused.
bool BMenuBar::DoAccessibleAction(const accessible_path& path)
{
  BMenuItem* item = ItemAtPath(this, path);
  if (item == nullptr || item->Submenu() != nullptr || !item->IsEnabled())
    return false;
  return item->Invoke() == B_OK;
}
