/*
 * Draws an alert's content and turns mouse, keys and screen reader actions into a choice. The
 * labels, frames, focus index and answer belong to BAlert; this view keeps the wrapped lines and
 * the button held down by the mouse. Input of each kind ends in BAlert::_Choose(). Moving the ring
 * goes through BAlert::_Focus(), which calls back ButtonFocusMoved() if the index changed.
 */
#include "AlertView.h"

#include "Alert.h"
#include "FocusRing.h"
#include "Window.h"

namespace {
const float kIconStripWidth = 40;
} // namespace

AlertView::AlertView(BRect frame, BAlert* alert)
    : BView(frame, "alertview", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE), fAlert(alert)
{
  SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
  // The font BAlert::Layout() measures with; another one here would no longer fit the line breaks
  // and button widths.
  SetFont(be_plain_font);
}

void AlertView::SetLines(std::vector<std::string> lines, float textLeft, float lineHeight)
{
  fLines = std::move(lines);
  fTextLeft = textLeft;
  fLineHeight = lineHeight;
  Invalidate();
}

void AlertView::AttachedToWindow()
{
  // Takes the focus on joining the window, so keys work without a click first.
  MakeFocus(true);
}

void AlertView::Draw(BRect)
{
  BRect bounds = Bounds();
  if (fAlert->AlertType() != B_EMPTY_ALERT) {
    SetHighColor(tint_color(ViewColor(), B_DARKEN_1_TINT));
    // Edges belong to the rectangle, so 0 to 39 covers the 40 columns of the strip.
    FillRect(BRect(0, 0, kIconStripWidth - 1, bounds.bottom));
    rgb_color mark = fAlert->AlertType() == B_STOP_ALERT      ? make_color(200, 0, 0)
                     : fAlert->AlertType() == B_WARNING_ALERT ? make_color(230, 170, 0)
                                                              : make_color(60, 90, 200);
    SetHighColor(mark);
    FillEllipse(BRect(12, 12, 40, 40));
    SetHighColor(255, 255, 255);
    DrawString(fAlert->AlertType() == B_INFO_ALERT || fAlert->AlertType() == B_IDEA_ALERT ? "i"
                                                                                          : "!",
               BPoint(24, 31));
  }

  font_height height;
  GetFontHeight(&height);
  SetHighColor(ui_color(B_PANEL_TEXT_COLOR));
  SetLowColor(ViewColor());
  // The 12 matches kMargin in Alert.cpp, from which the button row is worked out; change them
  // together.
  float y = 12 + height.ascent;
  for (const std::string& line : fLines) {
    DrawString(line.c_str(), BPoint(fTextLeft, y));
    y += fLineHeight;
  }

  int32 count = fAlert->CountButtons();
  const bool ringShown = IsFocus() && Window() != nullptr && Window()->IsActive();
  for (int32 i = 0; i < count; i++) {
    BRect frame = fAlert->ButtonFrame(i);
    bool pressed = i == fPressed;
    SetHighColor(pressed ? tint_color(ViewColor(), B_DARKEN_2_TINT)
                         : tint_color(ViewColor(), B_LIGHTEN_1_TINT));
    FillRoundRect(frame, 3, 3);
    SetHighColor(ui_color(B_CONTROL_BORDER_COLOR));
    StrokeRoundRect(frame, 3, 3);
    // Negative insets grow the frame. A button from 233 to 308 gets its default outline at 231 to
    // 310 and the ring at 228 to 313, clear of a neighbor ending at 223.
    if (i == fAlert->DefaultIndex())
      StrokeRoundRect(frame.InsetByCopy(-2, -2), 4, 4);
    if (ringShown && i == fAlert->FocusedIndex())
      draw_focus_ring(this, frame.InsetByCopy(-5, -5));
    SetHighColor(ui_color(B_CONTROL_BORDER_COLOR));
    const char* label = fAlert->ButtonLabel(i);
    float width = StringWidth(label);
    // Centers the span from ascent to descent: with height 24, ascent 12 and descent 4 the
    // baseline is 16 below the top, leaving 4 pixels above and below.
    DrawString(label, BPoint(frame.left + (frame.Width() - width) / 2,
                             frame.top + (frame.Height() + height.ascent - height.descent) / 2));
  }
}

int32 AlertView::ButtonAt(BPoint where) const
{
  for (int32 i = 0; i < fAlert->CountButtons(); i++) {
    if (fAlert->ButtonFrame(i).Contains(where))
      return i;
  }
  return -1;
}

void AlertView::MouseDown(BPoint where)
{
  // Stays -1 for a press beside the buttons, and then no button is drawn pressed.
  fPressed = ButtonAt(where);
  Invalidate();
}

void AlertView::MouseUp(BPoint where)
{
  int32 released = ButtonAt(where);
  int32 pressed = fPressed;
  fPressed = -1;
  Invalidate();
  // Press and release must hit the same button, so sliding off cancels the click. The test for >=
  // 0 keeps two misses, -1 and -1, from counting as a match.
  if (released >= 0 && released == pressed)
    fAlert->_Choose(released);
}

