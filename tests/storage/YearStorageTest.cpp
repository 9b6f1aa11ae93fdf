#include "storage/YearStorage.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Node.h>

#include "calendar/YYMMDD.h"
#include "storage/DayPanes.h"
#include "storage/StorageHost.h"
#include "storage/YearFile.h"
#include "storage/YearSkeleton.h"
#include "tests/platform/storage/TempFolder.h"
#include "text/PnTextView.h"

namespace {

namespace fs = std::filesystem;

// Stands in for the week window: answers the save question as told and records what
// it was asked and shown.
class RecordingHost : public StorageHost {
public:
  bool LockYearWindow() override
  {
    locks++;
    return true;
  }
  void UnlockYearWindow() override { locks--; }
  void YearLoaded(const char* name) override { shownTitle = name; }
  void WeekShown() override { weeksShown++; }
  void WeekModeEntered() override { weekModes++; }
  bool AskSaveChanges() override
  {
    questions++;
    return answerYes;
  }
  void Alert(const char* text, const char* button) override
  {
    alerts.push_back(std::string(text) + " [" + button + "]");
  }

  bool answerYes = true;
  int locks = 0;
  int questions = 0;
  int weeksShown = 0;
  int weekModes = 0;
  std::string shownTitle;
  std::vector<std::string> alerts;
};

std::unique_ptr<PnTextView> makeView(const char* name, int32 dayIndex)
{
  const BRect frame(0, 0, 400, 200);
  auto view = std::make_unique<PnTextView>(frame, name, BRect(2, 2, 396, 196), B_FOLLOW_ALL_SIDES,
                                           B_WILL_DRAW, dayIndex);
  // As the day panes and the year text view are: several fonts and colours.
  view->SetStylable(true);
  return view;
}

std::string textOf(const PnTextView& view)
{
  return std::string(view.Text(), static_cast<size_t>(view.TextLength()));
}

bool sameColor(rgb_color a, rgb_color b)
{
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

class YearStorageTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_FALSE(folder.Path().empty());
    dateJp = false;
    storage = std::make_unique<YearStorage>(*be_plain_font);
    ASSERT_EQ(storage->SetDataFolder(dir.c_str()), B_OK);
    fileText = makeView("textFile", 0);
    const char* names[7] = {"textsun", "textmon", "texttue", "textwed",
                            "textthu", "textfri", "textsat"};
    for (int i = 0; i < 7; i++) {
      paneViews[i] = makeView(names[i], i);
      panes[i] = paneViews[i].get();
    }
  }
  void TearDown() override { dateJp = false; }

  // The week window's start: the year of the date, its file, the date's week.
  void show(int32 y, int32 m, int32 d)
  {
    year = y;
    month = m;
    day = d;
    if (storage->fileName.empty() || storage->fileYear != y) {
      storage->SetYear(y);
      storage->GetFile(fileText.get(), host);
    }
    getLabels(y, m, d);
    storage->GetWeek(fileText.get(), panes, host);
  }

  // A step of the date: the week goes back first, then the new week is shown.
  void step(int32 y, int32 m, int32 d)
  {
    storage->PutWeek(fileText.get(), panes, host);
    if (y != storage->fileYear) {
      ASSERT_TRUE(storage->PutFile(fileText.get(), host));
    }
    show(y, m, d);
  }

  void type(int i, const std::string& text)
  {
    panes[i]->Insert(panes[i]->TextLength(), text.data(), static_cast<int32>(text.size()));
  }

