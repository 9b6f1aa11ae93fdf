/*
 * Drives YearViews through the path a diary text takes: SetYear chooses the file, GetFile loads it
 * into the year text, GetWeek cuts seven days out of that text into the panes, PutWeek merges
 * changed panes back, and PutFile asks and writes the file. The week calls take no date, so the
 * date globals and getLabels must be set before GetWeek and must still name the old week when
 * PutWeek runs. The fixture's Show and Step keep that order, while a recording host supplies the
 * answers and notes the alerts. Files are real ones in a temporary folder, so tests can damage
 * them first or load them again with a second YearViews.
 */
#include "window/YearViews.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Node.h>

#include "calendar/YYMMDD.h"
#include "storage/YearFile.h"
#include "storage/YearSkeleton.h"
#include "tests/platform/storage/TempFolder.h"
#include "tests/support/FakeStorageHost.h"
#include "text/PnTextView.h"
#include "window/DayPanes.h"
#include "window/StorageHost.h"

namespace {

namespace fs = std::filesystem;

// Stands in for the week window: answers the save question as told and records what
// it was asked and shown.
class RecordingHost : public FakeStorageHost {
public:
  // Saving is the default answer, so a step into another year goes through unless a test sets
  // another answer. Alerts are kept in a list for the tests to read.
  RecordingHost()
  {
    saveAnswer = SaveAnswer::kSave;
    recordAlerts = true;
  }
};

// The view is not attached to a window, so the caller's unique_ptr is its owner. The day index
// runs from 0 for Sunday to 6 for Saturday; the year text is made with 0 as well.
std::unique_ptr<PnTextView> MakeView(const char* name, int32 dayIndex)
{
  const BRect frame(0, 0, 400, 200);
  auto view = std::make_unique<PnTextView>(frame, name, BRect(2, 2, 396, 196), B_FOLLOW_ALL_SIDES,
                                           B_WILL_DRAW, dayIndex);
  // As the day panes and the year text view are: several fonts and colours.
  view->SetStylable(true);
  return view;
}

std::string TextOf(const PnTextView& view)
{
  // Copying by length keeps the whole text even if it holds a zero byte.
  return std::string(view.Text(), static_cast<size_t>(view.TextLength()));
}

bool SameColor(rgb_color a, rgb_color b)
{
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

class YearViewsTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_FALSE(fFolder.Path().empty());
    dateJp = false;
    views = std::make_unique<YearViews>(*be_plain_font);
    // This points into the object that views owns, so it is valid only as long as that object is.
    storage = &views->storage;
    ASSERT_EQ(storage->SetDataFolder(fDir.c_str()), B_OK);
    fileText = MakeView("textFile", 0);
    const char* names[7] = {"textsun", "textmon", "texttue", "textwed",
                            "textthu", "textfri", "textsat"};
    for (int i = 0; i < 7; i++) {
      fPaneViews[i] = MakeView(names[i], i);
      fPanes[i] = fPaneViews[i].get();
    }
  }
  void TearDown() override { dateJp = false; }

  // The week window's start: the year of the date, its file, the date's week.
  void Show(int32 y, int32 m, int32 d)
  {
    // GetWeek is given no date, so the globals here and the labels below have to be set before it
    // is called.
    year = y;
    month = m;
    day = d;
    // The file is loaded only at the first call or when the year changes. Within one year the text
    // view is kept, so changes not yet saved survive a move to another week.
    if (storage->fileName.empty() || storage->fileYear != y) {
      storage->SetYear(y, dateJp);
      views->GetFile(fileText.get(), fHost);
    }
    getLabels(y, m, d);
    views->GetWeek(fileText.get(), fPanes, fHost);
  }

  // A step of the date: the week goes back first, then the new week is shown.
  void Step(int32 y, int32 m, int32 d)
  {
    // PutWeek must run while the labels still name the week in the panes; after Show they would
    // name the new one.
    views->PutWeek(fileText.get(), fPanes, fHost);
    // The old year has to be saved before Show loads the other year over the same text view. A
    // failed ASSERT leaves only this function, so Show is then skipped but the calling test goes
    // on.
    if (y != storage->fileYear) {
      ASSERT_TRUE(views->PutFile(fileText.get(), fHost));
    }
    Show(y, m, d);
  }

