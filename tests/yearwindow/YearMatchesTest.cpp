#include "yearwindow/YearMatches.h"

#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/storage/TempFolder.h"

namespace {

std::vector<YearMatch> Matches(int32 fileYear, const std::string& text, const std::string& pattern,
                               bool ignoreCase)
{
  std::vector<YearMatch> found;
  FindInYearText(fileYear, text, pattern, ignoreCase, 1000, [&](const YearMatch& match) {
    found.push_back(match);
    return true;
  });
  return found;
}

TEST(YearMatchesTest, EachMatchKnowsItsDayItsLineAndWhereItLiesInTheDay)
{
  const std::string text = "**Dec 29 Sun**\nwalk at the end\n**Jan  1 Wed**\nNew Year.\n"
                           "A long Walk, then a WALK home\n**Dec 31 Wed**\nlast walk\n"
                           "**Jan  1 Thu**\nwalk into the next\n";
  struct Expected {
    int32 year, month, day, offset;
    const char* line;
    int32 markStart;
  } expected[] = {
      {2024, 12, 29, 0, "walk at the end", 0},
      {2025, 1, 1, 17, "A long Walk, then a WALK home", 7},
      {2025, 1, 1, 30, "A long Walk, then a WALK home", 20},
      {2025, 12, 31, 5, "last walk", 5},
      {2026, 1, 1, 0, "walk into the next", 0},
  };
  const std::vector<YearMatch> found = Matches(2025, text, "wAlK", true);
  ASSERT_EQ(found.size(), std::size(expected));
  for (size_t i = 0; i < found.size(); i++) {
    EXPECT_EQ(found[i].fileYear, 2025);
    EXPECT_EQ(found[i].year, expected[i].year) << i;
    EXPECT_EQ(found[i].month, expected[i].month) << i;
    EXPECT_EQ(found[i].day, expected[i].day) << i;
    EXPECT_EQ(found[i].dayOffset, expected[i].offset) << i;
    EXPECT_EQ(found[i].length, 4);
    EXPECT_EQ(found[i].line, expected[i].line) << i;
    EXPECT_EQ(found[i].lineMatchStart, expected[i].markStart) << i;
  }
  EXPECT_EQ(found[1].header, "Jan  1 Wed");
  // Case respected: only the small letters.
  EXPECT_EQ(Matches(2025, text, "walk", false).size(), 3u);

  // Past the detailed ones, the rest are counted by the same rules.
  int32 detailed = 0;
  EXPECT_EQ(FindInYearText(2025, text, "walk", true, 2,
                           [&](const YearMatch&) {
                             detailed++;
                             return true;
                           }),
            5);
  EXPECT_EQ(detailed, 2);
  EXPECT_EQ(FindInYearText(2025, "**Jan  1 Wed**\nWed\n**Jan  2 Thu**\n", "Wed", false, 0,
                           [](const YearMatch&) { return true; }),
            1);
}

TEST(YearMatchesTest, HeadersAndTextBeforeTheFirstDayHoldNoMatch)
{
  const std::string text = "Sun before any day\n**Mar  1 Sun**\nSunny\n";
  const std::vector<YearMatch> found = Matches(2026, text, "Sun", false);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].line, "Sunny");
  EXPECT_TRUE(Matches(2026, text, "", true).empty());
  EXPECT_TRUE(Matches(2026, "", "x", true).empty());
}

TEST(YearMatchesTest, JapaneseHeadersAndLongLinesCutAtCharacters)
{
  std::string longLine;
  for (int i = 0; i < 40; i++)
    longLine += "日記";
  const std::string text = "** 3月 1日(日)**\n" + longLine + "散歩" + longLine + "\n";
  const std::vector<YearMatch> found = Matches(2026, text, "散歩", true);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].month, 3);
  EXPECT_EQ(found[0].day, 1);
  EXPECT_EQ(found[0].dayOffset, static_cast<int32>(longLine.size()));
  EXPECT_LE(found[0].line.size(), 60u + 6u + 60u);
  // Whole characters on both sides: every cut lies on a character boundary.
  EXPECT_EQ(found[0].line.size() % 3, 0u);
  EXPECT_EQ(found[0].line.substr(static_cast<size_t>(found[0].lineMatchStart), 6), "散歩");
}

TEST(YearMatchesTest, YearsWithFilesOfTheLanguageNewestFirst)
{
  TempFolder folder;
  for (const char* name : {"2024.pn", "2026.pn", "2025.pnj", "1999.pn", "notes.pn", "2026.pn.bak",
                           ".2027.pn.saving", "12345.pn"})
    folder.Write(name, "");
  EXPECT_EQ(YearsWithFiles(folder.Path().c_str(), false),
            (std::vector<int32>{12345, 2026, 2024, 1999}));
  EXPECT_EQ(YearsWithFiles(folder.Path().c_str(), true), (std::vector<int32>{2025}));
  EXPECT_TRUE(YearsWithFiles((folder / "missing").c_str(), false).empty());
}

// A year file larger than memory (a sparse one) is refused unread, never a crash.
TEST(YearMatchesTest, AYearFileFarTooLargeIsNotRead)
{
  TempFolder folder;
  folder.Write("2030.pn", "");
  ASSERT_EQ(::truncate((folder / "2030.pn").c_str(), off_t(30) << 30), 0);
  folder.Write("2031.pn", "**Jan  1 Thu**\nsnow\n");
  std::vector<char> buffer;
  size_t length = 1;
  EXPECT_EQ(ReadYearText(folder.Path().c_str(), "2030.pn", &buffer, &length), B_NO_MEMORY);
  EXPECT_EQ(length, 0u);
  EXPECT_TRUE(buffer.empty());
  EXPECT_EQ(ReadYearText(folder.Path().c_str(), "2031.pn", &buffer, &length), B_OK);
  EXPECT_EQ(std::string(buffer.data(), length), "**Jan  1 Thu**\nsnow\n");
}

} // namespace
