// The preferences window in the running diary: "Preference..." opens it once and
// brings it back, and a new date language or font can restart the diary, which closes
// as "Quit" closes it.
#include <signal.h>
#include <sys/resource.h>

#include <string>

#include <TestAlerts.h>
#include <TestApp.h>
#include <TestInput.h>
#include <View.h>

#include "DiaryFixture.h"
#include "app/PnApp.h"
#include "prefs/PnPreference.h"
#include "prefs/PrefsWindow.h"
#include "window/PnWindow.h"
#include "window/WindowGlobals.h"
#include "yearwindow/PnFileWindow.h"

namespace {

class DiaryPrefsTest : public DiaryTest {
protected:
  void ChoosePreference() { ChooseMenu(Week(), {"Option", "Preference..."}); }

  void ClickInPrefs(const char* name)
  {
    BWindow* window = app->prefsWindow;
    BView* view = window->FindView(name);
    ASSERT_NE(view, nullptr) << name;
    const BRect bounds = view->Bounds();
    const BPoint where(bounds.left + 8, (bounds.top + bounds.bottom) / 2);
    TestInput::Click(window, window->ConvertFromScreen(view->ConvertToScreen(where)));
  }

  int32 CountPrefsWindows() const
  {
    int32 count = 0;
    for (int32 i = 0; i < app->CountWindows(); i++) {
      if (dynamic_cast<PrefsWindow*>(app->WindowAt(i)) != nullptr)
        count++;
    }
    return count;
  }
};

TEST_F(DiaryPrefsTest, PreferenceOpensOneWindowAndBringsItBack)
{
  Start();
  EXPECT_EQ(app->prefsWindow, nullptr);
  ChoosePreference();
  PrefsWindow* window = app->prefsWindow;
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Frame(), PnApp::PrefsWindowFrame(screenRect));
  EXPECT_FALSE(window->IsHidden());
  EXPECT_TRUE(window->IsActive());

  // Back in the week window (the preferences window goes behind it, as the desktop
  // puts it), a second "Preference..." brings the same window forward.
  ClickPane(1);
  window->Lock();
  window->Activate(false);
  window->Unlock();
  TestApp::PumpUntilIdle();
  ASSERT_FALSE(window->IsActive());
  ChoosePreference();
  EXPECT_EQ(app->prefsWindow, window);
  EXPECT_EQ(CountPrefsWindows(), 1);
  EXPECT_TRUE(window->IsActive());

  // Hidden by "Cancel", it comes back the same, also from the year file window.
  ClickInPrefs("cancelbutton");
  EXPECT_TRUE(window->IsHidden());
  ChooseMenu(YearWindow(), {"Option", "Preference..."});
  EXPECT_EQ(app->prefsWindow, window);
  EXPECT_FALSE(window->IsHidden());
  EXPECT_EQ(CountPrefsWindows(), 1);
}

TEST_F(DiaryPrefsTest, RestartNowSavesAndClosesTheDiaryThenAsksForANewStart)
{
  Start();
  ClickPane(4);
  Type("Christmas Eve");
  ChoosePreference();
  ClickInPrefs("djbox");
  TestAlerts::Clear();
  // "Restart Now", then "Yes" to the save question.
  TestAlerts::AnswerNextWith({"Restart Now", "Yes"});
  ClickInPrefs("okbutton");
  TestApp::PumpUntilIdle();

  ASSERT_EQ(TestAlerts::Records().size(), 2u);
  EXPECT_EQ(TestAlerts::Records()[0].buttons[1], "Restart Now");
  EXPECT_EQ(TestAlerts::Records()[1].text, "Save changes to the diary file?");
  EXPECT_EQ(TestAlerts::CountUnexpected(), 0);
  EXPECT_NE(YearFile("2026.pn").find("Christmas Eve"), std::string::npos);
  EXPECT_TRUE(app->prefs->dateJp);
  EXPECT_EQ(mainWindow, nullptr);
  EXPECT_EQ(app->CountWindows(), 0);
  EXPECT_TRUE(app->RestartWanted());
}

TEST_F(DiaryPrefsTest, LaterOrASaveThatFailsKeepsTheDiaryRunning)
{
  Start();
  ClickPane(4);
  Type("Christmas Eve");
  ChoosePreference();
  ClickInPrefs("djbox");
  TestAlerts::Clear();
  TestAlerts::AnswerNext({0});
  ClickInPrefs("okbutton");
  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  EXPECT_NE(mainWindow, nullptr);
  EXPECT_FALSE(app->RestartWanted());

  // The new settings are stored; then the year file cannot be written (a file size
  // limit stops it as a full disk does): the week window stays with its text, and no
  // later quit starts the diary again.
  ChoosePreference();
  ClickInPrefs("debox");
  TestAlerts::Clear();
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit before{};
  ::getrlimit(RLIMIT_FSIZE, &before);
  TestAlerts::WhileNextIsOpen([&] {
    const rlimit limit{100, before.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  });
  // "Restart Now", "Yes" to the save question, "OK" to the failure.
  TestAlerts::AnswerNextWith({"Restart Now", "Yes", "OK"});
  ClickInPrefs("okbutton");
  TestApp::PumpUntilIdle();
  ::setrlimit(RLIMIT_FSIZE, &before);
  ::signal(SIGXFSZ, oldHandler);

  ASSERT_EQ(TestAlerts::Records().size(), 3u);
  EXPECT_NE(TestAlerts::Records()[2].text.find("File too large"), std::string::npos);
  ASSERT_NE(mainWindow, nullptr);
  EXPECT_FALSE(app->RestartWanted());
  EXPECT_NE(TextOf(Pane(4)).find("Christmas Eve"), std::string::npos);
  EXPECT_FALSE(app->prefs->dateJp);
}

} // namespace
