#include "app/PnApp.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <Alert.h>
#include <AppDefs.h>
#include <Screen.h>
#include <Translation.h>

#include "PnVersion.h"
#include "app/RecoveryOffer.h"
#include "calendar/YYMMDD.h"
#include "prefs/PnPreference.h"
#include "prefs/PrefsMessages.h"
#include "prefs/PrefsWindow.h"
#include "storage/YearStorage.h"
#include "text/PnTextView.h"
#include "window/PnWindow.h"
#include "window/WindowGlobals.h"
#include "yearwindow/AllYearsMessages.h"
#include "yearwindow/PnAllYearsWindow.h"
#include "yearwindow/PnFileWindow.h"
#include "yearwindow/PnFindWindow.h"

extern char** environ;

namespace {

constexpr char kSignature[] = "application/x-vnd.KTN-pn101x86";
constexpr char kHelpFile[] = "PlennaHelp";
constexpr char kHelpFileJapanese[] = "PlennaHelpJ";
constexpr char kHelpFolder[] = "share/plenna-diary";

const PnPreference* sPrefs = nullptr;

const BFont* SettingsFont()
{
  return sPrefs != nullptr ? sPrefs->font.get() : be_plain_font;
}

std::string HomeFolder()
{
  const char* home = std::getenv("HOME");
  return home != nullptr && home[0] != '\0' ? home : "/";
}

bool IsReadableFile(const std::string& path)
{
  return ::access(path.c_str(), R_OK) == 0;
}

// Opens the file in the desktop's viewer, without a shell and without waiting; a
// thread of its own collects the viewer when it ends. False when no viewer could be
// started.
bool OpenInViewer(const std::string& path)
{
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(path.c_str()), nullptr};
  pid_t child = 0;
  if (::posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0)
    return false;
  std::thread([child] {
    int status = 0;
    ::waitpid(child, &status, 0);
  }).detach();
  return true;
}

} // namespace

PnApp::PnApp() : BApplication(kSignature)
{
  screenRect = BScreen(B_MAIN_SCREEN_ID).Frame();
  prefs = std::make_unique<PnPreference>();
  Init();
}

PnApp::PnApp(const char* settingsDirectory) : BApplication(kSignature)
{
  screenRect = BScreen(B_MAIN_SCREEN_ID).Frame();
  prefs = std::make_unique<PnPreference>(settingsDirectory);
  Init();
}

void PnApp::Init()
{
  windowList.reserve(20);
  dayWindowCount = 0;
  prefsWindow = nullptr;
  sPrefs = prefs.get();
  PnTextView::SetSettingsFontSource(&SettingsFont);
  PostMessage(kMsgCreateFindWindow);
}

PnApp::~PnApp()
{
  PnTextView::SetSettingsFontSource(nullptr);
  sPrefs = nullptr;
}

BRect PnApp::WeekWindowFrame(BRect screen)
{
  const float h = (screen.bottom - screen.top) - 40;
  float w = h * 1.2f;
  if (screen.right <= 640)
    w = w + 50;
  BRect frame(0, 0, w, h);
  frame.OffsetBy(50, 20);
  return frame;
}

BRect PnApp::PrefsWindowFrame(BRect screen)
{
  BRect frame(0, 0, 350, 220);
  frame.OffsetBy(((screen.right - screen.left) - 350) * 0.5f,
                 ((screen.bottom - screen.top) - 220 - 50) * 0.5f);
  return frame;
}

void PnApp::ReadyToRun()
{
  // Changes a diary that was not closed properly left behind are offered first.
  const std::optional<RecoveryRecord> restore = OfferRecovery(YearStorage::DataFolderPath());
  auto* window = new PnWindow(WeekWindowFrame(screenRect), Translated("Plenna Diary"),
                              kWeekWindowKind, prefs.get());
  if (restore.has_value() && window->Lock()) {
    window->RestoreRecord(*restore);
    window->Unlock();
  }
  window->Show();
  windowList.push_back(BMessenger(nullptr, window));
}

