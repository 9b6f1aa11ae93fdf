// The recovery record through the diary: taken while something is unsaved, removed by
// a save and by "No", offered back at the next start, and a damaged one reported.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <Font.h>
#include <InterfaceDefs.h>
#include <TestAlerts.h>
#include <TestApp.h>
#include <TestInput.h>

#include "DiaryFixture.h"
#include "app/PnApp.h"
#include "storage/RecoveryFile.h"
#include "text/PnTextView.h"
#include "window/PnView.h"
#include "window/PnWindow.h"
#include "window/WindowGlobals.h"
#include "window/YearViews.h"

namespace {

namespace fs = std::filesystem;

class DiaryRecoveryTest : public DiaryTest {
protected:
  fs::path Record() const { return DataFolder() / RecoveryFile::kName; }

  // Until the pulse has seen the typing rest and taken its record (the schedule's own
  // test holds it to two seconds; a slow machine only waits longer here).
  void LetTheRecordBeTaken()
  {
    for (int i = 0; i < 100 && Week()->RecoveryPending(); i++)
      TestApp::PumpFor(100000);
    EXPECT_FALSE(Week()->RecoveryPending());
    Week()->FlushRecovery();
  }

  // Types text into Christmas Eve and quits, saving it.
  void SaveAndQuit(const char* text)
  {
    Start();
    ClickPane(4);
    Type(text);
    TestAlerts::AnswerNextWith({"Yes"});
    PressCommand('q');
    Stop();
    TestAlerts::Clear();
  }

