/*
 * Lays out and paints a row of tabs and keeps the selected tab's page attached in a container view
 * below it. Clicks, arrow keys, accessibility actions and the removal of the selected tab go
 * through Select, which detaches the old page before attaching the new one. TabFrame is the one
 * source of tab geometry, so painting, hit testing and accessibility agree. fSelection is an index
 * into fTabs, or -1 for none, and has to follow when tabs are removed.
 */
#include "TabView.h"

#include <algorithm>
#include <cmath>

#include "FocusRing.h"
#include "InterfaceDefs.h"
#include "Window.h"

namespace {
constexpr float kTabInset = 6;
constexpr float kUsualTabWidth = 100;
constexpr float kLabelPadding = 12;
} // namespace

BTabView::BTabView(BRect frame, const char* name, button_width width, uint32 resizingMode,
                   uint32 flags)
    : BView(frame, name, resizingMode, flags | B_FRAME_EVENTS), fWidth(width)
{
  SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
  SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
  BRect area = Bounds();
  area.top = TabHeight();
  fContainer = new BView(area, "view container", B_FOLLOW_ALL, B_WILL_DRAW);
  // The SetViewColor call above ran before the container existed, so the container gets the colour
  // here.
  fContainer->SetViewColor(ViewColor());
  AddChild(fContainer);
}

BTabView::~BTabView()
{
  // The tabs own the pages: the selected one leaves the view tree before they go.
  for (auto& tab : fTabs)
    tab->Deselect();
  fTabs.clear();
}

// Rounded up to whole pixels plus 8 of padding: a font of 9.2 + 2.5 + 0.6 gives 13 + 8 = 21, so
// the row covers 0 to 20 and the page area starts at 21.
float BTabView::TabHeight() const
{
  font_height height;
  GetFontHeight(&height);
  return std::ceil(height.ascent + height.descent + height.leading) + 8;
}

// Adds up the widths of the tabs before this one. Edges are inclusive, hence the - 1: with usual
// widths and short labels tab 0 spans 6 to 105 and tab 1 starts at 106. In that mode a label wider
// than 76 pixels widens all tabs alike, so 130 gives 130 + 24 = 154 each. A bad index gives an
// empty BRect().
BRect BTabView::TabFrame(int32 index) const
{
  if (index < 0 || index >= CountTabs())
    return BRect();
  float widest = 0;
  for (const auto& tab : fTabs)
    widest = std::max(widest, std::ceil(StringWidth(tab->Label())) + 2 * kLabelPadding);
  float left = Bounds().left + kTabInset;
  for (int32 i = 0; i <= index; i++) {
    float width = kUsualTabWidth;
    if (fWidth == B_WIDTH_FROM_LABEL)
      width = std::ceil(StringWidth(fTabs[i]->Label())) + 2 * kLabelPadding;
    else if (fWidth == B_WIDTH_FROM_WIDEST)
      width = widest;
    else
      width = std::max(kUsualTabWidth, widest);
    if (i == index)
      return BRect(left, Bounds().top, left + width - 1, Bounds().top + TabHeight() - 1);
    left += width;
  }
  return BRect();
}

// Does not select the new tab. With a null target, a given tab keeps the page it already has.
void BTabView::AddTab(BView* target, BTab* tab)
{
  std::unique_ptr<BTab> owned(tab != nullptr ? tab : new BTab());
  if (target != nullptr)
    owned->SetView(target);
  owned->fTabView = this;
  fTabs.push_back(std::move(owned));
  Invalidate();
}

BTab* BTabView::RemoveTab(int32 index)
{
  if (index < 0 || index >= CountTabs())
    return nullptr;
  // Released first, so that erasing the slot does not delete the tab; the caller owns it from here
  // on.
  BTab* tab = fTabs[index].release();
  fTabs.erase(fTabs.begin() + index);
  tab->Deselect();
  tab->fTabView = nullptr;
  if (fSelection == index) {
    // Cleared before Select, which would otherwise take the tab that moved into this index as
    // already selected and return early. Removing the selected last of three selects index 1; a
    // disabled neighbour is refused and the selection stays -1.
    fSelection = -1;
    if (CountTabs() > 0)
      Select(std::min(index, CountTabs() - 1));
  } else if (fSelection > index) {
    // The same tab stays selected and its page attached; only its index shifts, for example from 3
    // to 2 when tab 1 goes.
    fSelection--;
  }
  Invalidate();
  return tab;
}

BTab* BTabView::TabAt(int32 index) const
{
  if (index < 0 || index >= CountTabs())
    return nullptr;
  return fTabs[index].get();
}

void BTabView::Select(int32 index)
{
  BTab* tab = TabAt(index);
  if (tab == nullptr || index == fSelection || !tab->IsEnabled())
    return;
  // With no selection yet, TabAt(-1) gives null and nothing is detached.
  if (BTab* current = TabAt(fSelection))
    current->Deselect();
  // Selected from AttachedToWindow, before the window reached the page area: the area
  // joins now, so that the page is attached while its tab is selected.
  if (Window() != nullptr && fContainer->Window() == nullptr)
    fContainer->_SetWindow(Window());
  fSelection = index;
  tab->Select(fContainer);
  _AccessibleEvent(B_ACCESSIBLE_STATE_CHANGED, index);
  Invalidate();
}

void BTabView::SetViewColor(rgb_color color)
{
  BView::SetViewColor(color);
  // The constructor calls this before it creates the container.
  if (fContainer != nullptr)
    fContainer->SetViewColor(color);
}

void BTabView::AllAttached()
{
  BView::AllAttached();
  // A tab view shows a page from the start; code that selected one itself keeps it.
  if (fSelection < 0 && CountTabs() > 0)
    Select(0);
}

