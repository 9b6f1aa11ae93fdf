// Dates as a screen reader says them, and the moves of the calendars' day cursor.
#include <chrono>

#include <gtest/gtest.h>

#include "calpanel/SpokenDates.h"

namespace {

TEST(SpokenDatesTest, DaysMonthsAndWeeksInBothLanguages)
{
  const struct {
    CalendarDate date;
    const char* day;
    const char* dayJ;
    const char* month;
    const char* monthJ;
    const char* week;
    const char* weekJ;
  } cases[] = {
      // A week across the year's end, from its Thursday.
      {{2026, 12, 31},
       "Thursday 31 December 2026",
       "2026年12月31日(木)",
       "December 2026",
       "2026年12月",
       "Week of 27 December 2026 to 2 January 2027",
       "2026年12月27日(日)から2027年1月2日(土)までの週"},
      // A Sunday begins its own week; a leap day.
      {{2028, 2, 27},
       "Sunday 27 February 2028",
       "2028年2月27日(日)",
       "February 2028",
       "2028年2月",
       "Week of 27 February 2028 to 4 March 2028",
       "2028年2月27日(日)から2028年3月4日(土)までの週"},
      {{2028, 2, 29},
       "Tuesday 29 February 2028",
       "2028年2月29日(火)",
       "February 2028",
       "2028年2月",
       "Week of 27 February 2028 to 4 March 2028",
       "2028年2月27日(日)から2028年3月4日(土)までの週"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day);
    EXPECT_EQ(SpokenDate(c.date, false), c.day);
    EXPECT_EQ(SpokenDate(c.date, true), c.dayJ);
    EXPECT_EQ(SpokenMonth(c.date.year, c.date.month, false), c.month);
    EXPECT_EQ(SpokenMonth(c.date.year, c.date.month, true), c.monthJ);
    EXPECT_EQ(SpokenWeek(c.date, false), c.week);
    EXPECT_EQ(SpokenWeek(c.date, true), c.weekJ);
  }
  EXPECT_EQ(SpokenDate(CalendarDate{}, false), "") << "no date, no words";
}

TEST(SpokenDatesTest, TheCursorMovesByDaysAndMonthsAcrossTheYearsEnds)
{
  const struct {
    CalendarDate from;
    int32 days;
    int32 months;
    CalendarDate to;
  } moves[] = {
      {{2026, 12, 31}, 1, 0, {2027, 1, 1}},  {{2027, 1, 1}, -7, 0, {2026, 12, 25}},
      {{2028, 2, 28}, 1, 0, {2028, 2, 29}},  {{2027, 2, 28}, 1, 0, {2027, 3, 1}},
      {{2026, 1, 31}, 0, 1, {2026, 2, 28}},  {{2028, 1, 31}, 0, 1, {2028, 2, 29}},
      {{2026, 12, 15}, 0, 1, {2027, 1, 15}}, {{2027, 1, 15}, 0, -1, {2026, 12, 15}},
      {{2026, 3, 31}, 0, -1, {2026, 2, 28}},
  };
  for (const auto& m : moves) {
    const CalendarDate moved =
        m.months != 0 ? DateMovedByMonths(m.from, m.months) : DateMovedBy(m.from, m.days);
    EXPECT_EQ(moved, m.to) << m.from.year << "-" << m.from.month << "-" << m.from.day << " by "
                           << m.days << " days, " << m.months << " months";
  }
}

// The week window's month and year steps move by these, against the calendar library:
// a month on is the same day of the month, or the month's last day when it is shorter.
TEST(SpokenDatesTest, MonthAndYearMovesAgreeWithTheCalendarLibrary)
{
  namespace ch = std::chrono;
  const ch::sys_days first = ch::sys_days{ch::year{1899} / ch::January / 1};
  const ch::sys_days last = ch::sys_days{ch::year{2101} / ch::December / 31};
  for (ch::sys_days date = first; date <= last; date += ch::days{1}) {
    const ch::year_month_day start{date};
    const CalendarDate from{int(start.year()), int(unsigned(start.month())),
                            int(unsigned(start.day()))};
    for (int32 months : {-1, 1, -12, 12, -13, 25}) {
      ch::year_month_day expected = start + ch::months{months};
      if (!expected.ok())
        expected = ch::year_month_day{expected.year() / expected.month() / ch::last};
      const CalendarDate to{int(expected.year()), int(unsigned(expected.month())),
                            int(unsigned(expected.day()))};
      ASSERT_EQ(DateMovedByMonths(from, months), to)
          << from.year << "-" << from.month << "-" << from.day << " by " << months;
    }
  }
}

} // namespace