  std::string fileContent(const char* name = "2024.pn")
  {
    std::ifstream in(dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  TempFolder folder;
  const fs::path dir = folder.Path();
  RecordingHost host;
  std::unique_ptr<YearStorage> storage;
  std::unique_ptr<PnTextView> fileText;
  std::unique_ptr<PnTextView> paneViews[7];
  PnTextView* panes[7] = {};
};

TEST_F(YearStorageTest, AYearWithoutFileShowsItsSkeletonAndWritesNothingUntouched)
{
  show(2024, 3, 13);
  EXPECT_EQ(textOf(*fileText), yearSkeleton(2024, false));
  EXPECT_EQ(host.shownTitle, "2024.pn");
  EXPECT_FALSE(fileText->IsEditable());
  EXPECT_TRUE(sameColor(fileText->ViewColor(), day_panes::kReadOnlyColor));
  for (int i = 0; i < 7; i++) {
    EXPECT_EQ(textOf(*panes[i]), "\n") << i;
    EXPECT_TRUE(panes[i]->IsEditable());
    EXPECT_TRUE(sameColor(panes[i]->ViewColor(), day_panes::kEditableColor));
    EXPECT_FALSE(panes[i]->modified);
  }
  EXPECT_TRUE(storage->weekEditable);
  EXPECT_EQ(host.weekModes, 1);
  EXPECT_EQ(host.locks, 0);

  storage->PutWeek(fileText.get(), panes, host);
  EXPECT_TRUE(storage->PutFile(fileText.get(), host));
  EXPECT_EQ(host.questions, 0);
  EXPECT_FALSE(fs::exists(dir / "2024.pn"));
}

TEST_F(YearStorageTest, AnUnchangedWeekSteppedAwayAndBackLeavesTheYearByteForByte)
{
  std::ofstream(dir / "2024.pn") << yearSkeleton(2024, false) << "trailing words without end";
  show(2024, 3, 13);
  const std::string before = textOf(*fileText);
  step(2024, 3, 20);
  step(2024, 3, 13);
  EXPECT_EQ(textOf(*fileText), before);
  EXPECT_FALSE(storage->yearModified);
  EXPECT_TRUE(storage->PutFile(fileText.get(), host));
  EXPECT_EQ(host.questions, 0);
}

TEST_F(YearStorageTest, ChangedDaysGoBackWithTheirLineFeeds)
{
  show(2024, 3, 13);                          // Sunday 10 March .. Saturday 16 March
  panes[0]->SetText("", 0);                   // emptied
  type(1, "Monday, no line feed at the end"); // line feed appended
  type(6, "Saturday\n");                      // changed together with Monday
  step(2024, 3, 20);
  EXPECT_TRUE(storage->yearModified);
  EXPECT_EQ(textOf(*panes[0]), "\n"); // the new week's Sunday is still a skeleton day
  step(2024, 3, 13);
  EXPECT_EQ(textOf(*panes[0]), "\n");
  EXPECT_EQ(textOf(*panes[1]), "\nMonday, no line feed at the end\n");
  EXPECT_EQ(textOf(*panes[2]), "\n");
  EXPECT_EQ(textOf(*panes[6]), "\nSaturday\n");
  const std::string year = textOf(*fileText);
  EXPECT_NE(year.find("**Mar 11 Mon**\n\nMonday, no line feed at the end\n**Mar 12 Tue**\n"),
            std::string::npos);
  EXPECT_NE(year.find("**Mar 16 Sat**\n\nSaturday\n**Mar 17 Sun**\n"), std::string::npos);
  EXPECT_EQ(year.size(), yearSkeleton(2024, false).size() + 32 + 9);
}

TEST_F(YearStorageTest, ALineFeedAppendedShowsInThePaneToo)
{
  show(2024, 3, 13);
  panes[3]->SetText("words", 5);
  storage->PutWeek(fileText.get(), panes, host);
  EXPECT_EQ(textOf(*panes[3]), "words\n");
  EXPECT_FALSE(panes[3]->modified);
}

TEST_F(YearStorageTest, AnEmptiedDayIsWrittenAsOneLineFeed)
{
  show(2024, 3, 13);
  type(2, "text of Tuesday\n");
  step(2024, 3, 13);
  panes[2]->SetText("", 0);
  step(2024, 3, 13);
  EXPECT_EQ(textOf(*fileText), yearSkeleton(2024, false));
}

TEST_F(YearStorageTest, ATypedHeaderLineEndsTheDaysSlice)
{
  show(2024, 1, 10); // Sunday 7 January .. Saturday 13 January
  type(1, "before\n**Jan  9 Tue**\nafter\n");
  step(2024, 1, 10);
  EXPECT_EQ(textOf(*panes[1]), "\nbefore\n");
  EXPECT_EQ(textOf(*panes[2]), "after\n**Jan  9 Tue**\n\n");
}

TEST_F(YearStorageTest, MissingHeadersGiveEmptyPanesAtTheEnd)
{
  std::string text = yearSkeleton(2024, false);
  text.erase(text.find("**Mar 14 Thu**"), 15);
  std::ofstream(dir / "2024.pn") << text;
  show(2024, 3, 13);
  EXPECT_EQ(textOf(*panes[3]).substr(0, 17), "\n\n**Mar 15 Fri**\n");
  for (int i = 4; i < 7; i++) {
    EXPECT_EQ(textOf(*panes[i]), "") << i;
  }
  // A changed pane whose day is missing goes to the end of the year.
  type(5, "Friday again\n");
  storage->PutWeek(fileText.get(), panes, host);
  const std::string year = textOf(*fileText);
  EXPECT_EQ(year.substr(year.size() - 13), "Friday again\n");
}

TEST_F(YearStorageTest, SavedYearsComeBackWithTheirTextAndRuns)
{
  show(2024, 3, 13);
  type(4, "red words\n");
  BFont big(be_plain_font);
  big.SetSize(24);
  const rgb_color red = {255, 0, 0, 0};
  panes[4]->SetFontAndColor(1, 4, &big, B_FONT_ALL, &red);
  step(2024, 3, 13);
  ASSERT_TRUE(storage->PutFile(fileText.get(), host));
  EXPECT_EQ(host.questions, 1);
  EXPECT_FALSE(storage->yearModified);
  EXPECT_EQ(fileContent(), textOf(*fileText));
  EXPECT_FALSE(fs::exists(dir / YearFile::TemporaryName("2024.pn")));

  YearStorage again(*be_plain_font);
  again.SetDataFolder(dir.c_str());
  again.SetYear(2024);
  std::unique_ptr<PnTextView> loaded = makeView("textFile", 0);
  again.GetFile(loaded.get(), host);
  EXPECT_EQ(textOf(*loaded), textOf(*fileText));
  std::unique_ptr<text_run_array> want(fileText->RunArray(0, fileText->TextLength()));
  std::unique_ptr<text_run_array> got(loaded->RunArray(0, loaded->TextLength()));
  ASSERT_NE(got, nullptr);
  ASSERT_EQ(got->Count(), want->Count());
  for (int32 i = 0; i < want->Count(); i++) {
    EXPECT_EQ(got->runs[i], want->runs[i]) << i;
  }
  EXPECT_GE(want->Count(), 3);
  EXPECT_TRUE(host.alerts.empty());
}

// A diligent writer's year: its flattened runs pass the file system's attribute space
// many times over, and still every save goes through.
TEST_F(YearStorageTest, AYearOfTwentyThousandRunsSavesAndLoadsBackEqual)
{
  show(2024, 3, 13);
  std::string text = textOf(*fileText);
  while (text.size() < 400000) {
    text += "Walked to the river; wrote letters; the plum tree is in bloom.\n";
  }
  const int32 count = 20000;
  text_run_array runs(count);
  BFont bold(be_plain_font);
  bold.SetSize(18);
  for (int32 i = 0; i < count; i++) {
    text_run& run = runs.runs[static_cast<size_t>(i)];
    run.offset = static_cast<int32>(static_cast<int64>(text.size()) * i / count);
    run.font = i % 2 == 0 ? *be_plain_font : bold;
    run.color = {static_cast<uint8>(i % 3 == 0 ? 255 : 0), 0, static_cast<uint8>(i % 251), 255};
  }
  fileText->SetText(text.data(), static_cast<int32>(text.size()), &runs);
  storage->yearModified = true;
  ASSERT_TRUE(storage->PutFile(fileText.get(), host));
  EXPECT_TRUE(host.alerts.empty()) << host.alerts[0];
  EXPECT_FALSE(storage->yearModified);

  YearStorage again(*be_plain_font);
  again.SetDataFolder(dir.c_str());
  again.SetYear(2024);
  std::unique_ptr<PnTextView> loaded = makeView("textFile", 0);
  again.GetFile(loaded.get(), host);
  EXPECT_EQ(textOf(*loaded), text);
  std::unique_ptr<text_run_array> want(fileText->RunArray(0, fileText->TextLength()));
  std::unique_ptr<text_run_array> got(loaded->RunArray(0, loaded->TextLength()));
  ASSERT_NE(got, nullptr);
  ASSERT_EQ(want->Count(), count);
  ASSERT_EQ(got->Count(), count);
  for (int32 i = 0; i < count; i++) {
    ASSERT_EQ(got->runs[i], want->runs[i]) << i;
  }
}

TEST_F(YearStorageTest, NoAtTheQuestionWritesNothingAndKeepsTheChanges)
{
  show(2024, 3, 13);
  type(0, "Sunday\n");
  storage->PutWeek(fileText.get(), panes, host);
  host.answerYes = false;
  EXPECT_TRUE(storage->PutFile(fileText.get(), host));
  EXPECT_EQ(host.questions, 1);
  EXPECT_TRUE(storage->yearModified);
  EXPECT_FALSE(fs::exists(dir / "2024.pn"));
}

TEST_F(YearStorageTest, EditsInYearModeCountAsChangesOfTheYear)
{
  show(2024, 3, 13);
  storage->weekEditable = false;
  fileText->MakeEditable(true);
  fileText->Insert(0, "a note before the year\n", 23);
  EXPECT_TRUE(storage->HasUnsavedChanges(fileText.get()));
  EXPECT_TRUE(storage->PutFile(fileText.get(), host));
  EXPECT_EQ(host.questions, 1);
  EXPECT_EQ(fileContent().substr(0, 23), "a note before the year\n");
  EXPECT_FALSE(storage->HasUnsavedChanges(fileText.get()));

  // Even an emptied year is a change to save, and saves as an empty file.
  fileText->SetText("", 0);
  EXPECT_TRUE(storage->PutFile(fileText.get(), host));
  EXPECT_EQ(host.questions, 2);
  EXPECT_TRUE(fs::exists(dir / "2024.pn"));
  EXPECT_EQ(fileContent(), "");
}

TEST_F(YearStorageTest, PutWeekInYearModeWritesWhereTheDayIsNow)
{
  show(2024, 3, 13);
  storage->weekEditable = false;
  fileText->Insert(0, "moved everything\n", 17);
  panes[1]->modified = true; // as a drop onto a read-only pane once did
  storage->PutWeek(fileText.get(), panes, host);
  const std::string year = textOf(*fileText);
  EXPECT_NE(year.find("**Mar 11 Mon**\n\n**Mar 12 Tue**"), std::string::npos);
  EXPECT_EQ(year.size(), yearSkeleton(2024, false).size() + 17);
}

TEST_F(YearStorageTest, AFailedSaveSaysWhyAndKeepsEverything)
{
  show(2024, 3, 13);
  type(0, "precious\n");
  storage->PutWeek(fileText.get(), panes, host);
  fs::remove_all(dir);
  std::ofstream(dir) << "the folder is gone";
  EXPECT_FALSE(storage->PutFile(fileText.get(), host));
  ASSERT_EQ(host.alerts.size(), 1u);
  EXPECT_NE(host.alerts[0].find("\"2024.pn\""), std::string::npos) << host.alerts[0];
  EXPECT_NE(host.alerts[0].find(status_text(B_NOT_A_DIRECTORY)), std::string::npos);
  EXPECT_TRUE(storage->yearModified);
  EXPECT_NE(textOf(*fileText).find("precious\n"), std::string::npos);
  fs::remove(dir);
}

TEST_F(YearStorageTest, AYearFileThatCannotBeReadIsNeverReplaced)
{
  fs::create_directory(dir / "2024.pn");
  show(2024, 3, 13);
  ASSERT_EQ(host.alerts.size(), 1u);
  EXPECT_NE(host.alerts[0].find("Could not read the diary file \"2024.pn\""), std::string::npos);
  EXPECT_EQ(textOf(*fileText), yearSkeleton(2024, false));
  type(0, "x\n");
  storage->PutWeek(fileText.get(), panes, host);
  EXPECT_FALSE(storage->PutFile(fileText.get(), host));
  ASSERT_EQ(host.alerts.size(), 2u);
  EXPECT_NE(host.alerts[1].find("Could not save the diary file \"2024.pn\""), std::string::npos);
  EXPECT_TRUE(fs::is_directory(dir / "2024.pn"));
  EXPECT_TRUE(storage->yearModified);
}

TEST_F(YearStorageTest, ZeroBytesLoadEmptyAndStrayRunsAreDropped)
{
  std::ofstream(dir / "2024.pn");
  show(2024, 3, 13);
  EXPECT_EQ(fileText->TextLength(), 0);
  for (int i = 0; i < 7; i++) {
    EXPECT_EQ(panes[i]->TextLength(), 0);
  }

  // Runs past the end of a ten-byte text, as a damaged attribute may hold them.
  std::ofstream(dir / "2025.pn") << "0123456789";
  text_run_array runs(3);
  runs.runs[0].offset = 0;
  runs.runs[1].offset = 5;
  runs.runs[1].color = {0, 0, 255, 0};
  runs.runs[2].offset = 1000;
  int32 size = 0;
  void* flat = BTextView::FlattenRunArray(&runs, &size);
  {
    BNode node((dir / "2025.pn").c_str());
    node.WriteAttr("styles", B_RAW_TYPE, 0, flat, static_cast<size_t>(size));
  }
  std::free(flat);
  storage->SetYear(2025);
  storage->GetFile(fileText.get(), host);
  EXPECT_EQ(textOf(*fileText), "0123456789");
  std::unique_ptr<text_run_array> back(fileText->RunArray(0, 10));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Count(), 2);
  rgb_color color;
  BFont font;
  fileText->GetFontAndColor(7, &font, &color);
  EXPECT_TRUE(sameColor(color, runs.runs[1].color));

  // Bytes that are no run array at all: the text loads in the view's own style.
  std::ofstream(dir / "2026.pn") << "plain\n";
  {
    BNode node((dir / "2026.pn").c_str());
    node.WriteAttr("styles", B_RAW_TYPE, 0, "not runs at all", 15);
  }
  storage->SetYear(2026);
  storage->GetFile(fileText.get(), host);
  EXPECT_EQ(textOf(*fileText), "plain\n");
  EXPECT_TRUE(host.alerts.empty());
}

TEST_F(YearStorageTest, JapaneseDatesUseTheirOwnFile)
{
  dateJp = true;
  show(2024, 3, 13);
  EXPECT_EQ(host.shownTitle, "2024.pnj");
  EXPECT_EQ(textOf(*fileText), yearSkeleton(2024, true));
  type(3, "水曜日\n");
  step(2024, 3, 13);
  EXPECT_EQ(textOf(*panes[3]), "\n水曜日\n");
  ASSERT_TRUE(storage->PutFile(fileText.get(), host));
  EXPECT_TRUE(fs::exists(dir / "2024.pnj"));
  EXPECT_FALSE(fs::exists(dir / "2024.pn"));
}

TEST_F(YearStorageTest, TheNewYearsWeekLivesInBothYearFiles)
{
  show(2024, 12, 31); // Sunday 29 December 2024 .. Saturday 4 January 2025
  type(3, "written in 2024\n");
  step(2025, 1, 1);
  EXPECT_EQ(textOf(*panes[3]), "\n");
  type(3, "written in 2025\n");
  step(2024, 12, 31);
  EXPECT_EQ(textOf(*panes[3]), "\nwritten in 2024\n");
  step(2025, 1, 1);
  EXPECT_EQ(textOf(*panes[3]), "\nwritten in 2025\n");
  EXPECT_EQ(host.questions, 2);
}

} // namespace

namespace {

TEST(YearStorageFolder, TheDataFolderIsPrivateToTheUser)
{
  TempFolder folder;
  const fs::path config = folder.Path();
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old != nullptr ? old : "";
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  YearStorage storage(*be_plain_font);
  EXPECT_EQ(storage.OpenDataFolder(), B_OK);
  EXPECT_EQ(storage.dataPath, (config / "Plenna").string());
  EXPECT_EQ(fs::status(config / "Plenna").permissions() & fs::perms::all, fs::perms::owner_all);
  // A second start uses the folder as it is.
  YearStorage again(*be_plain_font);
  EXPECT_EQ(again.OpenDataFolder(), B_OK);
  if (old != nullptr) {
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
}

} // namespace
