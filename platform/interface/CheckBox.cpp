/*
 * Draws a labelled box and turns mouse, key and accessibility input into a new value followed by a
 * message. A press starts tracking, moves while the button is held keep fPressedInside in step
 * with the pointer, and a release inside the bounds ends in Toggle. Space goes straight to Toggle,
 * while arrow keys in a radio group first pass the focus to the sibling that NextRadio picks.
 * Toggle changes one box only; the values of its siblings are not touched here.
 */
#include "CheckBox.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "InterfaceDefs.h"

namespace {

// A check box that works as one of a group of radio buttons (told by its role).
bool ActsAsRadio(const BView* view)
{
  // A null pointer fails the cast as well, so the result of ChildAt needs no check of its own.
  if (dynamic_cast<const BCheckBox*>(view) == nullptr)
    return false;
  // GetAccessibleDescription below always writes the check box role, so the role is asked for
  // through DescribeAccessible, where one that was set on the view can show.
  accessible_description description;
  view->DescribeAccessible(accessible_path(), &description);
  return description.role == B_ACCESSIBLE_RADIO_BUTTON;
}

// The group's next radio button among the box's siblings, round from the last to the
// first, or the box itself when it is alone.
BCheckBox* NextRadio(BCheckBox* box, bool backwards)
{
  BView* parent = box->Parent();
  if (parent == nullptr)
    return box;
  std::vector<BCheckBox*> group;
  for (int32 i = 0; i < parent->CountChildren(); i++) {
    BView* child = parent->ChildAt(i);
    // The box itself stays in the list even when disabled, so that the search below can find its
    // place. The static casts hold because ActsAsRadio has already proved the type.
    if (ActsAsRadio(child) && !child->IsHidden() &&
        (child == box || static_cast<BCheckBox*>(child)->IsEnabled()))
      group.push_back(static_cast<BCheckBox*>(child));
  }
  const auto at = std::find(group.begin(), group.end(), box);
  if (at == group.end())
    return box;
  const size_t count = group.size();
  const size_t index = static_cast<size_t>(at - group.begin());
  // Adding count first keeps the unsigned index from wrapping below zero: with three buttons, back
  // from 0 gives (0 + 3 - 1) % 3 = 2, and forward from 2 gives 3 % 3 = 0.
  return group[backwards ? (index + count - 1) % count : (index + 1) % count];
}

} // namespace

BCheckBox::BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
                     uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
{
}

BCheckBox::~BCheckBox() = default;

// The side is the font's ascent rounded up, and the edges are inclusive, hence the + 1 and - 1.
// With bounds from (0, 0) down to 19 and an ascent of 11.2, the side is 12, the top floor((0 + 19
// + 1 - 12) / 2) = 4 and the bottom 15, with left 1 and right 12.
BRect BCheckBox::BoxFrame() const
{
  font_height height;
  GetFontHeight(&height);
  const float side = std::ceil(height.ascent);
  const BRect bounds = Bounds();
  const float top = std::floor((bounds.top + bounds.bottom + 1 - side) / 2);
  return BRect(bounds.left + 1, top, bounds.left + side, top + side - 1);
}

