// "Export Year as HTML..." in the week window's File menu.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

#include <TestAlerts.h>
#include <TestInput.h>

#include "calendar/TodayClock.h"
#include "storage/YearStorage.h"
#include "tests/app/DiaryFixture.h"
#include "text/PnTextView.h"
#include "window/PnView.h"
#include "window/PnWindow.h"

namespace {

std::string ContentOf(const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(DiaryTest, ExportYearAsHtmlWritesTheShownYearBesideAnyOlderPageAndSaysWhere)
{
  FixTodayClock(2027, 3, 10);
  Start();
  ClickPane(3);
  Type("Typed <today> & not saved yet.");
  TestAlerts::Clear();
  TestAlerts::AnswerNext({0});
  ChooseMenu(Week(), {"File", "Export Year as HTML..."});
  const std::filesystem::path page = fHome / "2027.pn.html";
  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  EXPECT_EQ(TestAlerts::Records()[0].text, "The year was exported to \"" + page.string() + "\".");
  // The page holds the week's unsaved text, escaped; the year file is not written.
  EXPECT_NE(ContentOf(page).find("Typed &lt;today&gt; &amp; not saved yet."), std::string::npos);
  EXPECT_NE(ContentOf(page).find("<h2>Mar 10 Wed</h2>"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(DataFolder() / "2027.pn"));
  struct stat st;
  ASSERT_EQ(::stat(page.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A second export keeps the first page and takes the next number.
  TestAlerts::Clear();
  TestAlerts::AnswerNext({0});
  ChooseMenu(Week(), {"File", "Export Year as HTML..."});
  const std::filesystem::path second = fHome / "2027.pn-2.html";
  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  EXPECT_EQ(TestAlerts::Records()[0].text, "The year was exported to \"" + second.string() + "\".");
  EXPECT_TRUE(std::filesystem::exists(page));
  EXPECT_TRUE(std::filesystem::exists(second));

  // The week stays as it was: its changes are still unsaved in their pane, for the
  // save question of a step or of Quit.
  EXPECT_TRUE(Pane(3)->modified);
  EXPECT_FALSE(Week()->Storage().yearModified);
}

TEST_F(DiaryTest, ExportYearTakesAnOpenSingleDayWindowsTextAndLeavesItOpen)
{
  FixTodayClock(2027, 3, 10);
  Start();
  ClickPane(4);
  PressCommand('e'); // Thursday in a window of its own
  PnWindow* thursday = Week()->dayWindows[4];
  ASSERT_NE(thursday, nullptr);
  TestInput::Type(thursday, "Written in the day's own window.");
  TestAlerts::Clear();
  TestAlerts::AnswerNext({0});
  ChooseMenu(Week(), {"File", "Export Year as HTML..."});
  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  EXPECT_NE(ContentOf(fHome / "2027.pn.html").find("Written in the day&#39;s own window."),
            std::string::npos)
      << ContentOf(fHome / "2027.pn.html");
  EXPECT_EQ(Week()->dayWindows[4], thursday);
  EXPECT_TRUE(thursday->views[4]->textView->modified);
}

} // namespace
