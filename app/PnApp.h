// The application object of the diary: measures the screen, owns the settings
// record, builds and shows the week window when its loop starts, and carries out the
// commands that belong to the whole application (About, the help files, and the
// find and preferences windows once they exist).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <Application.h>
#include <Messenger.h>
#include <Rect.h>

class BWindow;
class PnAllYearsWindow;
class PnFindWindow;
class PnPreference;
class PrefsWindow;

class PnApp : public BApplication {
public:
  // A later start of the diary on this display: the week window comes to the front.
  static constexpr uint32 kMsgToFront = 'Pfrn';

  PnApp();
  // The settings in the given folder instead of the user's settings directory.
  explicit PnApp(const char* settingsDirectory);
  ~PnApp() override;

  void MessageReceived(BMessage* message) override;
  void ReadyToRun() override;
  void AboutRequested() override;
  // The week window is asked first: it saves the year (or keeps everything open when
  // the save fails), then the rest go.
  bool QuitRequested() override;

  void CreatePrefsWindow();
  // The diary closes as "Quit" closes it (the week and the year saved after the usual
  // question); when it did, main starts the program again.
  void RestartDiary();
  bool RestartWanted() const { return fRestartWanted; }
  void ShowHelp(const char* fileName);
  void BringWeekWindowToFront();
  // SIGTERM or SIGHUP arrived: the recovery record is written, and the program ends.
  void EndSession();
  void RemoveWindowPtr(BWindow* window);
  void RemoveWindow(const BMessenger& window);

  // The frame of the week window on a screen of the given frame.
  static BRect WeekWindowFrame(BRect screen);
  // Where the preferences window goes on a screen of the given frame.
  static BRect PrefsWindowFrame(BRect screen);
  // The help file to show: the home folder's copy when there is one, else the
  // installed one; empty when neither exists.
  static std::string FindHelpFile(const char* fileName);

  // The open diary windows, by messenger: a window that quit is never reached through it.
  std::vector<BMessenger> windowList;
  std::unique_ptr<PnPreference> prefs;
  PnFindWindow* findWindow = nullptr;
  PnAllYearsWindow* allYearsWindow = nullptr;
  int32 dayWindowCount = 0;
  PrefsWindow* prefsWindow = nullptr;

private:
  void Init();
  // 'find', 'fnda' and 'canc', with the find window locked: its search state has one
  // user at a time.
  void FindCommand(BMessage* message);
  void ShowPrefsWindow();
  // "Find in All Years...": built on first use, then shown and brought to the front.
  void ShowAllYearsWindow();
  bool IsOpenWindow(const BWindow* window) const;

  bool fRestartWanted = false;
};
