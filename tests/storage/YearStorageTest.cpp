// The year as text and runs, without a view: the data folder, load and save, and
// where the week's days go back.
#include "storage/YearStorage.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <AttributeStore.h>

#include "calendar/WeekTexts.h"
#include "storage/YearSkeleton.h"
#include "tests/platform/storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;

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

// A year text that lost its later headers: the shown days up to the last changed one
// get their skeleton entries back at the end, in date order, on a line of their own;
// a changed day's header line without its line feed gets one (from the entry after
// it, when one comes there).
TEST(YearStorageMerge, TheHeadersOfChangedDaysAreMendedBeforeTheyAreWritten)
{
  const std::string english = YearSkeleton(2024, false);
  const std::string japanese = YearSkeleton(2024, true);
  const size_t tuesday = english.find("**Mar 12 Tue**");
  const std::string tuesdayOn = english.substr(0, tuesday);
  // Wednesday's header line without its line feed, at the end and before Thursday's.
  const std::string wednesdayCut = english.substr(0, english.find("**Mar 13 Wed**") + 14);
  std::string runTogether = english;
  runTogether.erase(english.find("**Mar 14 Thu**") - 2, 2);
  const int32 wednesdayEnd = static_cast<int32>(wednesdayCut.size());
  using Repairs = std::vector<std::pair<int32, std::string>>;
  const struct {
    const char* name;
    bool japanese;
    std::string text;
    std::vector<int> changed;
    Repairs repairs;
  } cases[] = {
      {"whole year", false, english, {0, 3, 6}, {}},
      {"cut inside a line",
       false,
       english.substr(0, 1000),
       {3},
       {{1000, "\n**Mar 10 Sun**\n\n**Mar 11 Mon**\n\n**Mar 12 Tue**\n\n**Mar 13 Wed**\n\n"}}},
      {"cut after Monday",
       false,
       tuesdayOn,
       {1, 4},
       {{static_cast<int32>(tuesday), "**Mar 12 Tue**\n\n**Mar 13 Wed**\n\n**Mar 14 Thu**\n\n"}}},
      {"changed day before the cut", false, tuesdayOn, {1}, {}},
      {"empty year", false, "", {0}, {{0, "**Mar 10 Sun**\n\n"}}},
      {"Japanese",
       true,
       japanese.substr(0, japanese.find("** 3月10日(日)**")),
       {1},
       {{static_cast<int32>(japanese.find("** 3月10日(日)**")),
         "** 3月10日(日)**\n\n** 3月11日(月)**\n\n"}}},
      {"header line cut at the end",
       false,
       wednesdayCut,
       {3, 4},
       {{wednesdayEnd, "\n**Mar 14 Thu**\n\n"}}},
      {"header line cut, its day unchanged", false, wednesdayCut, {2}, {}},
      {"header lines run together",
       false,
       runTogether,
       {3},
       {{static_cast<int32>(runTogether.find("**Mar 14 Thu**")), "\n"}}},
  };
  for (const auto& c : cases) {
    const WeekHeaders week = WeekHeadersOf(2024, 3, 13, c.japanese);
    YearStorage storage(*be_plain_font);
    storage.LocateWeek(c.text.data(), static_cast<int32>(c.text.size()), week);
    bool changed[7] = {};
    for (int i : c.changed)
      changed[i] = true;
    Repairs repairs;
    for (const YearInsertion& repair : storage.HeaderRepairs(c.text, changed))
      repairs.emplace_back(repair.offset, repair.text);
    EXPECT_EQ(repairs, c.repairs) << c.name;

    // Applied in order, every changed day is found after a whole header line.
    std::string mended = c.text;
    for (const auto& [offset, text] : repairs)
      mended.insert(static_cast<size_t>(offset), text);
    storage.LocateWeekAgain(mended.data(), static_cast<int32>(mended.size()));
    for (int i : c.changed) {
      const int32 lineLength = c.japanese ? 20 : 15;
      const int32 header = storage.dayStart[i] - lineLength;
      ASSERT_GE(header, 0) << c.name << " " << i;
      EXPECT_EQ(mended.compare(static_cast<size_t>(header), static_cast<size_t>(lineLength),
                               week.lines[i]),
                0)
          << c.name << " " << i;
    }
  }
}

