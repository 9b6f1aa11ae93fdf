// Stands in for the week window around the year's operations on views (YearViews) in
// tests and benchmarks: the year text view's lock is had unless lockFails, and what the
// storage tells the windows is counted. The questions and alerts are the real ones
// unless told otherwise: saveAnswer answers "Save changes to the diary file?", and
// recordAlerts keeps the alerts' texts instead of showing them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "window/StorageHost.h"

class FakeStorageHost : public StorageHost {
public:
  bool LockYearWindow() override
  {
    if (lockFails)
      return false;
    locks++;
    return true;
  }
  void UnlockYearWindow() override { locks--; }
  void YearLoaded(const char* name) override { shownTitle = name; }
  void WeekShown() override { weeksShown++; }
  void WeekModeEntered() override { weekModes++; }
  SaveAnswer AskSaveChanges() override
  {
    if (!saveAnswer.has_value())
      return StorageHost::AskSaveChanges();
    questions++;
    return *saveAnswer;
  }
  void Alert(const char* text, const char* button) override
  {
    if (!recordAlerts) {
      StorageHost::Alert(text, button);
      return;
    }
    alerts.push_back(std::string(text) + " [" + button + "]");
  }

  bool lockFails = false;
  std::optional<SaveAnswer> saveAnswer;
  bool recordAlerts = false;

  // Locks held now, save questions answered, weeks shown, week modes entered.
  int locks = 0;
  int questions = 0;
  int weeksShown = 0;
  int weekModes = 0;
  std::string shownTitle;
  std::vector<std::string> alerts;
};