void PnApp::AboutRequested()
{
  const std::string text = std::string("PlennaDiary ver. " PN_VERSION "\n\n") +
                           Translated("A week diary: seven days to a page, one file to a year.");
  auto* alert = new BAlert("", text.c_str(), Translated("OK"), nullptr, nullptr, B_WIDTH_AS_USUAL,
                           B_INFO_ALERT);
  alert->SetShortcut(0, B_ESCAPE);
  alert->Go();
}

bool PnApp::QuitRequested()
{
  if (mainWindow != nullptr) {
    // The week window saves and then asks the application again; until it has
    // closed, nothing else goes.
    mainWindow->PostMessage(B_QUIT_REQUESTED);
    return false;
  }
  return BApplication::QuitRequested();
}

void PnApp::CreatePrefsWindow()
{
  // A window that went with a quit that did not end the program is built anew.
  if (prefsWindow != nullptr && !IsOpenWindow(prefsWindow))
    prefsWindow = nullptr;
  if (prefsWindow == nullptr)
    prefsWindow = new PrefsWindow(PrefsWindowFrame(screenRect), prefs.get());
}

void PnApp::ShowPrefsWindow()
{
  CreatePrefsWindow();
  if (!prefsWindow->Lock())
    return;
  if (prefsWindow->IsHidden())
    prefsWindow->Show();
  prefsWindow->Activate();
  prefsWindow->Unlock();
}

bool PnApp::IsOpenWindow(const BWindow* window) const
{
  for (int32 i = 0; i < CountWindows(); i++) {
    if (WindowAt(i) == window)
      return true;
  }
  return false;
}

void PnApp::RestartDiary()
{
  // The week window closes as it does for "Quit"; one that stays open (a week or a
  // year that could not be saved) keeps the diary running as it is.
  if (mainWindow != nullptr) {
    PnWindow* week = mainWindow;
    if (!week->Lock())
      return;
    if (!week->QuitRequested()) {
      week->Unlock();
      return;
    }
    // It has asked the application to quit, as after "Quit".
    week->Quit();
    fRestartWanted = true;
    return;
  }
  fRestartWanted = true;
  PostMessage(B_QUIT_REQUESTED);
}

std::string PnApp::FindHelpFile(const char* fileName)
{
  std::vector<std::string> folders{HomeFolder()};
  // Installed beside the program, wherever it was installed (the build folder holds
  // them the same way), else where the build meant to install them.
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error)
    folders.push_back((program.parent_path().parent_path() / kHelpFolder).string());
#ifdef PN_HELP_DIR
  folders.push_back(PN_HELP_DIR);
#endif
  for (const std::string& folder : folders) {
    const std::string path = folder + "/" + fileName;
    if (IsReadableFile(path))
      return path;
  }
  return std::string();
}

void PnApp::ShowHelp(const char* fileName)
{
  const std::string path = FindHelpFile(fileName);
  if (!path.empty()) {
    if (!OpenInViewer(path)) {
      const std::string text = FormattedText(
          Translated("%s cannot be shown: no viewer (xdg-open) was found.\n"), path.c_str());
      auto* alert = new BAlert(Translated("HELP"), text.c_str(), Translated("OK"), nullptr, nullptr,
                               B_WIDTH_AS_USUAL, B_INFO_ALERT);
      alert->SetShortcut(0, B_ESCAPE);
      alert->Go();
    }
    return;
  }
  std::string folder = HomeFolder();
  if (folder.back() != '/')
    folder += '/';
  const std::string text =
      FormattedText(Translated("place %s in %s directory\n"), fileName, folder.c_str());
  auto* alert = new BAlert(Translated("HELP"), text.c_str(), Translated("OK"), nullptr, nullptr,
                           B_WIDTH_AS_USUAL, B_INFO_ALERT);
  alert->SetShortcut(0, B_ESCAPE);
  alert->Go();
}