  // Types into Christmas Eve, makes "tree" red, and lets the record be taken; then the
  // diary goes away as a killed one does, without a save or a question.
  void TypeAndCrash()
  {
    Start();
    ClickPane(4);
    Type("Bought a tree.");
    Pane(4)->Select(7, 11);
    ChooseMenu(Week(), {"Font", "Color", "Red"});
    LetTheRecordBeTaken();
    ASSERT_TRUE(fs::exists(Record()));
    Stop();
    TestAlerts::Clear();
  }
};

TEST_F(DiaryRecoveryTest, UnsavedTypingIsRecordedAndASaveRemovesTheRecord)
{
  Start();
  ClickPane(4);
  Type("Bought a tree.");
  LetTheRecordBeTaken();
  RecoveryRecord record;
  std::string reason;
  ASSERT_EQ(RecoveryFile::Read(DataFolder().c_str(), &record, &reason), B_OK) << reason;
  EXPECT_EQ(record.fileName, "2026.pn");
  EXPECT_EQ(record.month, 12);
  EXPECT_EQ(record.day, 24);
  // What a save would write: the pane's text in its day of the year text.
  EXPECT_NE(record.text.find("**Dec 24 Thu**\nBought a tree.\n**Dec 25 Fri**"), std::string::npos);
  EXPECT_FALSE(fs::exists(DataFolder() / "2026.pn"));

  TestAlerts::AnswerNextWith({"Yes"}); // "Yes"
  PressCommand('q');
  EXPECT_NE(YearFile("2026.pn").find("Bought a tree."), std::string::npos);
  EXPECT_FALSE(fs::exists(Record()));
}

TEST_F(DiaryRecoveryTest, TextTypedInASingleDayWindowIsRecordedInItsDay)
{
  Start();
  ClickPane(5);
  PressCommand('e'); // Expand
  PnWindow* single = Week()->dayWindows[5];
  ASSERT_NE(single, nullptr);
  TestInput::Type(single, "Christmas.");
  LetTheRecordBeTaken();
  RecoveryRecord record;
  std::string reason;
  ASSERT_EQ(RecoveryFile::Read(DataFolder().c_str(), &record, &reason), B_OK) << reason;
  EXPECT_NE(record.text.find("**Dec 25 Fri**\nChristmas.\n**Dec 26 Sat**"), std::string::npos);
  EXPECT_TRUE(single->views[5]->textView->modified); // the window keeps its day meanwhile
}

TEST_F(DiaryRecoveryTest, RevertToSavedRemovesTheRecord)
{
  Start();
  ClickPane(2);
  Type("Dropped.");
  LetTheRecordBeTaken();
  ASSERT_TRUE(fs::exists(Record()));
  // It asks first: "Cancel" (and Escape) keep the text and the record.
  TestAlerts::AnswerNextWithKey(B_ESCAPE);
  ChooseMenu(Week(), {"File", "Revert to Saved"});
  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  EXPECT_EQ(TestAlerts::Records()[0].text,
            "Revert to the saved diary file 2026.pn and lose the changes?");
  EXPECT_EQ(TestAlerts::Records()[0].buttons, (std::vector<std::string>{"Revert", "Cancel"}));
  EXPECT_NE(TextOf(Pane(2)).find("Dropped."), std::string::npos);
  EXPECT_TRUE(fs::exists(Record()));
  TestAlerts::AnswerNextWith({"Revert"});
  ChooseMenu(Week(), {"File", "Revert to Saved"});
  EXPECT_EQ(TextOf(Pane(2)), "\n");
  EXPECT_FALSE(fs::exists(Record()));
  EXPECT_EQ(TestAlerts::CountUnexpected(), 0);
}

TEST_F(DiaryRecoveryTest, TheSaveQuestionIsPrecededByARecordAndNoRemovesIt)
{
  Start();
  ClickPane(1);
  Type("Not for keeping.");
  // No pulse came yet: the question itself takes the record first, as the session may
  // end while it waits.
  bool recorded = false;
  TestAlerts::WhileNextIsOpen([&] {
    RecoveryRecord record;
    std::string reason;
    recorded = RecoveryFile::Read(DataFolder().c_str(), &record, &reason) == B_OK &&
               record.text.find("Not for keeping.") != std::string::npos;
  });
  TestAlerts::AnswerNext({0}); // "No"
  PressCommand('q');
  EXPECT_TRUE(recorded);
  EXPECT_FALSE(fs::exists(Record()));
  EXPECT_FALSE(fs::exists(DataFolder() / "2026.pn"));
}

TEST_F(DiaryRecoveryTest, AnEditUndoneBackToTheSavedTextLeavesNoRecordAndNoQuestion)
{
  SaveAndQuit("Kept.");
  const std::string saved = YearFile("2026.pn");
  ASSERT_NE(saved.find("Kept."), std::string::npos);
  Start();
  ClickPane(4);
  Type(" Not kept.");
  LetTheRecordBeTaken();
  ASSERT_TRUE(fs::exists(Record()));
  PressCommand('z');
  PressCommand('q');
  TestApp::PumpUntilIdle();
  EXPECT_EQ(TestAlerts::Records().size(), 0u);
  EXPECT_EQ(mainWindow, nullptr);
  EXPECT_EQ(YearFile("2026.pn"), saved);
  EXPECT_FALSE(fs::exists(Record()));
}

TEST_F(DiaryRecoveryTest, RestoreBringsTheTextAndItsStylesBackAsUnsavedChanges)
{
  TypeAndCrash();
  TestAlerts::AnswerNextWith({"Restore"}); // "Restore"
  Start();
  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  const AlertRecord& question = TestAlerts::Records()[0];
  EXPECT_EQ(question.text.rfind("PlennaDiary was not closed properly. Restore the changes of ", 0),
            0u);
  EXPECT_EQ(question.buttons, (std::vector<std::string>{"Discard", "Later", "Restore"}));
  // What the application set up while the question was open is there as on any start.
  EXPECT_NE(app->findWindow, nullptr);
  EXPECT_EQ(TextOf(Pane(4)), "Bought a tree.\n");
  BFont font;
  rgb_color color;
  Pane(4)->GetFontAndColor(8, &font, &color);
  EXPECT_EQ(color.red, 255);
  EXPECT_EQ(color.green, 0);
  Pane(4)->GetFontAndColor(2, &font, &color);
  EXPECT_EQ(color.red, 0);
  // Unsaved: Quit asks, and "Yes" writes the year and removes the record.
  TestAlerts::AnswerNextWith({"Yes"});
  PressCommand('q');
  EXPECT_EQ(TestAlerts::Records().size(), 2u);
  EXPECT_NE(YearFile("2026.pn").find("**Dec 24 Thu**\nBought a tree."), std::string::npos);
  EXPECT_FALSE(fs::exists(Record()));
}

// Another program rewrote the year file while the diary was down, with an older time (as
// a synchronising tool keeps the sender's), so the record is still offered: its changes
// do not go over that version without the outside-change question.
TEST_F(DiaryRecoveryTest, ARestoredRecordWhoseYearFileChangedSinceAsksAboutTheOtherVersion)
{
  const struct {
    const char* what;
    bool changed;
    std::vector<std::string> answers; // after "Restore"
    const char* pane;                 // Christmas Eve afterwards
    bool copyOfTheirs;                // "2026.pn.outside-..." holds the other version
    bool unsaved;
  } cases[] = {
      {"unchanged: nothing asked", false, {}, "Wrapped. Bought a tree.\n", false, true},
      {"Keep Mine", true, {"Keep Mine", "OK"}, "Wrapped. Bought a tree.\n", true, false},
      {"Load Theirs, Discard Changes",
       true,
       {"Load Theirs", "Discard Changes"},
       "Wrapped!\n",
       false,
       false},
  };
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!first) {
      TearDown(); // each answer in a fresh home
      SetUp();
    }
    first = false;
    SaveAndQuit("Wrapped.");
    Start();
    ClickPane(4);
    Pane(4)->Select(8, 8);
    Type(" Bought a tree.");
    LetTheRecordBeTaken();
    Stop();
    TestAlerts::Clear();
    const fs::path year = DataFolder() / "2026.pn";
    if (c.changed) {
      std::string text = YearFile("2026.pn");
      text.replace(text.find("Wrapped."), 8, "Wrapped!");
      std::ofstream(year, std::ios::binary | std::ios::trunc) << text;
      fs::last_write_time(year, fs::last_write_time(year) - std::chrono::hours(1));
    }
    std::vector<std::string> answers = {"Restore"};
    answers.insert(answers.end(), c.answers.begin(), c.answers.end());
    TestAlerts::AnswerNextWith(answers);
    Start();
    TestApp::PumpUntilIdle();
    ASSERT_EQ(TestAlerts::Records().size(), answers.size());
    // The record's time to the second: two records of one minute are told apart.
    EXPECT_TRUE(std::regex_search(TestAlerts::Records()[0].text,
                                  std::regex(" of \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\?$")))
        << TestAlerts::Records()[0].text;
    if (c.changed) {
      EXPECT_EQ(TestAlerts::Records()[1].text,
                "The diary file 2026.pn was changed by another program.");
    }
    EXPECT_EQ(TestAlerts::CountUnexpected(), 0);
    EXPECT_EQ(TextOf(Pane(4)), c.pane);
    std::vector<fs::path> copies;
    for (const fs::directory_entry& entry : fs::directory_iterator(DataFolder())) {
      if (entry.path().filename().string().rfind("2026.pn.outside-", 0) == 0)
        copies.push_back(entry.path());
    }
    ASSERT_EQ(copies.size(), c.copyOfTheirs ? 1u : 0u);
    if (c.copyOfTheirs) {
      std::ifstream copy(copies[0], std::ios::binary);
      const std::string theirs((std::istreambuf_iterator<char>(copy)),
                               std::istreambuf_iterator<char>());
      EXPECT_NE(theirs.find("Wrapped!\n"), std::string::npos);
    }
    EXPECT_EQ(fs::exists(Record()), c.unsaved);
    if (c.unsaved)
      TestAlerts::AnswerNextWith({"Yes"});
    PressCommand('q');
    EXPECT_NE(YearFile("2026.pn").find(std::string("**Dec 24 Thu**\n") + c.pane),
              std::string::npos);
    EXPECT_FALSE(fs::exists(Record()));
  }
}

