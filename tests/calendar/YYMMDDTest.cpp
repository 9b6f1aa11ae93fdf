/*
 * Checks the calendar arithmetic against hand-picked dates and against std::chrono as an
 * independent reference. The weekday and month-length functions take their date as arguments,
 * while normalizeYMD and getToday work on the globals year, month and day. Those tests therefore
 * set the globals or fix the clock first, call the function and read the globals back.
 */
#include "calendar/YYMMDD.h"

#include <chrono>
#include <cstring>

#include <gtest/gtest.h>

#include "calendar/TodayClock.h"

namespace {

namespace ch = std::chrono;

// The month-length table leaves d at 0, since daysInMonth takes no day.
struct DateCase {
  long y, m, d;
  long expected;
};

TEST(DayOfWeek, KnownDates)
{
  const DateCase cases[] = {
      {2000, 1, 1, 6},  // Saturday
      {2000, 3, 1, 3},  // Wednesday: 2000 is a leap year
      {1900, 3, 1, 4},  // Thursday: 1900 is not
      {1, 1, 1, 1},     // the count starts on a Monday
      {2026, 12, 22, 2} // Tuesday
  };
  for (const auto& c : cases) {
    EXPECT_EQ(getDayOfWeek(c.y, c.m, c.d), c.expected) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST(DayOfWeek, YearsBeforeOneStillGiveAWeekdayIndex)
{
  // In C++ the remainder of a negative number is negative or zero, so these years would show an
  // index below 0.
  for (long y = -400; y <= 0; y++) {
    long w = getDayOfWeek(y, 1, 1);
    EXPECT_GE(w, 0);
    EXPECT_LE(w, 6);
  }
}

TEST(DaysInMonth, LeapRuleWithTwoDigitYears)
{
  // Two-digit years count from 1900: 96 is 1996, a leap year, and 0 is 1900, which is not.
  const DateCase cases[] = {{2000, 2, 0, 29}, {1900, 2, 0, 28}, {2024, 2, 0, 29}, {2023, 2, 0, 28},
                            {99, 2, 0, 28},   {96, 2, 0, 29},   {0, 2, 0, 28}, // 0 counts as 1900
                            {2023, 4, 0, 30}, {2023, 12, 0, 31}};
  for (const auto& c : cases) {
    EXPECT_EQ(daysInMonth(c.y, c.m), c.expected) << c.y << "-" << c.m;
  }
}

TEST(CalendarOracle, AgreesWithChronoFrom1601To2400)
{
  ch::sys_days first = ch::year_month_day{ch::year{1601}, ch::January, ch::day{1}};
  ch::sys_days last = ch::year_month_day{ch::year{2400}, ch::December, ch::day{31}};
  for (ch::sys_days t = first; t <= last; t += ch::days{1}) {
    ch::year_month_day ymd{t};
    long y = int(ymd.year()), m = unsigned(ymd.month()), d = unsigned(ymd.day());
    // c_encoding counts from Sunday as 0, the same numbering that getDayOfWeek is held to.
    ASSERT_EQ(getDayOfWeek(y, m, d), long(ch::weekday{t}.c_encoding()))
        << y << "-" << m << "-" << d;
    // The month's length is compared once a month, on its first day.
    if (d == 1) {
      auto lastDay = ch::year_month_day_last{ymd.year(), ch::month_day_last{ymd.month()}}.day();
      ASSERT_EQ(daysInMonth(y, m), long(unsigned(lastDay))) << y << "-" << m;
    }
  }
}

// The first three fields are the date put in, the e fields the date expected back.
struct Normalized {
  int32 y, m, d;
  int32 ey, em, ed;
};

// Writes the globals unchecked, so a test can hand normalizeYMD a month or day out of range.
void SetCurrent(int32 y, int32 m, int32 d)
{
  year = y;
  month = m;
  day = d;
}

TEST(NormalizeYMD, StepsCarryIntoTheNextMonthOrYear)
{
  // Day 400 of January 2023 shows the walk: less the 365 days of 2023 it is 35 January 2024, and
  // less 31 more it is 4 February. Month 0 is the December before, so month -12 is December 2021.
  const Normalized cases[] = {
      {2023, 2, 31, 2023, 3, 3},   // 31 ch::January stepped by a month
      {2024, 2, 31, 2024, 3, 2},   // ... in a leap year
      {2001, 2, 29, 2001, 3, 1},   // 29 ch::February 2000 stepped by a year
      {2023, 1, -6, 2022, 12, 25}, // 1 ch::January stepped back a week
      {2023, 0, 15, 2022, 12, 15},   {2023, 13, 15, 2024, 1, 15},
      {2023, -12, 15, 2021, 12, 15}, {2023, 1, 400, 2024, 2, 4}, // walks month by month
      {2023, 12, 32, 2024, 1, 1},    {2024, 3, 0, 2024, 2, 29},
      {2023, 6, 15, 2023, 6, 15}, // a valid date stays
  };
  for (const auto& c : cases) {
    SetCurrent(c.y, c.m, c.d);
    normalizeYMD();
    EXPECT_EQ(year, c.ey) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(month, c.em) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(day, c.ed) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST(CalendarOracle, NormalizeMatchesCivilDateArithmetic)
{
  const ch::year_month_day starts[] = {
      {ch::year{1999}, ch::December, ch::day{31}}, {ch::year{2000}, ch::February, ch::day{28}},
      {ch::year{2000}, ch::March, ch::day{1}},     {ch::year{1900}, ch::February, ch::day{28}},
      {ch::year{2023}, ch::January, ch::day{1}},   {ch::year{2024}, ch::February, ch::day{29}},
      {ch::year{2026}, ch::December, ch::day{22}}, {ch::year{2100}, ch::June, ch::day{30}},
      {ch::year{1700}, ch::November, ch::day{15}},
  };
  for (const auto& start : starts) {
    for (int k = -400; k <= 400; k++) {
      // The whole offset goes into the day: 31 December 1999 with k = 1 becomes day 32 and must
      // come back as 1 January 2000. An offset of 400 crosses more than a year either way.
      SetCurrent(int(start.year()), unsigned(start.month()), int(unsigned(start.day())) + k);
      normalizeYMD();
      ch::year_month_day expected{ch::sys_days{start} + ch::days{k}};
      ASSERT_EQ(year, int(expected.year())) << k;
      ASSERT_EQ(month, int(unsigned(expected.month()))) << k;
      ASSERT_EQ(day, int(unsigned(expected.day()))) << k;
    }
  }
}

class GetTodayTest : public ::testing::Test {
protected:
  // Runs after a failed assertion too, so the fixed day does not reach later tests.
  void TearDown() override { ReleaseTodayClock(); }
};

TEST_F(GetTodayTest, ReadsTheFixedDayIntoTodayAndTheCurrentDate)
{
  struct {
    int y, m, d, weekday;
  } cases[] = {
      {2002, 12, 21, 6}, {2000, 1, 1, 6}, {2024, 2, 29, 4}, {2026, 12, 22, 2}, {1999, 7, 4, 0}};
  for (const auto& c : cases) {
    FixTodayClock(c.y, c.m, c.d);
    getToday();
    EXPECT_EQ(thisYear, c.y);
    EXPECT_EQ(thisMonth, c.m);
    EXPECT_EQ(thisDay, c.d);
    EXPECT_EQ(year, c.y);
    EXPECT_EQ(month, c.m);
    EXPECT_EQ(day, c.d);
    EXPECT_EQ(dayOfWeek, c.weekday);
    // 24 characters of date and time, then the newline at index 24.
    EXPECT_EQ(std::strlen(timebuf), 25u) << timebuf;
    EXPECT_EQ(timebuf[24], '\n');
  }
}

TEST_F(GetTodayTest, TextIsTheCtimeFormatWhateverTheLocale)
{
  setlocale(LC_ALL, "C.UTF-8");
  FixTodayClock(2002, 12, 1);
  getToday();
  // The day is padded with a space to two places, which makes this part 11 characters long.
  EXPECT_EQ(std::string(timebuf, 11), "Sun Dec  1 ");
  // Index 19 skips the eight characters of the time of day, which the test leaves open.
  EXPECT_EQ(std::string(timebuf + 19), " 2002\n");
  EXPECT_STREQ(monthName, "Dec");
  EXPECT_STREQ(dowName, "Sun");
  setlocale(LC_ALL, "C");
}

TEST_F(GetTodayTest, FillsTheLabelsOfTodaysWeek)
{
  FixTodayClock(2000, 1, 1);
  // No call to getLabels is made here: getToday has to fill the week's labels itself.
  getToday();
  EXPECT_STREQ(DateLabel[6], "**Jan  1 Sat**\n");
  EXPECT_STREQ(DateLabel[0], "**Dec 26 Sun**\n");
}

} // namespace