void PnApp::BringWeekWindowToFront()
{
  if (mainWindow == nullptr)
    return;
  if (mainWindow->IsMinimized())
    mainWindow->Minimize(false);
  mainWindow->Activate(true);
}

void PnApp::EndSession()
{
  // The session ends now: whatever is unsaved goes into the recovery record, and the
  // diary ends without a question nobody is left to answer.
  // A week window waiting in an alert cannot be locked here; the record it took before
  // the alert stands. Either way the record being written is finished first.
  if (mainWindow != nullptr) {
    if (mainWindow->Lock()) {
      mainWindow->WriteRecoveryNow();
      mainWindow->Unlock();
    }
    mainWindow->FlushRecovery();
  }
  std::_Exit(0);
}

void PnApp::RemoveWindowPtr(BWindow* window)
{
  RemoveWindow(BMessenger(nullptr, window));
}

void PnApp::RemoveWindow(const BMessenger& window)
{
  windowList.erase(std::remove(windowList.begin(), windowList.end(), window), windowList.end());
  if (windowList.empty())
    PostMessage(B_QUIT_REQUESTED);
}

void PnApp::FindCommand(BMessage* message)
{
  const uint32 what = message->what;
  if (findWindow == nullptr || !findWindow->Lock())
    return;
  // Find and Find Next serve the window they were asked from: the week window's search
  // the loaded year and show a match in its week, the year file window's its text.
  if (what == kMsgFind || what == kMsgFindNext) {
    bool week = false;
    message->FindBool("week", &week);
    findWindow->forWeek = week;
  }
  if (what == kMsgFind) {
    if (findWindow->IsHidden())
      findWindow->Show();
    findWindow->Activate(true);
  } else if (what == kMsgFindNext) {
    findWindow->Find(1);
  } else if (!findWindow->IsHidden()) {
    findWindow->Hide();
  }
  findWindow->Unlock();
}

void PnApp::ShowAllYearsWindow()
{
  if (allYearsWindow == nullptr) {
    if (mainWindow == nullptr)
      return;
    allYearsWindow = new PnAllYearsWindow(BRect(60, 90, 620, 470), BMessenger(mainWindow),
                                          mainWindow->Storage().dataPath, dateJp);
  }
  if (!allYearsWindow->Lock())
    return;
  if (allYearsWindow->IsHidden())
    allYearsWindow->Show();
  allYearsWindow->Activate(true);
  allYearsWindow->Unlock();
}

void PnApp::MessageReceived(BMessage* message)
{
  switch (message->what) {
  case kMsgHelp:
    ShowHelp(kHelpFile);
    break;
  case kMsgHelpJapanese:
    ShowHelp(kHelpFileJapanese);
    break;
  case kMsgPreferences:
    ShowPrefsWindow();
    break;
  case kMsgRestartDiary:
    RestartDiary();
    break;
  case kMsgToFront:
    BringWeekWindowToFront();
    break;
  case kMsgSessionEnding:
    EndSession();
    break;
  case kMsgCreateFindWindow:
    // It searches the year text of the week window's year file window.
    if (findWindow == nullptr && mainWindow != nullptr) {
      findWindow = new PnFindWindow(BRect(20, 50, 280, 170), mainWindow->fileWindow);
      findWindow->week = BMessenger(mainWindow);
    }
    break;
  case kMsgFind:
  case kMsgFindNext:
  case kMsgCancelFind:
    FindCommand(message);
    break;
  case kMsgFindAllYears:
    ShowAllYearsWindow();
    break;
  case kMsgDayWindowOpened:
  case kMsgDayWindowClosed: {
    // The window may be gone by now: it is known by its messenger alone.
    BMessenger window;
    if (message->FindMessenger("window", &window) != B_OK)
      break;
    if (message->what == kMsgDayWindowOpened) {
      windowList.push_back(window);
      dayWindowCount++;
    } else {
      RemoveWindow(window);
      dayWindowCount--;
    }
    break;
  }
  default:
    BApplication::MessageReceived(message);
  }
}
