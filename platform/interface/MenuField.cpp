/*
 * Shows a label beside a box and opens the field's menu as a popup under that box, from a click or
 * a key. OpenMenu passes the field to the popup host as its client; the host answers through
 * PopupItemChosen and PopupClosed, which lock the window before acting. fOpen records whether the
 * popup is up and decides how the box is drawn and what a click does. A separate path serves
 * screen readers: Choice follows the menu's marks, and _ChoiceChanged announces the result when it
 * differs from the last one told.
 */
#include "MenuField.h"

#include <algorithm>
#include <cmath>

#include "Errors.h"
#include "FocusRing.h"
#include "InterfaceDefs.h"
#include "Menu.h"
#include "MenuItem.h"
#include "Window.h"

namespace {
// Room for the focus ring left of the label.
constexpr float kLabelIndent = 3;
} // namespace

// The height in `frame` is replaced by one line of the font plus 7. A null menu is accepted, and
// the other methods check for it.
BMenuField::BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
                       uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags), fMenu(menu), fLabel(label != nullptr ? label : "")
{
  SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
  SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
  if (fMenu != nullptr)
    fMenu->fField = this;
  // The box starts halfway or just past the label, whichever is further right: in a field 200
  // wide, a label of 60.5 needs 69 and gives 100, while one of 130 gives 138. Without a label the
  // box starts at the left edge.
  fDivider = fLabel.empty() ? 0
                            : std::max(std::floor(frame.Width() / 2),
                                       std::ceil(StringWidth(fLabel.c_str())) + 8);
  font_height height;
  GetFontHeight(&height);
  ResizeTo(frame.Width(), std::ceil(height.ascent + height.descent) + 7);
}

// The host may still hold this field as its client and show its menu, so the popup is closed
// before the members are destroyed.
BMenuField::~BMenuField()
{
  if (PopupMenuHost* host = popup_menu_host())
    host->Close(this);
}

// The divider can only grow here: one at 100 stays when the label needs 90 and moves to 120 when
// it needs 120. The width is kept; only the height follows the font.
void BMenuField::AttachedToWindow()
{
  BView::AttachedToWindow();
  if (Parent() != nullptr) {
    SetViewColor(Parent()->ViewColor());
    SetLowColor(Parent()->ViewColor());
  }
  // The label and box were measured with the font the field has now.
  if (!fLabel.empty())
    fDivider = std::max(fDivider, std::ceil(StringWidth(fLabel.c_str())) + 8);
  font_height height;
  GetFontHeight(&height);
  ResizeTo(Bounds().Width(), std::ceil(height.ascent + height.descent) + 7);
}

void BMenuField::DetachedFromWindow()
{
  if (PopupMenuHost* host = popup_menu_host())
    host->Close(this);
  fOpen = false;
  BView::DetachedFromWindow();
}

void BMenuField::SetLabel(const char* label)
{
  fLabel = label != nullptr ? label : "";
  Invalidate();
}

void BMenuField::SetDivider(float divider)
{
  fDivider = divider;
  Invalidate();
}

// The state is passed on to the menu as well, and IsEnabled wants both, so a menu disabled on its
// own also disables the field.
void BMenuField::SetEnabled(bool enabled)
{
  fEnabled = enabled;
  if (fMenu != nullptr)
    fMenu->SetEnabled(enabled);
  Invalidate();
}

bool BMenuField::IsEnabled() const
{
  return fEnabled && (fMenu == nullptr || fMenu->IsEnabled());
}

void BMenuField::MakeFocus(bool focused)
{
  BView::MakeFocus(focused);
  Invalidate();
}

void BMenuField::WindowActivated(bool active)
{
  BView::WindowActivated(active);
  // The focus mark shows only in the active window.
  if (IsFocus())
    Invalidate();
}

// With bounds 0 to 200, the divider at 100 and text 40.2 wide, the box runs from 100 to 100 + 41 +
// 24 = 165; text 90 wide would reach 214 and is cut to 200. A divider beyond the right edge leaves
// a box of no width, which Draw skips.
BRect BMenuField::MenuBox() const
{
  // As wide as its text and the arrow: views beside the field stay in sight.
  BRect box = Bounds();
  box.left = std::min(box.right, box.left + fDivider);
  box.right = std::min(box.right, box.left + std::ceil(StringWidth(BoxText())) + 24);
  return box;
}

// The text is the menu's name. The result is never null, which the string and drawing calls that
// use it rely on.
const char* BMenuField::BoxText() const
{
  if (fMenu == nullptr)
    return "";
  if (fMenu->Name() != nullptr && fMenu->Name()[0] != '\0')
    return fMenu->Name();
  return "";
}