TEST(YearStorageFile, TextAndRunsComeBackAsSavedAndAnUnreadableYearIsNeverReplaced)
{
  TempFolder folder;
  const fs::path dir = folder.Path();
  YearStorage storage(*be_plain_font);
  ASSERT_EQ(storage.SetDataFolder(dir.c_str()), B_OK);
  storage.SetYear(2024, false);

  // No file: the skeleton in the default run, nothing to tell.
  LoadedYear year = storage.Load();
  EXPECT_EQ(year.text, YearSkeleton(2024, false));
  ASSERT_NE(year.runs, nullptr);
  ASSERT_EQ(year.runs->Count(), 1);
  EXPECT_EQ(year.runs->runs[0], storage.defaultRun.runs[0]);
  EXPECT_TRUE(year.alert.empty());

  text_run_array runs(2);
  runs.runs[1].offset = 4;
  runs.runs[1].color = {255, 0, 0, 255};
  runs.runs[1].font.SetSize(20);
  std::string failure;
  storage.yearModified = true;
  ASSERT_EQ(storage.Save("red words\n", &runs, &failure), B_OK) << failure;
  EXPECT_FALSE(storage.yearModified);
  year = storage.Load();
  EXPECT_EQ(year.text, "red words\n");
  ASSERT_NE(year.runs, nullptr);
  ASSERT_EQ(year.runs->Count(), 2);
  EXPECT_EQ(year.runs->runs[1], runs.runs[1]);

  // A year file that cannot be read: said so at the load, refused at the save.
  fs::create_directory(dir / "2025.pn");
  storage.SetYear(2025, false);
  year = storage.Load();
  EXPECT_NE(year.alert.find("Could not read the diary file \"2025.pn\""), std::string::npos);
  EXPECT_EQ(year.alertButton, "OK");
  storage.yearModified = true;
  EXPECT_NE(storage.Save(year.text, year.runs.get(), &failure), B_OK);
  EXPECT_NE(failure.find("Could not save the diary file \"2025.pn\""), std::string::npos);
  EXPECT_TRUE(storage.yearModified);
  EXPECT_TRUE(fs::is_directory(dir / "2025.pn"));
}

TEST(YearStorageFile, ASaveThatAnUntrustedAttributeStoreRefusesNamesTheStore)
{
  TempFolder folder;
  TempFolder elsewhere;
  const fs::path dir = folder.Path();
  const std::string store = AttributeStore::FolderNameFor(geteuid());
  // A link where the store should be: the styles must not be spilled through it.
  fs::create_directory_symlink(elsewhere.Path(), dir / store);
  YearStorage storage(*be_plain_font);
  ASSERT_EQ(storage.SetDataFolder(dir.c_str()), B_OK);
  storage.SetYear(2024, false);
  storage.Load();

  // Thousands of distinct styles: far more than the file's own attribute space holds.
  const int32 count = 3000;
  text_run_array runs(count);
  for (int32 i = 0; i < count; i++) {
    runs.runs[i].offset = i * 10;
    runs.runs[i].color = {static_cast<uint8>(i), static_cast<uint8>(i >> 8), 0, 255};
  }
  storage.yearModified = true;
  std::string failure;
  EXPECT_NE(storage.Save(std::string(count * 10, 'x'), &runs, &failure), B_OK);
  EXPECT_NE(failure.find("Could not save the diary file \"2024.pn\""), std::string::npos);
  EXPECT_NE(failure.find(store), std::string::npos) << failure;
  EXPECT_TRUE(storage.yearModified);
  EXPECT_FALSE(fs::exists(dir / "2024.pn"));
  EXPECT_TRUE(fs::is_empty(elsewhere.Path()));
}

} // namespace
