/*
 * Draws the alert's icon, text and buttons, and turns clicks, keys and accessibility actions into
 * a call to the alert's _Choose(). The text lines are kept here as the alert's layout last passed
 * them in, while labels and button frames are read from the alert each time they are needed.
 * Between a mouse press and its release, fPressed holds the button that was hit, and drawing uses
 * it to show that button darker.
 */
#include "AlertView.h"

#include "Alert.h"

namespace {
const float kIconStripWidth = 40;
} // namespace

AlertView::AlertView(BRect frame, BAlert* alert)
    : BView(frame, "alertview", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE), fAlert(alert)
{
  SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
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
  // Without the focus, the keys that answer the alert would not reach KeyDown().
  MakeFocus(true);
}

void AlertView::Draw(BRect)
{
  BRect bounds = Bounds();
  if (fAlert->AlertType() != B_EMPTY_ALERT) {
    SetHighColor(tint_color(ViewColor(), B_DARKEN_1_TINT));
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
  // The 12 is the top margin the alert's layout also counts with; the two must agree or the text
  // would drift towards the buttons. With an ascent of 11 and a line height of 16, the baselines
  // are at 23 and 39.
  float y = 12 + height.ascent;
  for (const std::string& line : fLines) {
    DrawString(line.c_str(), BPoint(fTextLeft, y));
    y += fLineHeight;
  }

  int32 count = fAlert->CountButtons();
  for (int32 i = 0; i < count; i++) {
    BRect frame = fAlert->ButtonFrame(i);
    bool pressed = i == fPressed;
    SetHighColor(pressed ? tint_color(ViewColor(), B_DARKEN_2_TINT)
                         : tint_color(ViewColor(), B_LIGHTEN_1_TINT));
    FillRoundRect(frame, 3, 3);
    SetHighColor(ui_color(B_CONTROL_BORDER_COLOR));
    StrokeRoundRect(frame, 3, 3);
    // The last button gets a second outline two units outside its frame, marking it as the one
    // Enter picks.
    if (i == count - 1)
      StrokeRoundRect(frame.InsetByCopy(-2, -2), 4, 4);
    const char* label = fAlert->ButtonLabel(i);
    float width = StringWidth(label);
    // Centres the text by its ascent and descent. In a frame 24 high with ascent 11 and descent 3,
    // the baseline is 16 below the top, leaving 5 above and 5 below.
    DrawString(label, BPoint(frame.left + (frame.Width() - width) / 2,
                             frame.top + (frame.Height() + height.ascent - height.descent) / 2));
  }
}

int32 AlertView::ButtonAt(BPoint where) const
{
  for (int32 i = 0; i < fAlert->CountButtons(); i++) {
    // Frames are in window coordinates; the view fills the window from its origin, so they can be
    // compared with a point in the view.
    if (fAlert->ButtonFrame(i).Contains(where))
      return i;
  }
  return -1;
}

void AlertView::MouseDown(BPoint where)
{
  fPressed = ButtonAt(where);
  Invalidate();
}

void AlertView::MouseUp(BPoint where)
{
  int32 released = ButtonAt(where);
  int32 pressed = fPressed;
  fPressed = -1;
  Invalidate();
  // A press counts only if it is released over the same button, so dragging off cancels it. The
  // test for >= 0 is needed because a press and a release that both miss give -1 twice.
  if (released >= 0 && released == pressed)
    fAlert->_Choose(released);
}

void AlertView::KeyDown(const char* bytes, int32 numBytes)
{
  // Characters of several bytes are ignored, since a shortcut is a single char.
  if (numBytes != 1)
    return;
  int32 count = fAlert->CountButtons();
  // The fixed keys are tested before the shortcuts, so a shortcut set to Enter, Space or Escape
  // has no effect of its own. With a single button they all choose index 0.
  if (bytes[0] == B_ENTER || bytes[0] == B_SPACE) {
    fAlert->_Choose(count - 1);
  } else if (bytes[0] == B_ESCAPE) {
    fAlert->_Choose(0);
  } else {
    int32 index = fAlert->_KeyChoice(bytes[0]);
    if (index >= 0)
      fAlert->_Choose(index);
  }
}

void AlertView::GetAccessibleDescription(const accessible_path& path,
                                         accessible_description* description) const
{
  if (path.empty()) {
    // The base class fills in the general parts first, and the role, name and text are then set
    // over them.
    BView::GetAccessibleDescription(path, description);
    description->role = B_ACCESSIBLE_ALERT;
    if (fAlert->Title() != nullptr)
      description->name = fAlert->Title();
    description->description = fAlert->Text();
    return;
  }
  // Buttons are the only parts: {1} is the second button. A longer path or an index out of range
  // leaves the description as it was passed in.
  if (path.size() != 1 || path[0] < 0 || path[0] >= fAlert->CountButtons())
    return;
  description->role = B_ACCESSIBLE_PUSH_BUTTON;
  description->name = fAlert->ButtonLabel(path[0]);
  description->frame = fAlert->ButtonFrame(path[0]);
}

int32 AlertView::CountAccessibleParts(const accessible_path& path) const
{
  return path.empty() ? fAlert->CountButtons() : 0;
}

bool AlertView::DoAccessibleAction(const accessible_path& path)
{
  if (path.size() != 1 || path[0] < 0 || path[0] >= fAlert->CountButtons())
    return false;
  // Takes the same way as a click. The result is true for an existing button even if an earlier
  // choice already stands.
  fAlert->_Choose(path[0]);
  return true;
}
