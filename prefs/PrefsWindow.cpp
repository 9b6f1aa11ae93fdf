/*
 * Turns the messages of the pages' controls into edited values in the settings record, and settles
 * those edits on Set or Cancel. Checkbox messages make the window read the box's state from its
 * page; menu messages name an item or index that the page must first accept. Set compares, stores,
 * hides and may offer a restart, in that order; Cancel reverts the record and refreshes the pages.
 * The page pointers are null until the views attach, so they are tested before use.
 */
#include "prefs/PrefsWindow.h"

#include <cstring>
#include <string>

#include <Alert.h>
#include <AppDefs.h>
#include <Application.h>
#include <Control.h>
#include <Errors.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>
#include <Translation.h>

#include "prefs/DateView.h"
#include "prefs/FontView.h"
#include "prefs/OthersView.h"
#include "prefs/PnPreference.h"
#include "prefs/PrefsControls.h"
#include "prefs/PrefsMessages.h"
#include "prefs/PrefsView.h"

namespace {

// A page not yet attached counts as off.
bool IsOn(BView* page, const char* name)
{
  return page != nullptr && ControlValue(page, name) == B_CONTROL_ON;
}

void CopyName(char (&to)[64], const char* from)
{
  // strncpy writes no NUL when the label has 63 bytes or more, so the last byte is set by hand; a
  // longer name is cut to 63.
  std::strncpy(to, from, sizeof to - 1);
  to[sizeof to - 1] = '\0';
}

} // namespace

PrefsWindow::PrefsWindow(BRect frame, PnPreference* prefs)
    : BWindow(frame, Translated("Preference"), B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE,
              B_CURRENT_WORKSPACE),
      fPrefs(prefs)
{
  AddChild(new PrefsView(Bounds(), prefs));
  Show();
  be_app->SetCursor(B_HAND_CURSOR);
  // BWindow implies the Command key, so no further modifier is given.
  AddShortcut('W', 0, new BMessage(kMsgPrefsCancel));
}

PrefsWindow::~PrefsWindow() = default;

bool PrefsWindow::QuitRequested()
{
  // The close box asks the window itself and drops the changes, as Cancel does; the
  // application's quit asks it directly.
  if (CurrentMessage() != nullptr && CurrentMessage()->what == B_QUIT_REQUESTED) {
    // Only queued here: Cancel() runs when the message comes round, and the window hides instead
    // of closing.
    PostMessage(kMsgPrefsCancel);
    return false;
  }
  return true;
}

void PrefsWindow::MessageReceived(BMessage* message)
{
  switch (message->what) {
  case kMsgPrefsSet:
    Set();
    break;
  case kMsgPrefsCancel:
  case B_CANCEL:
    Cancel();
    break;
  case kMsgDateJapanese:
    DatePairChanged(true);
    break;
  case kMsgDateEnglish:
    DatePairChanged(false);
    break;
  case kMsgShowHolidays:
    fPrefs->editShowHolidays = IsOn(dateView, "hobox");
    break;
  case kMsgWordWrapBox:
    fPrefs->editWordWrap = IsOn(othersView, "wrapcheckbox");
    break;
  case kMsgAutoIndentBox:
    fPrefs->editAutoIndent = IsOn(othersView, "indextcheckbox");
    break;
  case kMsgFontStyle: {
    void* source = nullptr;
    message->FindPointer("source", &source);
    auto* item = static_cast<BMenuItem*>(source);
    // Only an item of this window's font menu is taken at its word.
    if (fontView != nullptr && item != nullptr && fontView->familyMenu->HoldsItem(item) &&
        fontView->ShowStyle(item)) {
      // A style item sits in its family's submenu, so the family's name is the label of the item
      // that opens that submenu.
      CopyName(fPrefs->editFontFamily, item->Menu()->Superitem()->Label());
      CopyName(fPrefs->editFontStyle, item->Label());
    }
    break;
  }
  case kMsgFontSize: {
    int32 index = -1;
    message->FindInt32("index", &index);
    // ShowSize() is asked first, so kFontSizes is read only at an index the page accepted.
    if (fontView != nullptr && fontView->ShowSize(index))
      fPrefs->editFontSize = static_cast<float>(kFontSizes[index]);
    break;
  }
  case kMsgTabWidth: {
    int32 index = -1;
    // Index 0 stands for one step and index 2 for three, hence the index + 1 below.
    message->FindInt32("index", &index);
    if (othersView != nullptr && othersView->ShowTabWidth(index))
      fPrefs->editTabWidth = kTabWidthStep * (index + 1);
    break;
  }
  default:
    BWindow::MessageReceived(message);
  }
}