void BCheckBox::Draw(BRect)
{
  const BRect bounds = Bounds();
  const rgb_color background = BackgroundColor();
  SetHighColor(background);
  FillRect(bounds);

  BRect box = BoxFrame();
  const rgb_color edge = tint_color(background, IsEnabled() ? B_DARKEN_4_TINT : B_DARKEN_2_TINT);
  SetHighColor(edge);
  StrokeRect(box);
  // The fill must stay inside the outline just stroked, or it would paint over it.
  box.InsetBy(1, 1);
  SetHighColor(fPressedInside ? tint_color(background, B_DARKEN_1_TINT)
                              : ui_color(B_DOCUMENT_BACKGROUND_COLOR));
  FillRect(box);
  if (Value() != B_CONTROL_OFF) {
    // The check mark: two strokes, doubled for weight.
    BRect mark = box.InsetByCopy(2, 2);
    SetHighColor(IsEnabled() ? ui_color(B_CONTROL_TEXT_COLOR) : edge);
    // The low point sits a third of the way across. A mark from (4, 7) to (9, 12) starts at (4,
    // 9), drops to (5, 12) and rises to (9, 7).
    const BPoint low(mark.left + std::floor(mark.Width() / 3), mark.bottom);
    StrokeLine(BPoint(mark.left, mark.top + std::floor(mark.Height() / 2)), low);
    StrokeLine(BPoint(mark.left + 1, mark.top + std::floor(mark.Height() / 2)),
               BPoint(low.x + 1, low.y));
    StrokeLine(low, mark.RightTop());
    StrokeLine(BPoint(low.x + 1, low.y), BPoint(mark.right + 1, mark.top));
  }

  const BRect boxFrame = BoxFrame();
  // The focus ring reaches 3 to the left of the text, so this gap of 6 keeps it clear of the box.
  const float x = boxFrame.right + 6;
  const float baseline = CenteredBaseline(bounds);
  SetHighColor(IsEnabled() ? ui_color(B_CONTROL_TEXT_COLOR)
                           : tint_color(background, B_DARKEN_2_TINT));
  SetLowColor(background);
  DrawString(Label(), BPoint(x, baseline));
  DrawFocusRing(TextRingFrame(x, baseline, StringWidth(Label())));
}

void BCheckBox::MouseDown(BPoint)
{
  if (!IsEnabled())
    return;
  SetTracking(true);
  fPressedInside = true;
  Invalidate();
}

void BCheckBox::MouseMoved(BPoint where, uint32, const BMessage*)
{
  if (!IsTracking())
    return;
  const bool inside = Bounds().Contains(where);
  if (inside != fPressedInside) {
    fPressedInside = inside;
    Invalidate();
  }
}

void BCheckBox::MouseUp(BPoint where)
{
  // Disabling the control during a press clears its tracking, and the release is then ignored.
  if (!IsTracking())
    return;
  SetTracking(false);
  fPressedInside = false;
  Invalidate();
  if (Bounds().Contains(where))
    Toggle();
}

void BCheckBox::KeyDown(const char* bytes, int32 numBytes)
{
  if (numBytes == 1 && bytes[0] == B_SPACE && IsEnabled()) {
    Toggle();
    return;
  }
  // In a radio group the arrows move to the next button and select it, as on any
  // desktop.
  if (numBytes == 1 && ActsAsRadio(this) && IsEnabled()) {
    const char key = bytes[0];
    if (key == B_UP_ARROW || key == B_LEFT_ARROW || key == B_DOWN_ARROW || key == B_RIGHT_ARROW) {
      BCheckBox* next = NextRadio(this, key == B_UP_ARROW || key == B_LEFT_ARROW);
      if (next != this) {
        next->MakeFocus(true);
        // A button that is already on only takes the focus, since Toggle would switch it off.
        if (next->Value() == B_CONTROL_OFF)
          next->Toggle();
      }
      // The arrow is used up even when the group has no other button to go to.
      return;
    }
  }
  BControl::KeyDown(bytes, numBytes);
}

void BCheckBox::Toggle()
{
  // The value is set before Invoke, which copies it into the message. Any value other than
  // B_CONTROL_OFF counts as on and turns off.
  SetValue(Value() == B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF);
  Invoke();
}

void BCheckBox::GetAccessibleDescription(const accessible_path& path,
                                         accessible_description* description) const
{
  // The base class fills the description first; the state bits are then added with |= so that its
  // disabled bit survives.
  BControl::GetAccessibleDescription(path, description);
  description->role = B_ACCESSIBLE_CHECK_BOX;
  description->state |= B_ACCESSIBLE_CHECKABLE;
  if (Value() != B_CONTROL_OFF)
    description->state |= B_ACCESSIBLE_CHECKED;
}

bool BCheckBox::DoAccessibleAction(const accessible_path& path)
{
  // A path that is not empty names a part inside the control, and a check box acts only as a
  // whole.
  if (!path.empty() || !IsEnabled())
    return false;
  SetValue(Value() == B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF);
  Invoke();
  return true;
}
