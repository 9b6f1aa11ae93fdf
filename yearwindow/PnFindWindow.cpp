/*
 * Turns the messages of the controls into searches. Find first copies the entry field and the
 * check box into pattern and ignoreCase, then searches from the start; Find Next reuses that copy
 * and goes on from position, so later typing counts only after another Find. The search either
 * runs here on the target's text, under that window's lock, or goes to the week window as a
 * message.
 */
#include "yearwindow/PnFindWindow.h"

#include <AppDefs.h>
#include <Application.h>
#include <CheckBox.h>
#include <OS.h>
#include <Translation.h>

#include "text/PnTextView.h"
#include "yearwindow/FindMatching.h"
#include "yearwindow/PnFileWindow.h"
#include "yearwindow/PnFindView.h"

PnFindWindow::PnFindWindow(BRect frame, PnFileWindow* target)
    : BWindow(frame, Translated("Find"), B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE,
              B_CURRENT_WORKSPACE),
      target(target)
{
  AddChild(new PnFindView(Bounds()));
  if (be_app != nullptr)
    be_app->SetCursor(B_HAND_CURSOR);
  // AddShortcut adds the command key itself, so 0 means no further modifier.
  AddShortcut('W', 0, new BMessage(kMsgCancelButton));
  AddShortcut('I', 0, new BMessage(kMsgToggleIgnoreCase));
  AddShortcut('Z', 0, new BMessage(kMsgUndo));
  AddShortcut('S', 0, new BMessage(kMsgSearchShortcut));
  // These lookups need the view added above; the box starts checked to agree with ignoreCase.
  FindView("findview")->MakeFocus(true);
  static_cast<BCheckBox*>(FindView("ignorecase"))->SetValue(1);
}

PnFindWindow::~PnFindWindow() = default;

bool PnFindWindow::QuitRequested()
{
  // The close box asks the window itself and hides it, as Cancel does; the
  // application's quit asks it directly.
  if (CurrentMessage() != nullptr && CurrentMessage()->what == B_QUIT_REQUESTED) {
    PostMessage(kMsgCancelButton);
    return false;
  }
  return true;
}

void PnFindWindow::SetStrings()
{
  auto* field = static_cast<PnTextView*>(FindView("findview"));
  patternLength = field->TextLength();
  // Sized first, since GetText writes into the string's storage.
  pattern.assign(static_cast<size_t>(patternLength), '\0');
  field->GetText(0, patternLength, pattern.data());
  ignoreCase = static_cast<BCheckBox*>(FindView("ignorecase"))->Value() != 0;
}

void PnFindWindow::Find(long next)
{
  if (forWeek) {
    BMessage find(kMsgFindInWeek);
    find.AddString("pattern", pattern.c_str());
    find.AddBool("ignoreCase", ignoreCase);
    find.AddBool("fromStart", next == 0);
    week.SendMessage(&find);
    return;
  }
  if (target == nullptr)
    return;
  const std::string scratch = pattern;
  // Every path from here must reach Unlock, or the year file window stays locked.
  if (!target->Lock())
    return;
  PnTextView* text = target->textView;
  const int32 length = text->TextLength();
  if (next == 0)
    position = 0;
  // At the end of the text: nothing more to look at, and no sound.
  if (position < length) {
    const int32 found = FindPattern(text->Text(), length, position, scratch.data(),
                                    static_cast<int32>(scratch.size()), ignoreCase);
    if (found < 0) {
      // Further Find Next presses stay silent until Find starts over or the text grows.
      position = length;
      beep();
    } else {
      // The next search starts behind this match, so overlapping ones are skipped: "aa" in "aaa"
      // is found at 0, position becomes 2, and the last "a" alone cannot match.
      position = found + static_cast<int32>(scratch.size());
      text->Select(found, position);
      text->ScrollToSelection();
      target->Activate(true);
      text->MakeFocus(true);
    }
  }
  target->Unlock();
}

void PnFindWindow::MessageReceived(BMessage* message)
{
  switch (message->what) {
  case kMsgFindButton:
    SetStrings();
    Find(0);
    break;
  case kMsgFindNextButton:
    Find(1);
    break;
  case kMsgCancelButton:
  case B_CANCEL:
    // Hide calls add up, so a second one would need a second Show.
    if (!IsHidden())
      Hide();
    break;
  case kMsgToggleIgnoreCase: {
    auto* box = static_cast<BCheckBox*>(FindView("ignorecase"));
    // SetValue sends no message; the new value counts from the next Find.
    box->SetValue(box->Value() == 0 ? 1 : 0);
    break;
  }
  case kMsgIgnoreCaseBox:
  case kMsgSearchShortcut:
    break;
  case kMsgUndo:
    // The cast gives null when nothing or another kind of control has the focus, and Undo is then
    // ignored.
    if (auto* field = dynamic_cast<PnTextView*>(CurrentFocus());
        field != nullptr && field == FindView("findview"))
      field->Undo();
    break;
  default:
    BWindow::MessageReceived(message);
  }
}