void AlertView::KeyDown(const char* bytes, int32 numBytes)
{
  // Shortcuts are single chars, so a multi-byte character can match none.
  if (numBytes != 1)
    return;
  // Stays 0 without a current message, and Tab then moves forward.
  int32 modifiers = 0;
  if (BMessage* current = Window() != nullptr ? Window()->CurrentMessage() : nullptr)
    current->FindInt32("modifiers", &modifiers);
  switch (bytes[0]) {
  case B_ENTER:
    fAlert->_Choose(fAlert->DefaultIndex());
    return;
  case B_SPACE:
    fAlert->_Choose(fAlert->FocusedIndex());
    return;
  case B_ESCAPE:
    // Without a cancel button Escape does nothing: no answer is given by it.
    fAlert->_Choose(fAlert->CancelIndex());
    return;
  case B_TAB:
    if ((modifiers & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) == 0)
      MoveFocus((modifiers & B_SHIFT_KEY) != 0 ? -1 : 1);
    return;
  case B_LEFT_ARROW:
    MoveFocus(-1);
    return;
  case B_RIGHT_ARROW:
    MoveFocus(1);
    return;
  default: {
    // Reached only by keys not handled above, so a shortcut set to Enter, Space, Tab or a left or
    // right arrow has no effect.
    int32 index = fAlert->_KeyChoice(bytes[0]);
    if (index >= 0)
      fAlert->_Choose(index);
  }
  }
}

void AlertView::MoveFocus(int32 step)
{
  const int32 count = fAlert->CountButtons();
  // Adding count keeps the sum from going negative: of three buttons, a step of -1 from 0 gives (0
  // - 1 + 3) % 3 = 2.
  fAlert->_Focus((fAlert->FocusedIndex() + step + count) % count);
}

void AlertView::ButtonFocusMoved()
{
  Invalidate();
  // Part 0 is the text, so button 0 is part 1.
  _AccessibleEvent(B_ACCESSIBLE_PART_FOCUSED, 1 + fAlert->FocusedIndex());
}

void AlertView::MakeFocus(bool focus)
{
  // The base class goes first, so that the redraw finds IsFocus() up to date.
  BView::MakeFocus(focus);
  Invalidate();
}

void AlertView::WindowActivated(bool active)
{
  BView::WindowActivated(active);
  // The ring shows only in the active window.
  Invalidate();
}

int32 AlertView::ButtonOfPart(const accessible_path& path) const
{
  if (path.size() != 1 || path[0] < 1 || path[0] > fAlert->CountButtons())
    return -1;
  return path[0] - 1;
}

void AlertView::GetAccessibleDescription(const accessible_path& path,
                                         accessible_description* description) const
{
  if (path.empty()) {
    // The base class fills in the view's description, then the alert's role, title and text
    // replace its own.
    BView::GetAccessibleDescription(path, description);
    description->role = B_ACCESSIBLE_ALERT;
    if (fAlert->Title() != nullptr)
      description->name = fAlert->Title();
    description->description = fAlert->Text();
    return;
  }
  if (path.size() == 1 && path[0] == 0) {
    // The text, read as the label it is.
    description->role = B_ACCESSIBLE_LABEL;
    description->name = fAlert->Text();
    description->state = B_ACCESSIBLE_READ_ONLY;
    // The label reaches down to the row just above the buttons.
    description->frame = BRect(fTextLeft, 0, Bounds().right, fAlert->ButtonFrame(0).top - 1);
    return;
  }
  const int32 button = ButtonOfPart(path);
  // An unknown part leaves the description as the caller passed it.
  if (button < 0)
    return;
  description->role = B_ACCESSIBLE_PUSH_BUTTON;
  description->name = fAlert->ButtonLabel(button);
  description->frame = fAlert->ButtonFrame(button);
  description->state = B_ACCESSIBLE_FOCUSABLE;
  if (button == fAlert->FocusedIndex() && IsFocus())
    description->state |= B_ACCESSIBLE_FOCUSED;
  if (button == fAlert->DefaultIndex())
    description->state |= B_ACCESSIBLE_DEFAULT;
  // Cancel is tested first, so a lone button that is both cancel and default reports Escape.
  if (button == fAlert->CancelIndex())
    description->keyBinding = "Escape";
  else if (button == fAlert->DefaultIndex())
    description->keyBinding = "Return";
}

int32 AlertView::CountAccessibleParts(const accessible_path& path) const
{
  return path.empty() ? 1 + fAlert->CountButtons() : 0;
}

bool AlertView::DoAccessibleAction(const accessible_path& path)
{
  const int32 button = ButtonOfPart(path);
  if (button < 0)
    return false;
  fAlert->_Choose(button);
  return true;
}
