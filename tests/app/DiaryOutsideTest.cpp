// Another program changes the loaded year file while the diary runs: a text editor
// saving in place or by renaming over it, a synchronising tool, a file removed. With
// nothing unsaved the diary reloads; with changes of its own it asks, and neither
// version is ever lost.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <InterfaceDefs.h>
#include <TestAlerts.h>
#include <TestApp.h>
#include <TestInput.h>

#include "DiaryFixture.h"
#include "storage/RecoveryFile.h"
#include "storage/YearSkeleton.h"
#include "storage/YearStorage.h"
#include "text/PnTextView.h"
#include "window/PnWindow.h"
#include "window/WindowGlobals.h"
#include "window/YearFileWatch.h"

namespace {

namespace fs = std::filesystem;

const char kChanged[] = "The diary file 2026.pn was changed by another program.";

class DiaryOutsideTest : public DiaryTest {
protected:
  void SetUp() override
  {
    DiaryTest::SetUp();
    // The week of 20 to 26 December as another program left it: Thursday has a line.
    std::string year = YearSkeleton(2026, false);
    const std::string thursday = "**Dec 24 Thu**\n";
    year.insert(year.find(thursday) + thursday.size(), "Wrapped presents");
    fs::create_directories(DataFolder());
    WriteFile(year);
  }
  void TearDown() override
  {
    YearFileWatch::SetEnabled(true);
    DiaryTest::TearDown();
  }

  std::string FilePath() const { return (DataFolder() / "2026.pn").string(); }
  void WriteFile(const std::string& text) const { std::ofstream(FilePath()) << text; }
  // Another process edits the file as `sed -i` does: a new file renamed over it.
  void Sed(const std::string& script) const
  {
    const std::string command = "sed -i '" + script + "' '" + FilePath() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  // Pumps until the condition holds (the watcher thread's messages take their time).
  static bool Eventually(const std::function<bool()>& condition)
  {
    for (int i = 0; i < 200; i++) {
      if (condition())
        return true;
      TestApp::PumpFor(20000);
    }
    return condition();
  }

  std::vector<std::string> OutsideCopies() const
  {
    std::vector<std::string> copies;
    for (const auto& entry : fs::directory_iterator(DataFolder())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("2026.pn.outside-", 0) == 0)
        copies.push_back(name);
    }
    return copies;
  }

