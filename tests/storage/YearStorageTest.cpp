// The year as text and runs, without a view: the data folder, load and save, and
// where the week's days go back.
#include "storage/YearStorage.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "calendar/YYMMDD.h"
#include "storage/YearSkeleton.h"

namespace {

namespace fs = std::filesystem;

TEST(YearStorageFolder, TheDataFolderIsPrivateToTheUser)
{
  char pattern[] = "/tmp/pnconfig-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path config = pattern;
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
  fs::remove_all(config);
}

// A year text that lost its later headers: the shown days up to the last changed one
// get their skeleton entries back at the end, in date order, on a line of their own.
TEST(YearStorageMerge, TheLostHeadersOfTheShownDaysComeBackAtTheEnd)
{
  const std::string english = yearSkeleton(2024, false);
  const std::string japanese = yearSkeleton(2024, true);
  const std::string tuesdayOn = english.substr(0, english.find("**Mar 12 Tue**"));
  const struct {
    const char* name;
    bool japanese;
    std::string text;
    int32 lastDay;
    std::string entries; // empty: nothing is missing
  } cases[] = {
      {"whole year", false, english, 6, ""},
      {"cut inside a line", false, english.substr(0, 1000), 3,
       "\n**Mar 10 Sun**\n\n**Mar 11 Mon**\n\n**Mar 12 Tue**\n\n**Mar 13 Wed**\n\n"},
      {"cut after Monday", false, tuesdayOn, 4,
       "**Mar 12 Tue**\n\n**Mar 13 Wed**\n\n**Mar 14 Thu**\n\n"},
      {"changed day before the cut", false, tuesdayOn, 1, ""},
      {"empty year", false, "", 0, "**Mar 10 Sun**\n\n"},
      {"Japanese", true, japanese.substr(0, japanese.find("** 3月10日(日)**")), 1,
       "** 3月10日(日)**\n\n** 3月11日(月)**\n\n"},
  };
  for (const auto& c : cases) {
    dateJp = c.japanese;
    getLabels(2024, 3, 13);
    YearStorage storage(*be_plain_font);
    storage.LocateWeek(c.text.data(), static_cast<int32>(c.text.size()));
    std::string entries = "old";
    EXPECT_EQ(storage.MissingEntries(c.text, c.lastDay, &entries), !c.entries.empty()) << c.name;
    EXPECT_EQ(entries, c.entries) << c.name;
    if (entries.empty()) {
      continue;
    }
    // Appended, every day up to the changed one is found again, each slice one line
    // feed as in a new year.
    const std::string mended = c.text + entries;
    storage.LocateWeek(mended.data(), static_cast<int32>(mended.size()));
    for (int32 i = 0; i <= c.lastDay; i++) {
      EXPECT_TRUE(storage.headerFound[i]) << c.name << " " << i;
    }
    EXPECT_EQ(storage.dayEnd[c.lastDay], static_cast<int32>(mended.size())) << c.name;
    EXPECT_EQ(storage.dayEnd[c.lastDay] - storage.dayStart[c.lastDay], 1) << c.name;
  }
  dateJp = false;
}

TEST(YearStorageFile, TextAndRunsComeBackAsSavedAndAnUnreadableYearIsNeverReplaced)
{
  char pattern[] = "/tmp/pnyear-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  dateJp = false;
  YearStorage storage(*be_plain_font);
  ASSERT_EQ(storage.SetDataFolder(dir.c_str()), B_OK);
  storage.SetYear(2024);

  // No file: the skeleton in the default run, nothing to tell.
  LoadedYear year = storage.Load();
  EXPECT_EQ(year.text, yearSkeleton(2024, false));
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
  storage.SetYear(2025);
  year = storage.Load();
  EXPECT_NE(year.alert.find("Could not read the diary file \"2025.pn\""), std::string::npos);
  EXPECT_EQ(year.alertButton, "OK");
  storage.yearModified = true;
  EXPECT_NE(storage.Save(year.text, year.runs.get(), &failure), B_OK);
  EXPECT_NE(failure.find("Could not save the diary file \"2025.pn\""), std::string::npos);
  EXPECT_TRUE(storage.yearModified);
  EXPECT_TRUE(fs::is_directory(dir / "2025.pn"));
  fs::remove_all(dir);
}

} // namespace
