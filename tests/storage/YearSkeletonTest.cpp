/*
 * Checks the blank year text of dated header lines against a second calculation built on
 * std::chrono. HeaderOf writes one header, and OracleSkeleton strings the headers together week by
 * week and reports its block count. A few years are also pinned to literal headers, so that a
 * mistake shared by both calculations would still show. Sizes are in bytes: an English entry takes
 * 16 and a Japanese one 21, blank line included, which makes weeks of 112 and 147.
 */
#include "storage/YearSkeleton.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "calendar/DateRules.h"

namespace {

namespace ch = std::chrono;

const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// Indexed like kDays by weekday::c_encoding(), where Sunday is 0. Each sign takes three bytes in
// UTF-8.
const char* const kDaysJ[7] = {"日", "月", "火", "水", "木", "金", "土"};

// The header line of a date, written from the standard library's calendar.
std::string HeaderOf(ch::sys_days date, bool japanese)
{
  const ch::year_month_day ymd(date);
  const unsigned wd = ch::weekday(date).c_encoding();
  const unsigned m = static_cast<unsigned>(ymd.month());
  const unsigned d = static_cast<unsigned>(ymd.day());
  char line[64];
  if (japanese) {
    // %2u pads with a space, so 1 and 31 take the same width and each Japanese header is 20 bytes
    // with its line feed; the English one is 15.
    std::snprintf(line, sizeof line, "**%2u月%2u日(%s)**\n", m, d, kDaysJ[wd]);
  } else {
    std::snprintf(line, sizeof line, "**%s %2u %s**\n", kMonths[m - 1], d, kDays[wd]);
  }
  return line;
}

// The whole skeleton as the oracle sees it: every week that the year touches, from the
// Sunday on or before 1 January, and one week more.
std::string OracleSkeleton(int y, bool japanese, int* blocks)
{
  const ch::sys_days newYear = ch::sys_days(ch::year(y) / ch::January / 1);
  const ch::sys_days newYearsEve = ch::sys_days(ch::year(y) / ch::December / 31);
  // c_encoding() is the number of days since Sunday. 1 January 2024 is a Monday, so one day is
  // taken off and the first block starts on 31 December 2023.
  const ch::sys_days first = newYear - ch::days(ch::weekday(newYear).c_encoding());
  const ch::sys_days last = newYearsEve - ch::days(ch::weekday(newYearsEve).c_encoding());
  *blocks = static_cast<int>((last - first).count() / 7) + 2;
  std::string text;
  for (int block = 0; block < *blocks; block++) {
    for (int i = 0; i < 7; i++) {
      text += HeaderOf(first + ch::days(7 * block + i), japanese);
      text += '\n';
    }
  }
  return text;
}

std::string FirstLine(const std::string& text)
{
  return text.substr(0, text.find('\n') + 1);
}

std::string LastHeader(const std::string& text, bool japanese)
{
  // The last entry ends with a blank line's line feed, which is left out so that the result
  // compares with a header and its own line feed.
  const size_t entry = japanese ? 21 : 16;
  return text.substr(text.size() - entry, entry - 1);
}

class YearSkeletonTest : public ::testing::Test {};

struct SkeletonCase {
  int year;
  int blocks;
  const char* first;
  const char* last;
  const char* firstJ;
  const char* lastJ;
};

TEST_F(YearSkeletonTest, BlockCountsAndFirstAndLastHeaders)
{
  // Usual years give 54 blocks. Leap years that start on a Saturday, such as 2000 and 2028, touch
  // one week more and give 55.
  const SkeletonCase cases[] = {
      {2023, 54, "**Jan  1 Sun**\n", "**Jan 13 Sat**\n", "** 1月 1日(日)**\n",
       "** 1月13日(土)**\n"},
      {2024, 54, "**Dec 31 Sun**\n", "**Jan 11 Sat**\n", "**12月31日(日)**\n",
       "** 1月11日(土)**\n"},
      {2000, 55, "**Dec 26 Sun**\n", "**Jan 13 Sat**\n", "**12月26日(日)**\n",
       "** 1月13日(土)**\n"},
      {2028, 55, "**Dec 26 Sun**\n", "**Jan 13 Sat**\n", "**12月26日(日)**\n",
       "** 1月13日(土)**\n"},
  };
  for (const SkeletonCase& c : cases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(YearSkeletonBlocks(c.year), c.blocks);
    const std::string english = YearSkeleton(c.year, false);
    const std::string japanese = YearSkeleton(c.year, true);
    EXPECT_EQ(english.size(), static_cast<size_t>(c.blocks) * 112);
    EXPECT_EQ(japanese.size(), static_cast<size_t>(c.blocks) * 147);
    EXPECT_EQ(FirstLine(english), c.first);
    EXPECT_EQ(FirstLine(japanese), c.firstJ);
    EXPECT_EQ(LastHeader(english, false), c.last);
    EXPECT_EQ(LastHeader(japanese, true), c.lastJ);
  }
}

TEST_F(YearSkeletonTest, FirstEntriesOf2000)
{
  EXPECT_EQ(YearSkeleton(2000, false).substr(0, 32), "**Dec 26 Sun**\n\n**Dec 27 Mon**\n\n");
  EXPECT_EQ(YearSkeleton(2000, true).substr(0, 42), "**12月26日(日)**\n\n**12月27日(月)**\n\n");
}

TEST_F(YearSkeletonTest, EveryYearMatchesTheCalendarOfTheStandardLibrary)
{
  for (int y = 1901; y <= 2100; y++) {
    for (bool japanese : {false, true}) {
      int blocks = 0;
      const std::string expected = OracleSkeleton(y, japanese, &blocks);
      // ASSERT stops at the first wrong year instead of printing up to 400 whole skeletons.
      ASSERT_EQ(YearSkeleton(y, japanese), expected) << y << (japanese ? " ja" : " en");
      ASSERT_EQ(YearSkeletonBlocks(y), blocks) << y;
    }
  }
}

TEST_F(YearSkeletonTest, YearsFarFromTodayStillGiveWholeBlocks)
{
  // 99999 is beyond what std::chrono::year can hold, so the oracle cannot serve here; whole blocks
  // and the 54-block minimum are checked instead.
  for (int y : {10000, 99999, 1, 0, -1, -4713}) {
    SCOPED_TRACE(y);
    const std::string text = YearSkeleton(y, false);
    EXPECT_EQ(text.size() % 112, 0u);
    EXPECT_GE(text.size(), 54u * 112);
  }
}

} // namespace
