/*
 * Checks the texts built for today's date and for the month headers, in English and Japanese,
 * including a header cut short by a small buffer.
 */
#include "calpanel/MonthTexts.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "calendar/TodayClock.h"
#include "calendar/YYMMDD.h"

namespace {

class MonthTexts : public ::testing::Test {
protected:
  // dateJp is shared by the whole program, so its value is saved here and put back after each
  // test.
  void SetUp() override { fSavedJp = dateJp; }
  void TearDown() override
  {
    dateJp = fSavedJp;
    ReleaseTodayClock();
  }

  static std::string DateOn(int y, int m, int d, bool japanese)
  {
    // The clock must be fixed before getToday, which reads the date that GetDateString then
    // writes.
    FixTodayClock(y, m, d);
    getToday();
    dateJp = japanese;
    char buffer[64];
    // Filled with non-zero bytes so that the text can end correctly only if the function writes
    // its own terminator.
    std::memset(buffer, 'x', sizeof buffer);
    GetDateString(buffer);
    return buffer;
  }

  bool fSavedJp = false;
};

TEST_F(MonthTexts, TodaysDateInBothLanguages)
{
  EXPECT_EQ(DateOn(2002, 12, 21, false), "Sat Dec 21");
  EXPECT_EQ(DateOn(2002, 12, 7, false), "Sat Dec  7");
  EXPECT_EQ(DateOn(2002, 12, 21, true), "2002年12月21日 (土)");
  EXPECT_EQ(DateOn(2026, 1, 5, true), "2026年1月5日 (月)");
}

struct HeaderCase {
  long month, year;
  float cellWidth;
  bool japanese;
  const char* text;
};

const HeaderCase headers[] = {
    {11, 2002, 27, false, "Nov -  2002"},      {11, 2002, 53.9f, false, "Nov -  2002"},
    {11, 2002, 54, false, "November -  2002"}, {1, 2003, 60, false, "January -  2003"},
    {11, 2002, 27, true, "2002 年 -  11 月"},  {1, 2003, 60, true, "2003 年 -  1 月"},
};

TEST_F(MonthTexts, MonthHeadersByColumnWidthAndLanguage)
{
  for (const HeaderCase& c : headers) {
    char buffer[64];
    MonthHeaderText(buffer, sizeof buffer, c.month, c.year, c.cellWidth, c.japanese);
    EXPECT_STREQ(buffer, c.text);
  }
}

TEST_F(MonthTexts, HeaderTextNeverPassesItsBuffer)
{
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  // Told of 6 bytes, the function may write five letters and the terminator; the byte after them
  // must keep its x.
  MonthHeaderText(buffer, 6, 9, 2002, 80, false);
  EXPECT_STREQ(buffer, "Septe");
  EXPECT_EQ(buffer[6], 'x');
}

} // namespace
