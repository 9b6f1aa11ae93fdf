// The days around New Year in both years' files: which days they are, and how the
// load joins the two copies and the save makes them agree.
#include "storage/NewYearDays.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Font.h>
#include <RunArrayFlattener.h>

#include "calendar/DateRules.h"
#include "calendar/WeekTexts.h"
#include "storage/DaySlices.h"
#include "storage/YearFile.h"
#include "storage/YearSkeleton.h"
#include "storage/YearStorage.h"
#include "tests/platform/storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The skeletons are the oracle: a day stands in both files when its header line does.
TEST(NewYearDays, TheSharedDaysAreThoseWhoseHeadersStandInBothSkeletons)
{
  for (int32 year : {2023, 2024, 2026, 2027, 2028, 2032}) {
    SCOPED_TRACE(year);
    const std::string own = YearSkeleton(year, false);
    const std::vector<SharedDay> shared = SharedDaysOf(year);
    int32 inBoth = 0;
    for (int32 neighbour : {year - 1, year + 1}) {
      const std::string other = YearSkeleton(neighbour, false);
      for (size_t at = 0; at < own.size(); at += 16) {
        if (other.find(own.substr(at, 15)) != std::string::npos)
          inBoth++;
      }
    }
    EXPECT_EQ(static_cast<int32>(shared.size()), inBoth);
    for (const SharedDay& day : shared) {
      const std::string line = WeekHeadersOf(day.date.year, day.date.month, day.date.day, false)
                                   .lines[static_cast<size_t>(
                                       getDayOfWeek(day.date.year, day.date.month, day.date.day))];
      EXPECT_NE(own.find(line), std::string::npos) << line;
      EXPECT_NE(YearSkeleton(day.neighbour, false).find(line), std::string::npos) << line;
      EXPECT_EQ(day.neighbour, day.date.year == year ? (day.date.month == 1 ? year - 1 : year + 1)
                                                     : day.date.year);
    }
  }
}

text_run Coloured(uint8 red)
{
  text_run run;
  run.color = {red, 0, 0, 0};
  return run;
}

// A day's copy as a search of its week alone and a walk over every run give it.
std::optional<StyledText> CopyByWalking(const StyledText& year, const CalendarDay& date)
{
  const DaySlices located = LocateDaySlices(year.text.data(), static_cast<int32>(year.text.size()),
                                            WeekHeadersOf(date.year, date.month, date.day, false));
  const int i = static_cast<int>(getDayOfWeek(date.year, date.month, date.day));
  if (!located.headerFound[i])
    return std::nullopt;
  const int32 start = located.dayStart[i];
  const int32 end = located.dayEnd[i];
  StyledText copy{year.text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)),
                  {}};
  for (const text_run& run : year.runs) {
    if (run.offset <= start) {
      copy.runs.assign(1, run);
      copy.runs.back().offset = 0;
    } else if (run.offset < end) {
      copy.runs.push_back(run);
      copy.runs.back().offset -= start;
    }
  }
  return copy;
}