  std::string Copy(const std::string& name) const
  {
    std::ifstream in(DataFolder() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::vector<std::string> AlertTexts() const
  {
    std::vector<std::string> texts;
    for (const AlertRecord& record : TestAlerts::Records())
      texts.push_back(record.text);
    return texts;
  }

  // Types into Thursday's pane: the diary has changes of its own.
  void WriteMine()
  {
    ClickPane(4);
    TestInput::PressKey(Week(), B_END);
    Type(" for everyone");
  }
};

TEST_F(DiaryOutsideTest, ARewriteWhileNothingIsUnsavedReloadsKeepingTheWeekAndTheCaret)
{
  Start();
  ClickPane(4);
  for (int i = 0; i < 7; i++)
    TestInput::PressKey(Week(), B_RIGHT_ARROW);
  Sed("s/Wrapped presents/Wrapped the presents/");
  ASSERT_TRUE(Eventually([&] { return TextOf(Pane(4)) == "Wrapped the presents\n"; }));
  int32 start = -1;
  int32 end = -1;
  Pane(4)->GetSelection(&start, &end);
  EXPECT_EQ(start, 7);
  EXPECT_EQ(end, 7);
  EXPECT_EQ(Week()->CurrentFocus(), Pane(4));

  // Where the caret's offset falls inside a character now, it goes to its start.
  Sed("s/Wrapped the presents/Wrapp\xe2\x82\xac"
      "d/");
  ASSERT_TRUE(Eventually([&] {
    return TextOf(Pane(4)) == "Wrapp\xe2\x82\xac"
                              "d\n";
  })) << TextOf(Pane(4));
  Pane(4)->GetSelection(&start, &end);
  EXPECT_EQ(start, 5);
  EXPECT_EQ(end, 5);
  EXPECT_TRUE(TestAlerts::Records().empty());
  EXPECT_TRUE(OutsideCopies().empty());
}

TEST_F(DiaryOutsideTest, ARenameOverTheFileAndARemovalAreSeen)
{
  Start();
  // An editor's save: a new file renamed over the year file.
  std::string year = YearSkeleton(2026, false);
  year.insert(year.find("**Dec 21 Mon**\n") + 15, "From the laptop");
  const std::string other = (DataFolder() / ".2026.pn.swp").string();
  std::ofstream(other) << year;
  ASSERT_EQ(std::rename(other.c_str(), FilePath().c_str()), 0);
  ASSERT_TRUE(Eventually([&] { return TextOf(Pane(1)) == "From the laptop\n"; }));
  EXPECT_EQ(TextOf(Pane(4)), "\n");

  // Removed while the diary has changes: it asks, and Keep Mine writes the file anew.
  WriteMine();
  TestAlerts::AnswerNextWith({"Keep Mine", "OK"});
  fs::remove(FilePath());
  ASSERT_TRUE(Eventually([&] { return !TestAlerts::Records().empty(); }));
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{kChanged});
  EXPECT_NE(YearFile("2026.pn").find("**Dec 24 Thu**\n for everyone\n"), std::string::npos);
  EXPECT_TRUE(OutsideCopies().empty()); // there was nothing to keep
}

TEST_F(DiaryOutsideTest, AChangeWhileAPaneIsChangedIsMergedByDayAndANoteNamesTheDays)
{
  Start();
  WriteMine(); // Thursday, here
  // There: Thursday too, and Monday.
  TestAlerts::AnswerNextWith({"OK"});
  Sed("s/Wrapped presents/Wrapped all presents/; s/^\\*\\*Dec 21 Mon\\*\\*$/&\\nFrom the laptop/");
  ASSERT_TRUE(Eventually([&] { return !TestAlerts::Records().empty(); }));
  TestApp::PumpFor(300000);
  // A note, not a question: nothing else is asked.
  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  const std::string note = TestAlerts::Records()[0].text;
  EXPECT_EQ(TestAlerts::Records()[0].buttons, std::vector<std::string>{"OK"});
  EXPECT_NE(note.find("Taken from the other version: Dec 21 Mon."), std::string::npos) << note;
  EXPECT_NE(note.find("Both texts kept, with a marked line between them: Dec 24 Thu."),
            std::string::npos)
      << note;
  EXPECT_EQ(TextOf(Pane(1)), "From the laptop\n\n");
  const std::string thursday = TextOf(Pane(4));
  EXPECT_EQ(thursday.rfind("Wrapped presents for everyone\n=== The other version: 2026.pn, ", 0),
            0u)
      << thursday;
  EXPECT_NE(thursday.find(" ===\nWrapped all presents\n"), std::string::npos) << thursday;
  EXPECT_TRUE(OutsideCopies().empty());
  // The merge is unsaved; the save asks no more about the other version.
  TestAlerts::AnswerNextWith({"Yes"});
  PressCommand('q');
  EXPECT_NE(YearFile("2026.pn").find("From the laptop"), std::string::npos);
  EXPECT_NE(YearFile("2026.pn").find("Wrapped presents for everyone\n=== The other version"),
            std::string::npos);
  EXPECT_EQ(TestAlerts::CountUnexpected(), 0);
}

// Where no base is known (a year restored from a recovery record), the user is asked.
TEST_F(DiaryOutsideTest, WithoutABaseAChangeWhileAPaneIsChangedAsksAndEachAnswerKeepsWhatItPromises)
{
  const struct {
    const char* what;
    std::vector<std::string> answers;
    const char* pane;  // Thursday's pane afterwards
    const char* file;  // Thursday in the year file afterwards
    bool copyOfTheirs; // "<name>.outside-..." holds their version
    size_t alerts;
  } cases[] = {
      {"Keep Mine",
       {"Keep Mine", "OK"},
       "Wrapped presents for everyone\n",
       "Wrapped presents for everyone\n",
       true,
       2},
      {"Load Theirs, Discard Changes",
       {"Load Theirs", "Discard Changes"},
       "Wrapped all presents\n",
       "Wrapped all presents\n",
       false,
       2},
      {"Load Theirs, Cancel",
       {"Load Theirs", "Cancel"},
       "Wrapped presents for everyone\n",
       "Wrapped all presents\n",
       false,
       2},
      // Put off: nothing is written, nothing dropped; the next save asks again.
      {"Escape", {}, "Wrapped presents for everyone\n", "Wrapped all presents\n", false, 1},
  };
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!first) {
      TearDown(); // each answer in a fresh home
      SetUp();
    }
    first = false;
    Start();
    Week()->Storage().ForgetBase();
    WriteMine();
    if (c.answers.empty())
      TestAlerts::AnswerNextWithKey(B_ESCAPE);
    TestAlerts::AnswerNextWith(c.answers);
    Sed("s/Wrapped presents/Wrapped all presents/");
    ASSERT_TRUE(Eventually([&] { return TestAlerts::Records().size() >= c.alerts; }));
    // Nothing more is asked: the diary's own save is not another program's change.
    TestApp::PumpFor(300000);
    ASSERT_GE(TestAlerts::Records().size(), 1u);
    EXPECT_EQ(TestAlerts::Records().size(), c.alerts);
    EXPECT_EQ(TestAlerts::Records()[0].text, kChanged);
    EXPECT_EQ(TestAlerts::Records()[0].buttons,
              (std::vector<std::string>{"Load Theirs", "Cancel", "Keep Mine"}));
    EXPECT_EQ(TestAlerts::CountUnexpected(), 0);
    EXPECT_EQ(TextOf(Pane(4)), c.pane);
    EXPECT_NE(YearFile("2026.pn").find(std::string("**Dec 24 Thu**\n") + c.file),
              std::string::npos);
    const std::vector<std::string> copies = OutsideCopies();
    ASSERT_EQ(copies.size(), c.copyOfTheirs ? 1u : 0u);
    if (c.copyOfTheirs) {
      EXPECT_NE(Copy(copies[0]).find("**Dec 24 Thu**\nWrapped all presents\n"), std::string::npos);
      EXPECT_EQ(fs::status(DataFolder() / copies[0]).permissions() & fs::perms::all,
                fs::perms::owner_read | fs::perms::owner_write);
      EXPECT_NE(TestAlerts::Records()[1].text.find(copies[0]), std::string::npos);
    }
  }
}

