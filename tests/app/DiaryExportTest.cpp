// "Export Year as HTML..." in the week window's File menu.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

#include <TestAlerts.h>

#include "calendar/TodayClock.h"
#include "storage/YearStorage.h"
#include "tests/app/DiaryFixture.h"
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
  ChooseMenu(Week(), {0, 5}); // File, "Export Year as HTML..."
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
  ChooseMenu(Week(), {0, 5});
  const std::filesystem::path second = fHome / "2027.pn-2.html";
  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  EXPECT_EQ(TestAlerts::Records()[0].text, "The year was exported to \"" + second.string() + "\".");
  EXPECT_TRUE(std::filesystem::exists(page));
  EXPECT_TRUE(std::filesystem::exists(second));

  // The changes are still unsaved, for the save question of a step or of Quit.
  EXPECT_TRUE(Week()->Storage().yearModified);
}

} // namespace