void BTabView::FrameResized(float width, float height)
{
  BView::FrameResized(width, height);
  Invalidate();
}

void BTabView::MakeFocus(bool focused)
{
  BView::MakeFocus(focused);
  // The focus ring is painted in Draw, so gaining or losing the focus needs a repaint.
  Invalidate();
}

void BTabView::WindowActivated(bool active)
{
  BView::WindowActivated(active);
  // The focus mark shows only in the active window.
  if (IsFocus())
    Invalidate();
}

void BTabView::Draw(BRect)
{
  const BRect bounds = Bounds();
  const rgb_color background = ViewColor();
  const rgb_color dark = tint_color(background, B_DARKEN_3_TINT);
  const rgb_color light = tint_color(background, B_LIGHTEN_MAX_TINT);
  const float line = TabHeight() - 1;

  SetHighColor(background);
  FillRect(BRect(bounds.left, bounds.top, bounds.right, line));
  // The page area's frame, open under the selected tab.
  SetHighColor(light);
  StrokeLine(BPoint(bounds.left, line), BPoint(bounds.right, line));

  font_height height;
  GetFontHeight(&height);
  for (int32 i = 0; i < CountTabs(); i++) {
    const BRect frame = TabFrame(i);
    const bool selected = i == fSelection;
    BRect shape = frame;
    if (!selected)
      shape.top += 2;
    SetHighColor(selected ? background : tint_color(background, B_DARKEN_1_TINT));
    // An unselected tab stops one row above the frame line and leaves it visible; the selected one
    // fills down through it.
    FillRect(BRect(shape.left + 1, shape.top + 1, shape.right - 1, line - (selected ? 0 : 1)));
    SetHighColor(light);
    StrokeLine(BPoint(shape.left, line), BPoint(shape.left, shape.top + 2));
    StrokeLine(BPoint(shape.left + 2, shape.top), BPoint(shape.right - 2, shape.top));
    SetHighColor(dark);
    StrokeLine(BPoint(shape.right, shape.top + 2), BPoint(shape.right, line - 1));
    if (selected) {
      SetHighColor(background);
      // Painted last over the light frame line, which opens the selected tab towards its page.
      StrokeLine(BPoint(shape.left + 1, line), BPoint(shape.right - 1, line));
    }
    const char* label = fTabs[i]->Label();
    const float width = StringWidth(label);
    // The + 1 makes up for the inclusive right edge: a 40 pixel label in a frame from 6 to 105
    // starts at (6 + 105 + 1 - 40) / 2 = 36, with 30 pixels free on each side.
    const float x = std::floor((frame.left + frame.right + 1 - width) / 2);
    const float baseline = std::floor((shape.top + line + 1 + height.ascent - height.descent) / 2);
    SetHighColor(fTabs[i]->IsEnabled() ? ui_color(B_CONTROL_TEXT_COLOR)
                                       : tint_color(background, B_DARKEN_2_TINT));
    // The low colour matches the tab's own fill behind the label; it is set back to the plain
    // background after the loop.
    SetLowColor(selected ? background : tint_color(background, B_DARKEN_1_TINT));
    DrawString(label, BPoint(x, baseline));
    if (selected && focus_ring_shown(this))
      draw_focus_ring(this, BRect(shape.left + 2, shape.top + 2, shape.right - 2, line - 1));
  }
  SetLowColor(background);
}

void BTabView::MouseDown(BPoint where)
{
  for (int32 i = 0; i < CountTabs(); i++) {
    if (TabFrame(i).Contains(where)) {
      Select(i);
      return;
    }
  }
}

void BTabView::KeyDown(const char* bytes, int32 numBytes)
{
  if (numBytes == 1 && (bytes[0] == B_LEFT_ARROW || bytes[0] == B_RIGHT_ARROW)) {
    const int32 step = bytes[0] == B_LEFT_ARROW ? -1 : 1;
    // Skips disabled tabs and stops at the ends without wrapping. With nothing selected (-1), the
    // right arrow starts at tab 0 and the left arrow does nothing.
    for (int32 i = fSelection + step; i >= 0 && i < CountTabs(); i += step) {
      if (fTabs[i]->IsEnabled()) {
        Select(i);
        return;
      }
    }
    // The arrow is used up even when there is no tab to move to, so BView does not see it.
    return;
  }
  BView::KeyDown(bytes, numBytes);
}

void BTabView::GetAccessibleDescription(const accessible_path& path,
                                        accessible_description* description) const
{
  if (path.empty()) {
    BView::GetAccessibleDescription(path, description);
    description->role = B_ACCESSIBLE_PAGE_TAB_LIST;
    return;
  }
  // A path of one element is a tab's index; for a deeper path or a bad index the description is
  // left untouched.
  const BTab* tab = path.size() == 1 ? TabAt(path[0]) : nullptr;
  if (tab == nullptr)
    return;
  description->role = B_ACCESSIBLE_PAGE_TAB;
  description->name = tab->Label() != nullptr ? tab->Label() : "";
  description->state = B_ACCESSIBLE_SELECTABLE;
  if (path[0] == fSelection)
    description->state |= B_ACCESSIBLE_SELECTED;
  description->frame = TabFrame(path[0]);
}

int32 BTabView::CountAccessibleParts(const accessible_path& path) const
{
  return path.empty() ? CountTabs() : 0;
}

bool BTabView::DoAccessibleAction(const accessible_path& path)
{
  if (path.size() != 1 || TabAt(path[0]) == nullptr)
    return false;
  Select(path[0]);
  return true;
}
