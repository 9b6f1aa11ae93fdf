// The application's own commands: About, and the help files found in the home folder
// or said where to place.
#include <cstdlib>
#include <fstream>
#include <string>

#include <TestAlerts.h>

#include "DiaryFixture.h"
#include "app/PnApp.h"
#include "window/PnWindow.h"

namespace {

TEST_F(DiaryTest, AboutShowsTheVersionInAnAlertWithOneButton)
{
  Start();
  ChooseMenu(Week(), {"File", "About Plenna..."});
  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  const AlertRecord& about = TestAlerts::Records()[0];
  EXPECT_EQ(about.title, "");
  // rfind from position 0 matches only at the start, so the text after the first line is left
  // open.
  EXPECT_EQ(about.text.rfind("PlennaDiary ver. 1.01\n", 0), 0u);
  EXPECT_EQ(about.buttons, std::vector<std::string>{"OK"});
}

TEST_F(DiaryTest, AMissingHelpFileIsNamedWithTheRealHomeFolder)
{
  Start();
  struct Case {
    const char* item;
    const char* file;
  };
  for (const Case& c : {Case{"Help", "PlennaHelp"}, Case{"HelpJ", "PlennaHelpJ"}}) {
    // Clearing here lets each round count its own alert alone.
    TestAlerts::Clear();
    ChooseMenu(Week(), {"File", c.item});
    ASSERT_EQ(TestAlerts::Records().size(), 1u) << c.file;
    EXPECT_EQ(TestAlerts::Records()[0].title, "HELP");
    EXPECT_EQ(TestAlerts::Records()[0].text,
              std::string("place ") + c.file + " in " + fHome.string() + "/ directory\n");
  }
}

TEST_F(DiaryTest, AHelpFileWithoutAViewerSaysSo)
{
  std::ofstream(fHome / "PlennaHelp") << "Help\n";
  // The value is copied because setenv may invalidate the pointer getenv returned. The folder PATH
  // then names is never created here, so no viewer can be found through it.
  const std::string savedPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  ::setenv("PATH", (fHome / "no-programs").c_str(), 1);
  Start();
  ChooseMenu(Week(), {"File", "Help"});
  ::setenv("PATH", savedPath.c_str(), 1);
  // PATH is restored before this line because a failed ASSERT leaves the test at once and would
  // pass the changed PATH on to later tests.
  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  EXPECT_EQ(TestAlerts::Records()[0].title, "HELP");
  EXPECT_EQ(TestAlerts::Records()[0].text,
            (fHome / "PlennaHelp").string() +
                " cannot be shown: no viewer (xdg-open) was found.\n");
}

TEST_F(DiaryTest, AHelpFileInTheHomeFolderComesFirst)
{
  // No such file is in the home folder yet, so a path found now must lie elsewhere; an empty
  // result passes as well.
  EXPECT_EQ(PnApp::FindHelpFile("PlennaHelpJ").find(fHome.string()), std::string::npos);
  std::ofstream(fHome / "PlennaHelpJ") << "ヘルプ\n";
  EXPECT_EQ(PnApp::FindHelpFile("PlennaHelpJ"), (fHome / "PlennaHelpJ").string());
}

} // namespace