void BMenuField::Draw(BRect)
{
  const BRect bounds = Bounds();
  const rgb_color background = ViewColor();
  SetHighColor(background);
  FillRect(bounds);
  const rgb_color text =
      IsEnabled() ? ui_color(B_CONTROL_TEXT_COLOR) : tint_color(background, B_DARKEN_2_TINT);
  font_height height;
  GetFontHeight(&height);
  // Shared by the label and the box's text, so that the two line up.
  const float baseline =
      std::floor((bounds.top + bounds.bottom + 1 + height.ascent - height.descent) / 2);
  SetHighColor(text);
  SetLowColor(background);
  // Indented by the focus ring's room.
  DrawString(fLabel.c_str(), BPoint(bounds.left + kLabelIndent, baseline));

  BRect box = MenuBox();
  if (!box.IsValid() || box.Width() < 4)
    return;
  const rgb_color face = fOpen ? ui_color(B_MENU_SELECTION_BACKGROUND_COLOR)
                               : tint_color(background, B_LIGHTEN_1_TINT);
  SetHighColor(tint_color(background, B_DARKEN_3_TINT));
  StrokeRect(box);
  // From here on `box` is the inside of the border; the arrow, the text and a focus ring in the
  // box are measured from it.
  box.InsetBy(1, 1);
  SetHighColor(face);
  FillRect(box);
  // The down-pointing triangle that says a menu opens here.
  const float arrowRight = box.right - 3;
  const float middle = std::floor((box.top + box.bottom) / 2);
  SetHighColor(text);
  FillTriangle(BPoint(arrowRight - 6, middle - 2), BPoint(arrowRight, middle - 2),
               BPoint(arrowRight - 3, middle + 1));
  SetLowColor(face);
  SetHighColor(fOpen ? ui_color(B_MENU_SELECTED_ITEM_TEXT_COLOR) : text);
  DrawString(BoxText(), BPoint(box.left + 4, baseline));
  SetLowColor(background);
  // The ring goes round the label beside the box; a field without one has it inside the box.
  if (IsEnabled() && focus_ring_shown(this)) {
    if (!fLabel.empty()) {
      // Leaves 3 on each side of the label: a label 61 wide starts at 3 and the ring ends at 67,
      // just short of a box placed at the least divider for that label, 69.
      const float right = bounds.left + kLabelIndent + std::ceil(StringWidth(fLabel.c_str())) + 3;
      draw_focus_ring(this, BRect(bounds.left, bounds.top, right, bounds.bottom));
    } else {
      draw_focus_ring(this, box);
    }
  }
}

void BMenuField::MouseDown(BPoint)
{
  if (fOpen) {
    if (PopupMenuHost* host = popup_menu_host())
      host->Close(this);
    // Resets fOpen without depending on the host to call back; a second call only repeats the same
    // assignment and redraw.
    PopupClosed();
    return;
  }
  OpenMenu();
}

void BMenuField::KeyDown(const char* bytes, int32 numBytes)
{
  // The key is used up even when OpenMenu refuses. Other keys go on to BView.
  if (numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_DOWN_ARROW || bytes[0] == B_ENTER)) {
    OpenMenu();
    return;
  }
  BView::KeyDown(bytes, numBytes);
}

// An empty menu is refused along with a missing or disabled one, and so is a field outside a
// window.
bool BMenuField::OpenMenu()
{
  if (fMenu == nullptr || !IsEnabled() || Window() == nullptr || fMenu->CountItems() == 0)
    return false;
  PopupMenuHost* host = popup_menu_host();
  if (host == nullptr)
    return false;
  const BRect box = MenuBox();
  const BPoint corner = ConvertToScreen(BPoint(box.left, box.bottom + 1));
  // Set before the host is called and taken back if it fails; the redraw waits for success.
  fOpen = true;
  if (host->Open(fMenu.get(), corner, Window(), this) != B_OK) {
    fOpen = false;
    return false;
  }
  Invalidate();
  return true;
}

void BMenuField::PopupItemChosen(BMenuItem* item)
{
  BWindow* window = Window();
  if (window == nullptr || !window->Lock())
    return;
  // The menu may have changed while it was open, so the item is used only if it is still found
  // there. fOpen is left alone: PopupClosed resets it.
  if (fMenu != nullptr && fMenu->HoldsItem(item))
    item->Invoke();
  window->Unlock();
}

void BMenuField::PopupClosed()
{
  BWindow* window = Window();
  if (window == nullptr || !window->Lock())
    return;
  fOpen = false;
  Invalidate();
  window->Unlock();
}

void BMenuField::GetAccessibleDescription(const accessible_path& path,
                                          accessible_description* description) const
{
  BView::GetAccessibleDescription(path, description);
  description->role = B_ACCESSIBLE_COMBO_BOX;
  description->state |= B_ACCESSIBLE_HAS_POPUP;
  // The visible label serves as the name only when no accessible label has been set.
  if (AccessibleLabel()[0] == '\0' && !fLabel.empty())
    description->name = fLabel;
  description->description = Choice();
}

std::string BMenuField::Choice() const
{
  std::string choice;
  // Goes down through marked items: "Large" marked, with "Bold" marked in its submenu, gives
  // "Large Bold". It stops at the first menu without a mark; with no mark at the top, the box's
  // text is the answer.
  for (const BMenu* menu = fMenu.get(); menu != nullptr;) {
    const BMenuItem* marked = menu->FindMarked();
    if (marked == nullptr)
      break;
    choice += (choice.empty() ? "" : " ") + std::string(marked->Label());
    menu = marked->Submenu();
  }
  return choice.empty() ? BoxText() : choice;
}

// Marks may change without altering the resulting text, and then nothing is redrawn or announced.
// The new text is stored before the events go out, so a call made while they are handled does not
// announce it again.
void BMenuField::_ChoiceChanged()
{
  const std::string choice = Choice();
  if (choice == fToldChoice)
    return;
  fToldChoice = choice;
  Invalidate();
  _AccessibleEvent(B_ACCESSIBLE_DESCRIPTION_CHANGED);
  _AccessibleEvent(B_ACCESSIBLE_VALUE_CHANGED);
}
