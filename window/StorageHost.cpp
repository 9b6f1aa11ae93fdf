/*
 * Puts the diary's questions and notices to the user as alerts and turns the pressed button into
 * the answer the caller acts on. BAlert numbers its buttons from 0 at the left, so the order of
 * the labels in a constructor and the numbers tested after Go() must change together. A result
 * that matches no tested button counts as Cancel. The alerts are made with new and not deleted
 * here, since a BAlert frees itself once it has run.
 */
#include "window/StorageHost.h"

#include <string>

#include <Alert.h>
#include <Translation.h>

SaveAnswer StorageHost::AskSaveChanges()
{
  BAlert* alert = new BAlert(Translated("Save File"), Translated("Save changes to the diary file?"),
                             Translated("No"), Translated("Cancel"), Translated("Yes"));
  alert->SetShortcut(1, B_ESCAPE);
  switch (alert->Go()) {
  case 0:
    return SaveAnswer::kDiscard;
  case 2:
    return SaveAnswer::kSave;
  // Covers button 1 and also the negative result of an alert closed without a button, so neither
  // drops nor saves the changes.
  default:
    return SaveAnswer::kCancel;
  }
}

OutsideAnswer StorageHost::AskKeepMine(const char* fileName)
{
  const std::string text =
      FormattedText(Translated("The diary file %s was changed by another program."), fileName);
  BAlert* alert =
      new BAlert(Translated("Changed"), text.c_str(), Translated("Load Theirs"),
                 Translated("Cancel"), Translated("Keep Mine"), B_WIDTH_AS_USUAL, B_WARNING_ALERT);
  alert->SetShortcut(1, B_ESCAPE);
  switch (alert->Go()) {
  case 0:
    return OutsideAnswer::kLoadTheirs;
  case 2:
    return OutsideAnswer::kKeepMine;
  default:
    return OutsideAnswer::kCancel;
  }
}

bool StorageHost::AskDropChanges(const char* fileName)
{
  // The safe answer is the default one.
  const std::string text = FormattedText(
      Translated("Discard your unsaved changes and load the diary file %s as it is on disk?"),
      fileName);
  BAlert* alert = new BAlert(Translated("Revert"), text.c_str(), Translated("Discard Changes"),
                             Translated("Cancel"), nullptr, B_WIDTH_AS_USUAL, B_WARNING_ALERT);
  alert->SetShortcut(1, B_ESCAPE);
  return alert->Go() == 0;
}

bool StorageHost::AskRevert(const char* fileName)
{
  const std::string text = FormattedText(
      Translated("Revert to the saved diary file %s and lose the changes?"), fileName);
  BAlert* alert = new BAlert(Translated("Revert"), text.c_str(), TranslatedIn("button", "Revert"),
                             Translated("Cancel"), nullptr, B_WIDTH_AS_USUAL, B_WARNING_ALERT);
  alert->SetShortcut(1, B_ESCAPE);
  return alert->Go() == 0;
}

void StorageHost::Note(const char* text)
{
  BAlert* note = new BAlert(Translated("Note"), text, Translated("OK"), nullptr, nullptr,
                            B_WIDTH_AS_USUAL, B_INFO_ALERT);
  // A null invoker makes Go() return at once, so the caller runs on while the note is still open.
  note->Go(nullptr);
}

void StorageHost::Alert(const char* text, const char* button)
{
  BAlert* alert = new BAlert("", text, button, nullptr, nullptr, B_WIDTH_AS_USUAL, B_STOP_ALERT);
  alert->SetShortcut(0, B_ESCAPE);
  alert->Go();
}
