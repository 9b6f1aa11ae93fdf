// "Mark Written Days": the calendars underline the loaded year's days that hold
// writing, found when the week goes back; the setting has a small file of its own.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

#include <MenuBar.h>
#include <MenuItem.h>
#include <TestAlerts.h>

#include "DiaryFixture.h"
#include "calpanel/PnCalView.h"
#include "storage/WrittenDays.h"
#include "window/PnWindow.h"

namespace {

namespace fs = std::filesystem;

class DiaryWrittenDaysTest : public DiaryTest {
protected:
  fs::path MarkFile() const { return fHome / ".config" / "Pn-Marks"; }
  BMenuItem* MarkItem() { return MenuBar(Week())->FindItem("Mark Written Days"); }
  void ToggleMark() { ChooseMenu(Week(), {"Option", "Mark Written Days"}); }
  bool Underlined(int calendar, int32 month, int32 day) const
  {
    const WrittenDays* days = Week()->calViews[calendar]->writtenDays;
    return days != nullptr && days->Has(2026, month, day);
  }
  std::string MarkFileText() const
  {
    std::ifstream in(MarkFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(DiaryWrittenDaysTest, TheMarkUnderlinesWrittenDaysOnceTheWeekGoesBackAndIsKept)
{
  Start();
  ASSERT_NE(MarkItem(), nullptr);
  EXPECT_FALSE(MarkItem()->IsMarked()); // off at first
  EXPECT_FALSE(fs::exists(MarkFile()));
  ClickPane(1);
  Type("Wrapped presents.");
  ClickPane(2);
  Type("   ");
  ToggleMark();
  EXPECT_TRUE(MarkItem()->IsMarked());
  EXPECT_EQ(MarkFileText(), "mark-written-days 1\n");
  struct stat info {};
  ASSERT_EQ(::stat(MarkFile().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(fs::file_size(fHome / ".config" / "Pn-Settings"), 144u);
  EXPECT_FALSE(Underlined(1, 12, 21)); // not written back yet

  ClickButton("nextWeekButton");
  EXPECT_TRUE(Underlined(1, 12, 21));
  EXPECT_FALSE(Underlined(1, 12, 22)); // white space only
  EXPECT_FALSE(Underlined(1, 12, 24));
  for (int calendar = 0; calendar < 3; calendar++)
    EXPECT_EQ(Week()->calViews[calendar]->writtenDays, Week()->calViews[1]->writtenDays);

  // The next start keeps the mark and finds the saved days.
  TestAlerts::AnswerNextWith({"Yes"});
  PressCommand('q');
  Stop();
  TestAlerts::Clear();
  Start();
  EXPECT_TRUE(MarkItem()->IsMarked());
  EXPECT_TRUE(Underlined(1, 12, 21));
  ToggleMark();
  EXPECT_FALSE(MarkItem()->IsMarked());
  EXPECT_EQ(MarkFileText(), "mark-written-days 0\n");
  EXPECT_EQ(Week()->calViews[1]->writtenDays, nullptr);
  EXPECT_EQ(TestAlerts::CountUnexpected(), 0);
}

TEST_F(DiaryWrittenDaysTest, AMarkThatCannotBeKeptSaysSoAndStillMarks)
{
  fs::create_directories(MarkFile()); // a folder in the file's place
  Start();
  EXPECT_FALSE(MarkItem()->IsMarked());
  ToggleMark();
  EXPECT_TRUE(MarkItem()->IsMarked());
  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  EXPECT_NE(TestAlerts::Records()[0].text.find("Could not keep \"Mark Written Days\""),
            std::string::npos);
}

} // namespace