  // Text goes in at the end of the pane, after the line feed an untouched day already has: typing
  // "x\n" into such a day gives "\nx\n".
  void Type(int i, const std::string& text)
  {
    fPanes[i]->Insert(fPanes[i]->TextLength(), text.data(), static_cast<int32>(text.size()));
  }

  // Binary mode compares the bytes as they are on disk. A file that cannot be opened reads as an
  // empty string, so tests that care check that the file exists too.
  std::string FileContent(const char* name = "2024.pn")
  {
    std::ifstream in(fDir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  TempFolder fFolder;
  // Initialised from fFolder, so it has to stay declared after it.
  const fs::path fDir = fFolder.Path();
  RecordingHost fHost;
  std::unique_ptr<YearViews> views;
  YearStorage* storage = nullptr;
  std::unique_ptr<PnTextView> fileText;
  std::unique_ptr<PnTextView> fPaneViews[7];
  // Plain pointers to the views fPaneViews owns, in the array form the week calls take.
  PnTextView* fPanes[7] = {};
};

TEST_F(YearViewsTest, AYearWithoutFileShowsItsSkeletonAndWritesNothingUntouched)
{
  Show(2024, 3, 13);
  EXPECT_EQ(TextOf(*fileText), YearSkeleton(2024, false));
  EXPECT_EQ(fHost.shownTitle, "2024.pn");
  EXPECT_FALSE(fileText->IsEditable());
  EXPECT_TRUE(SameColor(fileText->ViewColor(), day_panes::kReadOnlyColor));
  for (int i = 0; i < 7; i++) {
    // A skeleton day is its header line and one line feed. The header stays in the year text, so
    // the pane shows only the line feed.
    EXPECT_EQ(TextOf(*fPanes[i]), "\n") << i;
    EXPECT_TRUE(fPanes[i]->IsEditable());
    EXPECT_TRUE(SameColor(fPanes[i]->ViewColor(), day_panes::kEditableColor));
    EXPECT_FALSE(fPanes[i]->modified);
  }
  EXPECT_TRUE(storage->weekEditable);
  EXPECT_EQ(fHost.weekModes, 1);
  // Loading needs the lock of the year file window, so a count of zero afterwards means that none
  // is still held.
  EXPECT_EQ(fHost.locks, 0);

  views->PutWeek(fileText.get(), fPanes, fHost);
  // True here means that nothing stands in the way, not that a file was written: without changes
  // there is no question and no file.
  EXPECT_TRUE(views->PutFile(fileText.get(), fHost));
  EXPECT_EQ(fHost.questions, 0);
  EXPECT_FALSE(fs::exists(fDir / "2024.pn"));
}

TEST_F(YearViewsTest, AnUnchangedWeekSteppedAwayAndBackLeavesTheYearByteForByte)
{
  // The text ends without a line feed, so one added on the way would show up as a difference. The
  // temporary stream closes at the end of the statement, before Show reads the file.
  std::ofstream(fDir / "2024.pn") << YearSkeleton(2024, false) << "trailing words without end";
  Show(2024, 3, 13);
  const std::string before = TextOf(*fileText);
  // The two steps run PutWeek over untouched panes of two weeks, and neither may mark the year as
  // changed.
  Step(2024, 3, 20);
  Step(2024, 3, 13);
  EXPECT_EQ(TextOf(*fileText), before);
  EXPECT_FALSE(storage->yearModified);
  EXPECT_TRUE(views->PutFile(fileText.get(), fHost));
  EXPECT_EQ(fHost.questions, 0);
}

TEST_F(YearViewsTest, ChangedDaysGoBackWithTheirLineFeeds)
{
  Show(2024, 3, 13);                          // Sunday 10 March .. Saturday 16 March
  fPanes[0]->SetText("", 0);                  // emptied
  Type(1, "Monday, no line feed at the end"); // line feed appended
  Type(6, "Saturday\n");                      // changed together with Monday
  Step(2024, 3, 20);
  EXPECT_TRUE(storage->yearModified);
  EXPECT_EQ(TextOf(*fPanes[0]), "\n"); // the new week's Sunday is still a skeleton day
  Step(2024, 3, 13);
  EXPECT_EQ(TextOf(*fPanes[0]), "\n");
  EXPECT_EQ(TextOf(*fPanes[1]), "\nMonday, no line feed at the end\n");
  EXPECT_EQ(TextOf(*fPanes[2]), "\n");
  EXPECT_EQ(TextOf(*fPanes[6]), "\nSaturday\n");
  const std::string year = TextOf(*fileText);
  EXPECT_NE(year.find("**Mar 11 Mon**\n\nMonday, no line feed at the end\n**Mar 12 Tue**\n"),
            std::string::npos);
  EXPECT_NE(year.find("**Mar 16 Sat**\n\nSaturday\n**Mar 17 Sun**\n"), std::string::npos);
  // Monday's 31 characters and the line feed appended to them make 32, and "Saturday\n" makes 9.
  // The emptied Sunday adds nothing, because its single line feed is put back.
  EXPECT_EQ(year.size(), YearSkeleton(2024, false).size() + 32 + 9);
}

TEST_F(YearViewsTest, ALineFeedAppendedShowsInThePaneToo)
{
  Show(2024, 3, 13);
  fPanes[3]->SetText("words", 5);
  // The panes are not filled again after this call, so the line feed seen below was put into the
  // pane by PutWeek itself.
  views->PutWeek(fileText.get(), fPanes, fHost);
  EXPECT_EQ(TextOf(*fPanes[3]), "words\n");
  EXPECT_FALSE(fPanes[3]->modified);
}

TEST_F(YearViewsTest, AnEmptiedDayIsWrittenAsOneLineFeed)
{
  Show(2024, 3, 13);
  Type(2, "text of Tuesday\n");
  // A step to the same date writes the week back and cuts it out again, so the panes then show
  // what the year text really holds.
  Step(2024, 3, 13);
  fPanes[2]->SetText("", 0);
  Step(2024, 3, 13);
  EXPECT_EQ(TextOf(*fileText), YearSkeleton(2024, false));
}

TEST_F(YearViewsTest, ATypedHeaderLineEndsTheDaysSlice)
{
  Show(2024, 1, 10); // Sunday 7 January .. Saturday 13 January
  // The typed line is an exact header, with the one-digit day padded to two places. The first
  // match counts: Monday ends there and Tuesday starts there, so Tuesday's real header further
  // down becomes plain text in Tuesday's pane.
  Type(1, "before\n**Jan  9 Tue**\nafter\n");
  Step(2024, 1, 10);
  EXPECT_EQ(TextOf(*fPanes[1]), "\nbefore\n");
  EXPECT_EQ(TextOf(*fPanes[2]), "after\n**Jan  9 Tue**\n\n");
}

TEST_F(YearViewsTest, ALostHeaderGivesAnEmptyPaneAndHidesNoLaterDay)
{
  std::string text = YearSkeleton(2024, false);
  // A header has 14 characters and its line feed makes 15. Adding 15 puts the text at the start of
  // Saturday's day, and erasing 15 removes Thursday's header line but leaves its blank line
  // behind.
  text.insert(text.find("**Mar 16 Sat**") + 15, "saturday's text\n");
  text.erase(text.find("**Mar 14 Thu**"), 15);
  std::ofstream(fDir / "2024.pn") << text;
  Show(2024, 3, 13);
  // Thursday's blank line now has no header of its own and falls to Wednesday, which therefore
  // shows two line feeds.
  EXPECT_EQ(TextOf(*fPanes[3]), "\n\n");
  // An empty pane means that the header is missing; a day that is there but blank shows "\n".
  EXPECT_EQ(TextOf(*fPanes[4]), "");
  EXPECT_EQ(TextOf(*fPanes[5]), "\n");
  EXPECT_EQ(TextOf(*fPanes[6]), "saturday's text\n\n");
  // A changed pane whose header was lost gets it back where it belongs; no other
  // header comes twice.
  Type(4, "Thursday again\n");
  Type(6, "more ");
  views->PutWeek(fileText.get(), fPanes, fHost);
  const std::string year = TextOf(*fileText);
  // The header is put in just before Friday's. The blank line that had fallen to Wednesday stays
  // with Wednesday, so three line feeds follow that header.
  EXPECT_NE(year.find("**Mar 13 Wed**\n\n\n**Mar 14 Thu**\nThursday again\n**Mar 15 Fri**\n\n"
                      "**Mar 16 Sat**\n"),
            std::string::npos);
  // The first and the last match being the same place proves that Saturday's header stands there
  // once.
  EXPECT_EQ(year.find("**Mar 16 Sat**"), year.rfind("**Mar 16 Sat**"));
  EXPECT_NE(year.find("saturday's text"), std::string::npos);
}

// A year file that kept only its first 1000 bytes (its text ends inside a header of
// early March): what is typed into a later day comes back in that day after a save and
// a new start, with the day's header line in its place.
TEST_F(YearViewsTest, TextTypedIntoADayWhoseHeaderWasLostComesBackInItsDay)
{
  std::ofstream(fDir / "2024.pn") << YearSkeleton(2024, false).substr(0, 1000);
  Show(2024, 3, 13);
  for (int i = 0; i < 7; i++) {
    // None of this week's headers is left in the file, so even the blank days give empty panes.
    EXPECT_EQ(TextOf(*fPanes[i]), "") << i;
  }
  Type(3, "Wednesday in March\n");
  Type(5, "Friday");
  views->PutWeek(fileText.get(), fPanes, fHost);
  ASSERT_TRUE(views->PutFile(fileText.get(), fHost));
  const std::string saved = FileContent();
  // What the cut file still held is kept byte for byte, including its broken last header.
  EXPECT_EQ(saved.substr(0, 1000), YearSkeleton(2024, false).substr(0, 1000));
  // The first line feed closes the broken header line. Headers are then added from Sunday up to
  // Friday, the last changed day, with blank days in between; Saturday was not changed and comes
  // after, so it gets none.
  EXPECT_EQ(saved.substr(1000), "\n**Mar 10 Sun**\n\n**Mar 11 Mon**\n\n**Mar 12 Tue**\n\n"
                                "**Mar 13 Wed**\nWednesday in March\n**Mar 14 Thu**\n\n"
                                "**Mar 15 Fri**\nFriday\n");

  // A second YearViews and a new text view share nothing with the first, so what they show can
  // only come from the file.
  YearViews again(*be_plain_font);
  again.storage.SetDataFolder(fDir.c_str());
  again.storage.SetYear(2024, dateJp);
  std::unique_ptr<PnTextView> loaded = MakeView("textFile", 0);
  again.GetFile(loaded.get(), fHost);
  getLabels(2024, 3, 13);
  again.GetWeek(loaded.get(), fPanes, fHost);
  EXPECT_EQ(TextOf(*fPanes[3]), "Wednesday in March\n");
  EXPECT_EQ(TextOf(*fPanes[5]), "Friday\n");
  EXPECT_EQ(TextOf(*fPanes[6]), "");
  EXPECT_TRUE(fHost.alerts.empty());
}

// Cut right after Wednesday's header, before its line feed: Wednesday's text keeps its
// first byte.
TEST_F(YearViewsTest, TextTypedAfterAHeaderLineWithoutItsLineFeedComesBackWhole)
{
  const std::string skeleton = YearSkeleton(2024, false);
  // Adding 14 stops right after the header's last asterisk, so the file ends without that line's
  // line feed.
  std::ofstream(fDir / "2024.pn") << skeleton.substr(0, skeleton.find("**Mar 13 Wed**") + 14);
  Show(2024, 3, 13);
  Type(3, "Wednesday");
  Step(2024, 3, 20);
  Step(2024, 3, 13);
  EXPECT_EQ(TextOf(*fPanes[3]), "Wednesday\n");
  EXPECT_EQ(TextOf(*fPanes[2]), "\n");
}

// The year text belongs to the year file window: while it cannot be locked, no text
// moves in or out of it, and the caller hears so.
TEST_F(YearViewsTest, NothingMovesWhileTheYearFileWindowCannotBeLocked)
{
  Show(2024, 3, 13);
  Type(3, "typed\n");
  const std::string before = TextOf(*fileText);
  fHost.lockFails = true;
  // A changed pane keeps its mark when the write fails, so the same PutWeek can succeed later, as
  // it does at the end of this test.
  EXPECT_FALSE(views->PutWeek(fileText.get(), fPanes, fHost));
  EXPECT_EQ(TextOf(*fileText), before);
  EXPECT_TRUE(fPanes[3]->modified);
  EXPECT_FALSE(views->GetWeek(fileText.get(), fPanes, fHost));
  // The failed GetWeek leaves the pane alone; filling it from the old year text would have lost
  // the typed words.
  EXPECT_EQ(TextOf(*fPanes[3]), "\ntyped\n");
  // The failed PutWeek changed nothing in the year, so the flag is set by hand to give PutFile
  // something to save.
  storage->yearModified = true;
  EXPECT_FALSE(views->PutFile(fileText.get(), fHost));
  // Only the failed save raises an alert; the two failed week calls before it report through their
  // return value alone.
  ASSERT_EQ(fHost.alerts.size(), 1u);
  EXPECT_NE(fHost.alerts[0].find("Could not save the diary file \"2024.pn\""), std::string::npos);
  EXPECT_TRUE(storage->yearModified);
  EXPECT_FALSE(fs::exists(fDir / "2024.pn"));
  EXPECT_FALSE(views->GetFile(fileText.get(), fHost));
  EXPECT_EQ(TextOf(*fileText), before);

  fHost.lockFails = false;
  EXPECT_TRUE(views->PutWeek(fileText.get(), fPanes, fHost));
  EXPECT_NE(TextOf(*fileText).find("**Mar 13 Wed**\n\ntyped\n"), std::string::npos);
  // Failed and successful calls alike must leave no lock held.
  EXPECT_EQ(fHost.locks, 0);
}

TEST_F(YearViewsTest, SavedYearsComeBackWithTheirTextAndRuns)
{
  Show(2024, 3, 13);
  Type(4, "red words\n");
  BFont big(be_plain_font);
  big.SetSize(24);
  const rgb_color red = {255, 0, 0, 0};
  // Offset 0 is the day's own line feed, so 1 to 4 covers just the word "red".
  fPanes[4]->SetFontAndColor(1, 4, &big, B_FONT_ALL, &red);
  Step(2024, 3, 13);
  ASSERT_TRUE(views->PutFile(fileText.get(), fHost));
  EXPECT_EQ(fHost.questions, 1);
  EXPECT_FALSE(storage->yearModified);
  EXPECT_EQ(FileContent(), TextOf(*fileText));
  // No file may be left under the temporary name once the save is done.
  EXPECT_FALSE(fs::exists(fDir / YearFile::TemporaryName("2024.pn")));

  YearViews again(*be_plain_font);
  again.storage.SetDataFolder(fDir.c_str());
  again.storage.SetYear(2024, dateJp);
  std::unique_ptr<PnTextView> loaded = MakeView("textFile", 0);
  again.GetFile(loaded.get(), fHost);
  EXPECT_EQ(TextOf(*loaded), TextOf(*fileText));
  std::unique_ptr<text_run_array> want(fileText->RunArray(0, fileText->TextLength()));
  std::unique_ptr<text_run_array> got(loaded->RunArray(0, loaded->TextLength()));
  ASSERT_NE(got, nullptr);
  ASSERT_EQ(got->Count(), want->Count());
  for (int32 i = 0; i < want->Count(); i++) {
    EXPECT_EQ(got->runs[i], want->runs[i]) << i;
  }
  // The styled word splits the text into at least three runs: before it, the word itself and after
  // it.
  EXPECT_GE(want->Count(), 3);
  EXPECT_TRUE(fHost.alerts.empty());
}

// A diligent writer's year: its flattened runs pass the file system's attribute space
// many times over, and still every save goes through.
TEST_F(YearViewsTest, AYearOfTwentyThousandRunsSavesAndLoadsBackEqual)
{
  Show(2024, 3, 13);
  std::string text = TextOf(*fileText);
  while (text.size() < 400000) {
    text += "Walked to the river; wrote letters; the plum tree is in bloom.\n";
  }
  const int32 count = 20000;
  text_run_array runs(count);
  BFont bold(be_plain_font);
  bold.SetSize(18);
  for (int32 i = 0; i < count; i++) {
    text_run& run = runs.runs[static_cast<size_t>(i)];
    // The product reaches about 400000 * 20000, or 8 billion, which does not fit in 32 bits, so it
    // is computed in 64. The runs then start about 20 bytes apart.
    run.offset = static_cast<int32>(static_cast<int64>(text.size()) * i / count);
    // Neighbouring runs get different fonts, so no two can be joined and the count must still be
    // 20000 after loading.
    run.font = i % 2 == 0 ? *be_plain_font : bold;
    run.color = {static_cast<uint8>(i % 3 == 0 ? 255 : 0), 0, static_cast<uint8>(i % 251), 255};
  }
  fileText->SetText(text.data(), static_cast<int32>(text.size()), &runs);
  // The text went straight into the year view and not through PutWeek, so the change is marked by
  // hand.
  storage->yearModified = true;
  ASSERT_TRUE(views->PutFile(fileText.get(), fHost));
  // The streamed part is evaluated only if the check fails, and then there is a first alert to
  // print.
  EXPECT_TRUE(fHost.alerts.empty()) << fHost.alerts[0];
  EXPECT_FALSE(storage->yearModified);

  YearViews again(*be_plain_font);
  again.storage.SetDataFolder(fDir.c_str());
  again.storage.SetYear(2024, dateJp);
  std::unique_ptr<PnTextView> loaded = MakeView("textFile", 0);
  again.GetFile(loaded.get(), fHost);
  EXPECT_EQ(TextOf(*loaded), text);
  std::unique_ptr<text_run_array> want(fileText->RunArray(0, fileText->TextLength()));
  std::unique_ptr<text_run_array> got(loaded->RunArray(0, loaded->TextLength()));
  ASSERT_NE(got, nullptr);
  ASSERT_EQ(want->Count(), count);
  ASSERT_EQ(got->Count(), count);
  for (int32 i = 0; i < count; i++) {
    // ASSERT stops at the first run that differs instead of reporting thousands.
    ASSERT_EQ(got->runs[i], want->runs[i]) << i;
  }
}

TEST_F(YearViewsTest, NoAtTheQuestionWritesNothingAndKeepsTheChanges)
{
  Show(2024, 3, 13);
  Type(0, "Sunday\n");
  views->PutWeek(fileText.get(), fPanes, fHost);
  fHost.saveAnswer = SaveAnswer::kDiscard;
  // Answering No still returns true, so the caller may go on, but the year stays marked as changed
  // because nothing was written.
  EXPECT_TRUE(views->PutFile(fileText.get(), fHost));
  EXPECT_EQ(fHost.questions, 1);
  EXPECT_TRUE(storage->yearModified);
  EXPECT_FALSE(fs::exists(fDir / "2024.pn"));
}

TEST_F(YearViewsTest, EditsInYearModeCountAsChangesOfTheYear)
{
  Show(2024, 3, 13);
  // With weekEditable off, the year text itself is the place of editing. The insert below never
  // passes through a pane or PutWeek, yet it has to count as a change.
  storage->weekEditable = false;
  fileText->MakeEditable(true);
  fileText->Insert(0, "a note before the year\n", 23);
  EXPECT_TRUE(views->HasUnsavedChanges(fileText.get()));
  EXPECT_TRUE(views->PutFile(fileText.get(), fHost));
  EXPECT_EQ(fHost.questions, 1);
  EXPECT_EQ(FileContent().substr(0, 23), "a note before the year\n");
  EXPECT_FALSE(views->HasUnsavedChanges(fileText.get()));

  // Even an emptied year is a change to save, and saves as an empty file.
  fileText->SetText("", 0);
  EXPECT_TRUE(views->PutFile(fileText.get(), fHost));
  EXPECT_EQ(fHost.questions, 2);
  EXPECT_TRUE(fs::exists(fDir / "2024.pn"));
  EXPECT_EQ(FileContent(), "");
}

TEST_F(YearViewsTest, PutWeekInYearModeWritesWhereTheDayIsNow)
{
  Show(2024, 3, 13);
  storage->weekEditable = false;
  // The insert moves every day 17 bytes down after the panes were filled. Monday must be found
  // again by its header; written at its old place, it would land inside other text.
  fileText->Insert(0, "moved everything\n", 17);
  fPanes[1]->modified = true; // as a drop onto a read-only pane once did
  views->PutWeek(fileText.get(), fPanes, fHost);
  const std::string year = TextOf(*fileText);
  EXPECT_NE(year.find("**Mar 11 Mon**\n\n**Mar 12 Tue**"), std::string::npos);
  // Only the 17 inserted bytes are added: Monday's pane held the same single line feed as its day.
  EXPECT_EQ(year.size(), YearSkeleton(2024, false).size() + 17);
}

TEST_F(YearViewsTest, AFailedSaveSaysWhyAndKeepsEverything)
{
  Show(2024, 3, 13);
  Type(0, "precious\n");
  views->PutWeek(fileText.get(), fPanes, fHost);
  fs::remove_all(fDir);
  // A plain file now has the folder's name, so saving into it fails with B_NOT_A_DIRECTORY, the
  // reason the alert must give.
  std::ofstream(fDir) << "the folder is gone";
  EXPECT_FALSE(views->PutFile(fileText.get(), fHost));
  ASSERT_EQ(fHost.alerts.size(), 1u);
  EXPECT_NE(fHost.alerts[0].find("\"2024.pn\""), std::string::npos) << fHost.alerts[0];
  EXPECT_NE(fHost.alerts[0].find(status_text(B_NOT_A_DIRECTORY)), std::string::npos);
  EXPECT_TRUE(storage->yearModified);
  EXPECT_NE(TextOf(*fileText).find("precious\n"), std::string::npos);
  fs::remove(fDir);
}

TEST_F(YearViewsTest, AYearFileThatCannotBeReadIsNeverReplaced)
{
  // A directory under the year file's name makes both reading and saving fail.
  fs::create_directory(fDir / "2024.pn");
  Show(2024, 3, 13);
  ASSERT_EQ(fHost.alerts.size(), 1u);
  EXPECT_NE(fHost.alerts[0].find("Could not read the diary file \"2024.pn\""), std::string::npos);
  // The skeleton is shown although the read failed, so a week can be typed into; the later save
  // must still refuse to put that text in place of what could not be read.
  EXPECT_EQ(TextOf(*fileText), YearSkeleton(2024, false));
  Type(0, "x\n");
  views->PutWeek(fileText.get(), fPanes, fHost);
  EXPECT_FALSE(views->PutFile(fileText.get(), fHost));
  ASSERT_EQ(fHost.alerts.size(), 2u);
  EXPECT_NE(fHost.alerts[1].find("Could not save the diary file \"2024.pn\""), std::string::npos);
  EXPECT_TRUE(fs::is_directory(fDir / "2024.pn"));
  EXPECT_TRUE(storage->yearModified);
}

TEST_F(YearViewsTest, ZeroBytesLoadEmptyAndStrayRunsAreDropped)
{
  // This creates a file of zero bytes. Unlike a missing file it loads as an empty text, not as the
  // skeleton, so no day has a header and all panes are empty.
  std::ofstream(fDir / "2024.pn");
  Show(2024, 3, 13);
  EXPECT_EQ(fileText->TextLength(), 0);
  for (int i = 0; i < 7; i++) {
    EXPECT_EQ(fPanes[i]->TextLength(), 0);
  }

  // Runs past the end of a ten-byte text, as a damaged attribute may hold them.
  std::ofstream(fDir / "2025.pn") << "0123456789";
  // The text has ten bytes, so the runs at 0 and 5 fit and the one at 1000 does not; two must be
  // left.
  text_run_array runs(3);
  runs.runs[0].offset = 0;
  runs.runs[1].offset = 5;
  runs.runs[1].color = {0, 0, 255, 0};
  runs.runs[2].offset = 1000;
  int32 size = 0;
  void* flat = BTextView::FlattenRunArray(&runs, &size);
  {
    BNode node((fDir / "2025.pn").c_str());
    node.WriteAttr("styles", B_RAW_TYPE, 0, flat, static_cast<size_t>(size));
  }
  // The flattened block belongs to the caller and is released with free, not delete. The attribute
  // has its own copy by then.
  std::free(flat);
  storage->SetYear(2025, dateJp);
  // The file is loaded without Show, so the panes still hold the week from 2024 and only the year
  // text is checked.
  views->GetFile(fileText.get(), fHost);
  EXPECT_EQ(TextOf(*fileText), "0123456789");
  std::unique_ptr<text_run_array> back(fileText->RunArray(0, 10));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Count(), 2);
  rgb_color color;
  BFont font;
  // Byte 7 lies in the run that starts at 5, so it must have that run's blue.
  fileText->GetFontAndColor(7, &font, &color);
  EXPECT_TRUE(SameColor(color, runs.runs[1].color));

  // Bytes that are no run array at all: the text loads in the view's own style.
  std::ofstream(fDir / "2026.pn") << "plain\n";
  {
    BNode node((fDir / "2026.pn").c_str());
    node.WriteAttr("styles", B_RAW_TYPE, 0, "not runs at all", 15);
  }
  storage->SetYear(2026, dateJp);
  views->GetFile(fileText.get(), fHost);
  EXPECT_EQ(TextOf(*fileText), "plain\n");
  // Damaged style bytes are passed over without an alert, since the text itself was read.
  EXPECT_TRUE(fHost.alerts.empty());
}

TEST_F(YearViewsTest, JapaneseDatesUseTheirOwnFile)
{
  // Set before Show, because SetYear is given the language and chooses the file name by it.
  dateJp = true;
  Show(2024, 3, 13);
  EXPECT_EQ(fHost.shownTitle, "2024.pnj");
  EXPECT_EQ(TextOf(*fileText), YearSkeleton(2024, true));
  Type(3, "水曜日\n");
  Step(2024, 3, 13);
  EXPECT_EQ(TextOf(*fPanes[3]), "\n水曜日\n");
  ASSERT_TRUE(views->PutFile(fileText.get(), fHost));
  EXPECT_TRUE(fs::exists(fDir / "2024.pnj"));
  EXPECT_FALSE(fs::exists(fDir / "2024.pn"));
}

// The week of New Year stands in both years' files: what is written into it from one
// year is there when it is shown from the other.
TEST_F(YearViewsTest, TheNewYearsWeekShowsTheSameDaysFromBothYears)
{
  Show(2024, 12, 31); // Sunday 29 December 2024 .. Saturday 4 January 2025
  // Pane 3 is Wednesday 1 January 2025, a day that belongs to the week in both files.
  Type(3, "written in 2024\n");
  Step(2025, 1, 1);
  EXPECT_EQ(TextOf(*fPanes[3]), "\nwritten in 2024\n");
  Type(3, "written in 2025\n");
  Step(2024, 12, 31);
  EXPECT_EQ(TextOf(*fPanes[3]), "\nwritten in 2024\nwritten in 2025\n");
  Step(2025, 1, 1);
  EXPECT_EQ(TextOf(*fPanes[3]), "\nwritten in 2024\nwritten in 2025\n");
  // The first two steps each save a changed year and ask once. Before the third nothing was typed,
  // so it leaves 2024 without a question.
  EXPECT_EQ(fHost.questions, 2);
}

} // namespace