void PrefsWindow::DatePairChanged(bool japaneseBox)
{
  if (dateView == nullptr)
    return;
  // The two boxes always say opposite things: the one clicked decides.
  const bool on = IsOn(dateView, japaneseBox ? "djbox" : "debox");
  // Ticking the Japanese box or unticking the English one gives true; the other two clicks give
  // false. ShowDateJp() then brings the page in line.
  const bool dateJp = japaneseBox ? on : !on;
  fPrefs->editDateJp = dateJp;
  dateView->ShowDateJp(dateJp);
}

void PrefsWindow::Set()
{
  // Compared before ApplyEdits(), which makes the applied values equal to the edited ones and
  // would hide every change.
  const bool dateChanged = fPrefs->editDateJp != fPrefs->dateJp;
  const bool fontChanged = std::strcmp(fPrefs->editFontFamily, fPrefs->fontFamily) != 0 ||
                           std::strcmp(fPrefs->editFontStyle, fPrefs->fontStyle) != 0 ||
                           fPrefs->editFontSize != fPrefs->fontSize;
  const status_t status = fPrefs->ApplyEdits();
  if (status != B_OK) {
    // The window stays as the person left it, to set again or cancel.
    SaveFailed(status);
    return;
  }
  if (!IsHidden())
    Hide();
  if (dateChanged || fontChanged)
    OfferRestart(dateChanged, fontChanged);
}

void PrefsWindow::Cancel()
{
  // Reverting does not touch the controls. The window is kept and shown again later, so each page
  // must also be set back to the applied values or it would still show the dropped choices.
  fPrefs->Revert();
  if (!IsHidden())
    Hide();
  if (dateView != nullptr)
    dateView->SetData();
  if (fontView != nullptr)
    fontView->SetData();
  if (othersView != nullptr)
    othersView->SetData();
}

void PrefsWindow::SaveFailed(status_t status)
{
  // B_NO_INIT is Save()'s answer when there is no settings file, so it gets a reason of its own in
  // place of the general error text.
  const char* reason = status == B_NO_INIT
                           ? Translated("it could not be opened when the diary started")
                           : status_text(status);
  const std::string text = FormattedText(Translated("Could not save the settings file \"%s\": %s."),
                                         fPrefs->SettingsPath(), reason);
  auto* alert = new BAlert(Title(), text.c_str(), Translated("OK"), nullptr, nullptr,
                           B_WIDTH_AS_USUAL, B_STOP_ALERT);
  alert->SetShortcut(0, B_ESCAPE);
  alert->Go();
}

void PrefsWindow::OfferRestart(bool dateChanged, bool fontChanged)
{
  const char* what =
      dateChanged && fontChanged
          ? Translated("The new date language and font take effect when the diary next starts.")
      : dateChanged ? Translated("The new date language takes effect when the diary next starts.")
                    : Translated("The new font takes effect when the diary next starts.");
  const std::string text = std::string(what) + "\n\n" + Translated("Restart the diary now?");
  auto* alert = new BAlert(Title(), text.c_str(), Translated("Later"), Translated("Restart Now"),
                           nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
  alert->SetShortcut(0, B_ESCAPE);
  // Go() waits for the answer and returns the button's index: 0 for Later, which Escape also
  // presses, 1 for Restart Now.
  if (alert->Go() == 1)
    be_app->PostMessage(kMsgRestartDiary);
}