TEST_F(DiaryRecoveryTest, DiscardStartsCleanAndRemovesTheRecord)
{
  TypeAndCrash();
  TestAlerts::AnswerNext({0}); // "Discard"
  Start();
  EXPECT_EQ(TestAlerts::Records().size(), 1u);
  EXPECT_EQ(TextOf(Pane(4)), "\n"); // the day as a fresh year has it
  EXPECT_FALSE(fs::exists(Record()));
  EXPECT_EQ(TestAlerts::CountUnexpected(), 0);
}

// "Later" (Escape) keeps the record aside: this run's typing and its save or "No" leave
// it alone, and every start offers each kept record, the newest first, until one is
// restored or discarded.
TEST_F(DiaryRecoveryTest, LaterKeepsTheRecordAsideAndEveryKeptRecordIsOfferedNewestFirst)
{
  TypeAndCrash();
  TestAlerts::AnswerNextWithKey(B_ESCAPE);
  Start();
  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  EXPECT_EQ(TextOf(Pane(4)), "\n");
  EXPECT_FALSE(fs::exists(Record()));
  const std::vector<std::string> kept = RecoveryFile::KeptNames(DataFolder().c_str());
  ASSERT_EQ(kept.size(), 1u);
  // Typed meanwhile, recorded, crashed again: a second record beside the kept one.
  ClickPane(2);
  Type("Second try.");
  LetTheRecordBeTaken();
  EXPECT_TRUE(fs::exists(Record()));
  EXPECT_EQ(RecoveryFile::KeptNames(DataFolder().c_str()), kept);
  Stop();
  {
    // Written a second later than the first, as a record a second later would be.
    RecoveryRecord newer;
    std::string reason;
    ASSERT_EQ(RecoveryFile::Read(DataFolder().c_str(), &newer, &reason), B_OK) << reason;
    RecoveryRecord older;
    ASSERT_EQ(RecoveryFile::ReadNamed(DataFolder().c_str(), kept[0].c_str(), &older, &reason),
              B_OK);
    newer.takenAt = older.takenAt + 1;
    ASSERT_EQ(RecoveryFile::Write(DataFolder().c_str(), newer), B_OK);
  }

  // Both are offered, the newest first; "Later" for it, "Discard" for the kept one.
  TestAlerts::Clear();
  TestAlerts::AnswerNextWith({"Later", "Discard"});
  Start();
  ASSERT_EQ(TestAlerts::Records().size(), 2u);
  EXPECT_EQ(TestAlerts::CountUnexpected(), 0);
  std::vector<std::string> nowKept = RecoveryFile::KeptNames(DataFolder().c_str());
  ASSERT_EQ(nowKept.size(), 1u);
  EXPECT_NE(nowKept[0], kept[0]);
  // A save of this run removes its own record only.
  ClickPane(6);
  Type("Saved.");
  TestAlerts::AnswerNextWith({"Yes"});
  PressCommand('q');
  Stop();
  EXPECT_FALSE(fs::exists(Record()));
  EXPECT_EQ(RecoveryFile::KeptNames(DataFolder().c_str()), nowKept);

  // Restored at last: its text is back, and it is the live record from then on. It was
  // made before "Saved." was: the question about the file's other version comes too,
  // and "Cancel" puts it off to the next save.
  TestAlerts::Clear();
  fs::last_write_time(DataFolder() / nowKept[0], fs::file_time_type::clock::now());
  TestAlerts::AnswerNextWith({"Restore", "Cancel"});
  Start();
  TestApp::PumpUntilIdle();
  ASSERT_EQ(TestAlerts::Records().size(), 2u);
  EXPECT_EQ(TestAlerts::Records()[1].text,
            "The diary file 2026.pn was changed by another program.");
  EXPECT_EQ(TextOf(Pane(2)), "Second try.\n");
  EXPECT_TRUE(RecoveryFile::KeptNames(DataFolder().c_str()).empty());
  EXPECT_TRUE(fs::exists(Record()));
}