// One finder asked for every shared day of a year, weeks and runs in any order of
// asking, gives what a search of each day alone gives; so does a day with a lost header.
TEST(NewYearDays, OneFinderCopiesEachDayAsASearchOfItAloneDoes)
{
  StyledText year{YearSkeleton(2027, false), {Coloured(0)}};
  uint8 colour = 1;
  for (const SharedDay& shared : SharedDaysOf(2027)) {
    std::string day = "day " + std::to_string(shared.date.day) + ", first part\nthen more\n";
    year = WithDayCopy(std::move(year), shared.date, {day, {Coloured(colour)}}, false, Coloured(0));
    colour++;
  }
  // Styles begin inside a day as well as at its start.
  const size_t inside = year.text.find("then more");
  ASSERT_NE(inside, std::string::npos);
  text_run middle = Coloured(200);
  middle.offset = static_cast<int32>(inside);
  year.runs.insert(
      std::upper_bound(year.runs.begin(), year.runs.end(), middle,
                       [](const text_run& a, const text_run& b) { return a.offset < b.offset; }),
      middle);
  // A header lost from the last week.
  const std::vector<SharedDay> shared = SharedDaysOf(2027);
  const CalendarDay lost = shared.back().date;
  const std::string lostLine =
      WeekHeadersOf(lost.year, lost.month, lost.day, false)
          .lines[static_cast<size_t>(getDayOfWeek(lost.year, lost.month, lost.day))];
  const size_t at = year.text.find(lostLine);
  ASSERT_NE(at, std::string::npos);
  year.text.replace(at, lostLine.size(), "(lost)\n");

  DayCopyFinder finder(year.text, year.runs, false);
  std::vector<CalendarDay> asked;
  for (const SharedDay& day : shared)
    asked.push_back(day.date);
  // Back and forth between the weeks.
  asked.push_back(shared.front().date);
  asked.push_back(shared.back().date);
  for (const CalendarDay& date : asked) {
    SCOPED_TRACE(std::to_string(date.month) + "/" + std::to_string(date.day));
    const std::optional<StyledText> expected = CopyByWalking(year, date);
    const std::optional<StyledText> found = finder.CopyOf(date);
    ASSERT_EQ(found.has_value(), expected.has_value());
    if (!found.has_value())
      continue;
    EXPECT_EQ(found->text, expected->text);
    EXPECT_EQ(found->runs, expected->runs);
    EXPECT_EQ(DayCopyOf(year, date, false)->runs, expected->runs);
  }
  EXPECT_FALSE(finder.CopyOf(lost).has_value());
}

class NewYearFiles : public ::testing::Test {
protected:
  // A year file of year with the given days' texts in colour 10 over the skeleton.
  void WriteYear(int32 year, const std::vector<std::pair<CalendarDay, std::string>>& days)
  {
    StyledText text{YearSkeleton(year, false), {Coloured(0)}};
    for (const auto& [date, day] : days)
      text = WithDayCopy(std::move(text), date, {day, {Coloured(10)}}, false, Coloured(0));
    Write(year, text);
  }

  void Write(int32 year, const StyledText& text)
  {
    text_run_array runs(static_cast<int32>(text.runs.size()));
    std::copy(text.runs.begin(), text.runs.end(), runs.runs.begin());
    const std::vector<uint8> flat = RunArrayFlattener::Flatten(runs);
    ASSERT_EQ(YearFile::Write(fFolder.Path().c_str(), Name(year).c_str(), text.text, flat.data(),
                              flat.size()),
              B_OK);
  }

  static std::string Name(int32 year) { return std::to_string(year) + ".pn"; }

  // The year as a load shows it, and whether it is unsaved.
  StyledText Load(int32 year, bool* modified = nullptr)
  {
    fStorage.SetYear(year, false);
    LoadedYear loaded = fStorage.Load();
    if (modified != nullptr)
      *modified = fStorage.yearModified;
    StyledText text{std::move(loaded.text), {}};
    if (loaded.runs != nullptr)
      text.runs.assign(loaded.runs->runs.begin(), loaded.runs->runs.begin() + loaded.runs->Count());
    return text;
  }

  status_t Save(const StyledText& text, std::string* failure)
  {
    text_run_array runs(static_cast<int32>(text.runs.size()));
    std::copy(text.runs.begin(), text.runs.end(), runs.runs.begin());
    return fStorage.Save(text.text, &runs, failure);
  }

  // The text of date in the file of year, as it stands on disk.
  StyledText OnDisk(int32 year, const CalendarDay& date)
  {
    YearFileData data;
    if (YearFile::Read(fFolder.Path().c_str(), Name(year).c_str(), &data) != B_OK)
      return {"(no file)", {}};
    StyledText text{data.text, {}};
    if (std::unique_ptr<text_run_array> runs =
            RunArrayFlattener::Unflatten(data.styles.data(), data.styles.size()))
      text.runs.assign(runs->runs.begin(), runs->runs.begin() + runs->Count());
    return DayCopyOf(text, date, false).value_or(StyledText{"(no header)", {}});
  }

  void SetUp() override { ASSERT_EQ(fStorage.SetDataFolder(fFolder.Path().c_str()), B_OK); }

  TempFolder fFolder;
  YearStorage fStorage{*be_plain_font};
};

constexpr CalendarDay kNewYear{2027, 1, 1};
constexpr CalendarDay kEve{2026, 12, 31};

