#include "window/StorageHost.h"

#include <string>

#include <Alert.h>

SaveAnswer StorageHost::AskSaveChanges()
{
  BAlert* alert = new BAlert("Save File", "Save changes to the diary file?", "No", "Cancel", "Yes");
  alert->SetShortcut(1, B_ESCAPE);
  switch (alert->Go()) {
  case 0:
    return SaveAnswer::kDiscard;
  case 2:
    return SaveAnswer::kSave;
  default:
    return SaveAnswer::kCancel;
  }
}

OutsideAnswer StorageHost::AskKeepMine(const char* fileName)
{
  const std::string text =
      "The diary file " + std::string(fileName) + " was changed by another program.";
  BAlert* alert = new BAlert("Changed", text.c_str(), "Load Theirs", "Cancel", "Keep Mine",
                             B_WIDTH_AS_USUAL, B_WARNING_ALERT);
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
  const std::string text = "Discard your unsaved changes and load the diary file " +
                           std::string(fileName) + " as it is on disk?";
  BAlert* alert = new BAlert("Revert", text.c_str(), "Discard Changes", "Cancel", nullptr,
                             B_WIDTH_AS_USUAL, B_WARNING_ALERT);
  alert->SetShortcut(1, B_ESCAPE);
  return alert->Go() == 0;
}

bool StorageHost::AskRevert(const char* fileName)
{
  const std::string text =
      "Revert to the saved diary file " + std::string(fileName) + " and lose the changes?";
  BAlert* alert = new BAlert("Revert", text.c_str(), "Revert", "Cancel", nullptr, B_WIDTH_AS_USUAL,
                             B_WARNING_ALERT);
  alert->SetShortcut(1, B_ESCAPE);
  return alert->Go() == 0;
}

void StorageHost::Note(const char* text)
{
  BAlert* note = new BAlert("Note", text, "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
  note->Go(nullptr);
}

void StorageHost::Alert(const char* text, const char* button)
{
  BAlert* alert = new BAlert("", text, button, nullptr, nullptr, B_WIDTH_AS_USUAL, B_STOP_ALERT);
  alert->SetShortcut(0, B_ESCAPE);
  alert->Go();
}
