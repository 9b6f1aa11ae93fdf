// The preferences window: the date language, the holiday marking, the text font and
// size, the tab width, word wrap and auto indent, on three tabs. Its controls change
// the settings record's edited values only; "Set" applies and stores them, "Cancel"
// (and Command-W) drops them, and both hide the window, which is kept for the next
// time. Running windows keep what they have: a new date language or font reaches the
// diary when it next starts, which the window offers to do at once.
#pragma once

#include <Window.h>

class BMessage;
class DateView;
class FontView;
class OthersView;
class PnPreference;
class PrefsTabView;
class PrefsView;

class PrefsWindow : public BWindow {
public:
  // Builds and shows the window. prefs is the application's settings record; it
  // outlives the window.
  PrefsWindow(BRect frame, PnPreference* prefs);
  ~PrefsWindow() override;

  void MessageReceived(BMessage* message) override;
  // The window closes with the application; edits not set are dropped.
  bool QuitRequested() override;

  // Filled in by each view when it is attached.
  PrefsView* prefsView = nullptr;
  PrefsTabView* tabView = nullptr;
  DateView* dateView = nullptr;
  FontView* fontView = nullptr;
  OthersView* othersView = nullptr;

private:
  void Set();
  void Cancel();
  void DatePairChanged(bool japaneseBox);
  void SaveFailed(status_t status);
  void OfferRestart(bool dateChanged, bool fontChanged);

  PnPreference* fPrefs;
};
