/*
 * Lays out the find window's controls at fixed coordinates and ties each one that can be pressed
 * to a message code of PnFindWindow. No target is set, so the messages go to the window the view
 * is attached to. That window looks up the entry field and the check box by name, so "findview"
 * and "ignorecase" must stay the same in both places.
 */
#include "yearwindow/PnFindView.h"

#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <Font.h>
#include <Message.h>
#include <StringView.h>
#include <Translation.h>

#include "text/PnTextView.h"
#include "yearwindow/PnFindWindow.h"

namespace {

constexpr uint32 kControlFlags = B_WILL_DRAW | B_NAVIGABLE;
constexpr uint32 kControlResizing = B_FOLLOW_LEFT | B_FOLLOW_TOP;

BButton* Button(BRect frame, const char* name, const char* label, uint32 what)
{
  auto* button =
      new BButton(frame, name, label, new BMessage(what), kControlResizing, kControlFlags);
  button->SetFont(be_bold_font, B_FONT_ALL);
  return button;
}

} // namespace

PnFindView::PnFindView(BRect frame) : BView(frame, "find", B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
{
  // The buttons are placed back from the right and bottom edges, 65 wide with gaps of 15: at a
  // width of 400, Cancel spans 160 to 225, Find Next 240 to 305 and Find 320 to 385.
  const float w = frame.Width();
  const float h = frame.Height();

  // Made in reading order, which Tab follows: the field, the check box, then the
  // buttons from left to right.
  auto* label = new BStringView(BRect(10, 10, 60, 30), "stringview", Translated("Find"),
                                kControlResizing, B_WILL_DRAW);
  label->SetFont(be_bold_font, B_FONT_ALL);
  AddChild(label);

  auto* box = new BBox(BRect(80, 10, 260, 45), "bbox", kControlResizing,
                       B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER);
  const BRect entry(1, 1, 178, 33);
  auto* field =
      new PnTextView(entry, "findview", entry, B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE, 0);
  // One line: Tab goes on to the next control; a listener hears the label beside it.
  field->SetTabChangesFocus(true);
  field->SetAccessibleLabel(Translated("Find"));
  box->AddChild(field);
  AddChild(box);

  // A click needs no handling in the window, which reads the box's value when Find is pressed.
  auto* ignoreCase =
      new BCheckBox(BRect(20, 55, 160, 85), "ignorecase", Translated("Ignore Case ( I )"),
                    new BMessage(PnFindWindow::kMsgIgnoreCaseBox), kControlResizing, kControlFlags);
  ignoreCase->SetFont(be_bold_font, B_FONT_ALL);
  AddChild(ignoreCase);

  AddChild(Button(BRect(w - 240, h - 40, w - 175, h - 15), "cancelbutton", Translated("Cancel"),
                  PnFindWindow::kMsgCancelButton));
  AddChild(Button(BRect(w - 160, h - 40, w - 95, h - 15), "nextbutton",
                  TranslatedIn("button", "Find Next"), PnFindWindow::kMsgFindNextButton));
  BButton* find = Button(BRect(w - 80, h - 40, w - 15, h - 15), "okbutton",
                         TranslatedIn("button", "Find"), PnFindWindow::kMsgFindButton);
  find->MakeDefault(true);
  AddChild(find);
}

PnFindView::~PnFindView() = default;

void PnFindView::AttachedToWindow()
{
  // A parent is attached before its children, so controls that take over its colour as they attach
  // find this one.
  SetViewColor(240, 240, 240);
}