TEST_F(DiaryRecoveryTest, ARecordOlderThanItsYearFileIsNotOffered)
{
  TypeAndCrash();
  // The year was saved by another copy of the diary after the record was taken.
  std::ofstream(DataFolder() / "2026.pn") << "**Dec 24 Thu**\nSaved elsewhere.\n";
  fs::last_write_time(DataFolder() / "2026.pn",
                      fs::file_time_type::clock::now() + std::chrono::hours(1));
  Start();
  EXPECT_TRUE(TestAlerts::Records().empty());
}

TEST_F(DiaryRecoveryTest, ADamagedRecordIsReportedKeptAsideAndTheDiaryStartsClean)
{
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cut short", "PlennaDiary recovery 1\nfile 2026.pn\nyear 20"},
      {"wrong year", "PlennaDiary recovery 1\nfile 2025.pn\nyear 2026\nshown 2026-12-24\n"
                     "taken 1\ntext 0\nstyles 0\n\n"},
      {"bad runs", "PlennaDiary recovery 1\nfile 2026.pn\nyear 2026\nshown 2026-12-24\n"
                   "taken 1\ntext 2\nstyles 4\n\nabRUNS"},
  };
  for (const auto& damage : cases) {
    SCOPED_TRACE(damage.name);
    fs::create_directories(DataFolder());
    std::ofstream(Record(), std::ios::binary) << damage.bytes;
    TestAlerts::Clear();
    Start();
    ASSERT_EQ(TestAlerts::Records().size(), 1u);
    EXPECT_NE(TestAlerts::Records()[0].text.find("is damaged"), std::string::npos);
    EXPECT_EQ(TestAlerts::CountUnexpected(), 1); // a report: its one button
    EXPECT_FALSE(fs::exists(Record()));
    EXPECT_TRUE(fs::exists(DataFolder() / "Pn-Recovery.damaged"));
    EXPECT_EQ(TextOf(Pane(4)), "\n"); // the day as a fresh year has it
    EXPECT_FALSE(Week()->Storage().yearModified);
    Stop();
    fs::remove(DataFolder() / "Pn-Recovery.damaged");
  }
}

} // namespace