TEST_F(DiaryOutsideTest, WithoutTheMonitorTheSaveItselfSeesTheChangeAndKeepsBoth)
{
  YearFileWatch::SetEnabled(false);
  Start();
  WriteMine();
  Sed("s/Wrapped presents/Wrapped all presents/");
  TestApp::PumpFor(200000);
  EXPECT_TRUE(TestAlerts::Records().empty());

  // Quit, "Yes", "Keep Mine", and the alert naming the copy.
  TestAlerts::AnswerNextWith({"Yes", "Keep Mine", "OK"});
  PressCommand('q');
  EXPECT_EQ(mainWindow, nullptr);
  ASSERT_EQ(TestAlerts::Records().size(), 3u);
  EXPECT_EQ(TestAlerts::Records()[1].text, kChanged);
  EXPECT_NE(YearFile("2026.pn").find("**Dec 24 Thu**\nWrapped presents for everyone\n"),
            std::string::npos);
  const std::vector<std::string> copies = OutsideCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_NE(Copy(copies[0]).find("**Dec 24 Thu**\nWrapped all presents\n"), std::string::npos);
}

TEST_F(DiaryOutsideTest, AYearFileThatIsALinkIsWatchedWhereItPoints)
{
  // The diary folder links the year into a synchronised folder.
  const fs::path synced = fHome / "Sync" / "2026.pn";
  fs::create_directories(synced.parent_path());
  fs::rename(FilePath(), synced);
  fs::create_symlink(synced, FilePath());
  Start();
  ASSERT_EQ(TextOf(Pane(4)), "Wrapped presents\n");
  const std::string command =
      "sed -i 's/Wrapped presents/Wrapped on the laptop/' '" + synced.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_TRUE(Eventually([&] { return TextOf(Pane(4)) == "Wrapped on the laptop\n"; }));
  EXPECT_TRUE(TestAlerts::Records().empty());
  EXPECT_TRUE(fs::is_symlink(FilePath()));
}

TEST_F(DiaryOutsideTest, ConflictCopiesAreMergedByDayAndKeptAside)
{
  Start();
  // Syncthing's copy holds another Monday; a copy with no day of the year is left alone.
  std::string copy = YearSkeleton(2026, false);
  copy.insert(copy.find("**Dec 24 Thu**\n") + 15, "Wrapped presents");
  copy.insert(copy.find("**Dec 21 Mon**\n") + 15, "Monday on the laptop");
  // As the sync tools write them: a temporary file renamed to the copy's name.
  const auto arrive = [&](const std::string& name, const std::string& text) {
    std::ofstream(DataFolder() / ".arriving") << text;
    fs::rename(DataFolder() / ".arriving", DataFolder() / name);
  };
  const std::string notAYear = "2026 (conflicted copy 2026-12-24 101010).pn";
  arrive(notAYear, "their conflict\n");
  const std::string syncthing = "2026.sync-conflict-20261224-101010-ABCDEFG.pn";
  arrive(syncthing, copy);
  ASSERT_TRUE(Eventually([&] { return TextOf(Pane(1)) == "Monday on the laptop\n"; }))
      << TextOf(Pane(1));
  ASSERT_TRUE(Eventually([&] { return TestAlerts::Records().size() >= 1; }));
  TestApp::PumpFor(300000);
  EXPECT_EQ(TextOf(Pane(4)), "Wrapped presents\n");
  std::string notes;
  for (const std::string& text : AlertTexts())
    notes += text + "\n";
  EXPECT_NE(notes.find("The conflict copy " + syncthing +
                       " of 2026.pn was merged by day. Taken "
                       "from the copy: Dec 21 Mon. It is kept as kept-copies/" +
                       syncthing),
            std::string::npos)
      << notes;
  EXPECT_NE(notes.find(notAYear), std::string::npos) << notes;
  // Nothing was unsaved: the merge is on disk, the copy kept aside, never deleted.
  EXPECT_NE(YearFile("2026.pn").find("Monday on the laptop"), std::string::npos);
  EXPECT_FALSE(fs::exists(DataFolder() / syncthing));
  EXPECT_EQ(Copy("kept-copies/" + syncthing), copy);
  EXPECT_EQ(Copy(notAYear), "their conflict\n");
  PressCommand('q');
}

} // namespace