TEST_F(NewYearFiles, ALoadShowsBothCopiesInTheOwningYearsOrderAndMarksTheDayUnsaved)
{
  const struct {
    const char* name;
    std::string oldYear; // the 1 January 2027 of 2026.pn ("" for no file)
    std::string newYear; // the same day in 2027.pn ("" for no file)
    std::string shownIn2027;
    bool unsaved;
  } cases[] = {
      {"a file written before both were kept alike", "written on the eve\n", "",
       "written on the eve\n", true},
      {"the new year's copy is blank", "written on the eve\n", "\n", "written on the eve\n", true},
      {"both alike", "same\n", "same\n", "same\n", false},
      {"both differ: the owning year first", "old\n", "new\n", "new\nold\n", true},
      {"the old year's copy is blank", "\n", "new\n", "new\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int32 year : {2026, 2027})
      fs::remove(fs::path(fFolder.Path()) / Name(year));
    if (!c.oldYear.empty())
      WriteYear(2026, {{kNewYear, c.oldYear}});
    if (!c.newYear.empty())
      WriteYear(2027, {{kNewYear, c.newYear}});
    bool unsaved = false;
    const StyledText shown = Load(2027, &unsaved);
    EXPECT_EQ(DayCopyOf(shown, kNewYear, false)->text, c.shownIn2027);
    EXPECT_EQ(unsaved, c.unsaved);
    // The old year shows the same text of the day.
    EXPECT_EQ(DayCopyOf(Load(2026), kNewYear, false)->text, c.shownIn2027);
  }
}

TEST_F(NewYearFiles, ASaveWritesTheSharedDaysItChangedIntoTheNeighboursFileWithTheirStyles)
{
  // The eve's week, shown from 2026: 1 January written into it; 2027 has no file yet.
  WriteYear(2027, {{CalendarDay{2027, 3, 1}, "March\n"}});
  fs::remove(fs::path(fFolder.Path()) / Name(2027));
  StyledText year = Load(2026);
  year = WithDayCopy(std::move(year), kNewYear, {"from the eve\n", {Coloured(30)}}, false,
                     Coloured(0));
  std::string failure;
  ASSERT_EQ(Save(year, &failure), B_OK) << failure;
  const StyledText mirrored = OnDisk(2027, kNewYear);
  EXPECT_EQ(mirrored.text, "from the eve\n");
  ASSERT_FALSE(mirrored.runs.empty());
  EXPECT_EQ(mirrored.runs.front().color.red, 30);
  // Made from the skeleton: the rest of the new year is as a new year is.
  YearFileData data;
  ASSERT_EQ(YearFile::Read(fFolder.Path().c_str(), "2027.pn", &data), B_OK);
  EXPECT_EQ(data.text.size(), YearSkeleton(2027, false).size() + 12);

  // From the new year's side: the eve changed there goes into 2026.pn; the new year
  // then loads with nothing unsaved.
  bool unsaved = true;
  year = Load(2027, &unsaved);
  EXPECT_FALSE(unsaved);
  year =
      WithDayCopy(std::move(year), kEve, {"the eve, later\n", {Coloured(40)}}, false, Coloured(0));
  ASSERT_EQ(Save(year, &failure), B_OK) << failure;
  EXPECT_EQ(OnDisk(2026, kEve).text, "the eve, later\n");
  EXPECT_EQ(OnDisk(2026, kNewYear).text, "from the eve\n");
}

TEST_F(NewYearFiles, ANeighbourThatCannotBeReadIsNeverReplacedAndTheSaveSaysSo)
{
  StyledText year = Load(2026);
  fs::create_directory(fs::path(fFolder.Path()) / "2027.pn");
  year = WithDayCopy(std::move(year), kNewYear, {"kept\n", {Coloured(30)}}, false, Coloured(0));
  std::string failure;
  EXPECT_NE(Save(year, &failure), B_OK);
  EXPECT_NE(failure.find("\"2027.pn\""), std::string::npos) << failure;
  EXPECT_TRUE(fs::is_directory(fs::path(fFolder.Path()) / "2027.pn"));
  // The year's own file holds the text all the same.
  EXPECT_EQ(OnDisk(2026, kNewYear).text, "kept\n");
}

} // namespace
