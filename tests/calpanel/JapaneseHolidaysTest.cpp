#include "calpanel/JapaneseHolidays.h"

#include <chrono>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace {

// A year's holidays as "MM-DD" words in date order, "s" after a substitute holiday and
// "c" after a citizens' holiday: the form the lists below are written in.
std::string HolidaysOfYear(int year)
{
  std::string out;
  for (int m = 1; m <= 12; m++) {
    MonthHolidays days = JapaneseHolidays(year, m);
    for (int d = 1; d <= 31; d++) {
      if (days[d] == HolidayKind::none) {
        continue;
      }
      char word[8];
      std::snprintf(word, sizeof word, "%02d-%02d", m, d);
      if (!out.empty()) {
        out += ' ';
      }
      out += word;
      if (days[d] == HolidayKind::substitute) {
        out += 's';
      } else if (days[d] == HolidayKind::citizens) {
        out += 'c';
      }
    }
  }
  return out;
}

struct YearCase {
  int year;
  const char* holidays;
};

// Each list worked out by hand from the law of its year (docs/holidays.md), the
// equinox days from their formulas, the weekdays from a printed calendar.
const YearCase wholeYears[] = {
    // The law took effect on 20 July 1948: only the autumn holidays of that year.
    {1948, "09-23 11-03 11-23"},
    // The first law: a Sunday holiday (1 and 15 January) has no day off.
    {1950, "01-01 01-15 03-21 04-29 05-03 05-05 09-23 11-03 11-23"},
    // The Crown Prince's wedding; 3 May on a Sunday, still no day off.
    {1959, "01-01 01-15 03-21 04-10 04-29 05-03 05-05 09-24 11-03 11-23"},
    // Respect for the Aged Day and Health and Sports Day begin; Foundation Day waits for 1967.
    {1966, "01-01 01-15 03-21 04-29 05-03 05-05 09-15 09-23 10-10 11-03 11-23"},
    {1967, "01-01 01-15 02-11 03-21 04-29 05-03 05-05 09-15 09-24 10-10 11-03 11-23"},
    // Substitute holidays from 12 April: none for 11 February, the first on 30 April.
    {1973, "01-01 01-15 02-11 03-21 04-29 04-30s 05-03 05-05 09-15 09-23 09-24s 10-10 11-03 "
           "11-23"},
    {1979, "01-01 01-15 02-11 02-12s 03-21 04-29 04-30s 05-03 05-05 09-15 09-24 10-10 11-03 "
           "11-23"},
    // The first citizens' holiday, 4 May; the vernal equinox on a Sunday.
    {1988, "01-01 01-15 02-11 03-20 03-21s 04-29 05-03 05-04c 05-05 09-15 09-23 10-10 11-03 "
           "11-23"},
    // Greenery Day on 29 April, the Emperor's Birthday on 23 December, the state funeral.
    {1989, "01-01 01-02s 01-15 01-16s 02-11 02-24 03-21 04-29 05-03 05-04c 05-05 09-15 09-23 "
           "10-10 11-03 11-23 12-23"},
    {1990, "01-01 01-15 02-11 02-12s 03-21 04-29 04-30s 05-03 05-04c 05-05 09-15 09-23 09-24s "
           "10-10 11-03 11-12 11-23 12-23 12-24s"},
    {1993, "01-01 01-15 02-11 03-20 04-29 05-03 05-04c 05-05 06-09 09-15 09-23 10-10 10-11s "
           "11-03 11-23 12-23"},
    // Marine Day begins; 4 May is a Saturday between two holidays.
    {1996, "01-01 01-15 02-11 02-12s 03-20 04-29 05-03 05-04c 05-05 05-06s 07-20 09-15 09-16s "
           "09-23 10-10 11-03 11-04s 11-23 12-23"},
    // Second Mondays for Coming of Age Day and Health and Sports Day.
    {2000, "01-01 01-10 02-11 03-20 04-29 05-03 05-04c 05-05 07-20 09-15 09-23 10-09 11-03 "
           "11-23 12-23"},
    // Third Mondays for Marine Day and Respect for the Aged Day; 4 May is a Sunday.
    {2003, "01-01 01-13 02-11 03-21 04-29 05-03 05-05 07-21 09-15 09-23 10-13 11-03 11-23 "
           "11-24s 12-23"},
    {2006, "01-01 01-02s 01-09 02-11 03-21 04-29 05-03 05-04c 05-05 07-17 09-18 09-23 10-09 "
           "11-03 11-23 12-23"},
    // Showa Day on 29 April, Greenery Day on 4 May.
    {2007, "01-01 01-08 02-11 02-12s 03-21 04-29 04-30s 05-03 05-04 05-05 07-16 09-17 09-23 "
           "09-24s 10-08 11-03 11-23 12-23 12-24s"},
    // A Sunday holiday's day off passes the holidays after it.
    {2009, "01-01 01-12 02-11 03-20 04-29 05-03 05-04 05-05 05-06s 07-20 09-21 09-22c 09-23 "
           "10-12 11-03 11-23 12-23"},
    // Mountain Day begins.
    {2016, "01-01 01-11 02-11 03-20 03-21s 04-29 05-03 05-04 05-05 07-18 08-11 09-19 09-22 "
           "10-10 11-03 11-23 12-23"},
    // The enthronement: 1 May and 22 October, with the days between made citizens' holidays;
    // no Emperor's Birthday at all.
    {2019, "01-01 01-14 02-11 03-21 04-29 04-30c 05-01 05-02c 05-03 05-04 05-05 05-06s 07-15 "
           "08-11 08-12s 09-16 09-23 10-14 10-22 11-03 11-04s 11-23"},
    // The Emperor's Birthday on 23 February; the Games' days in July and August, none in October.
    {2020, "01-01 01-13 02-11 02-23 02-24s 03-20 04-29 05-03 05-04 05-05 05-06s 07-23 07-24 "
           "08-10 09-21 09-22 11-03 11-23"},
    {2021, "01-01 01-11 02-11 02-23 03-20 04-29 05-03 05-04 05-05 07-22 07-23 08-08 08-09s "
           "09-20 09-23 11-03 11-23"},
    {2026, "01-01 01-12 02-11 02-23 03-20 04-29 05-03 05-04 05-05 05-06s 07-20 08-11 09-21 "
           "09-22c 09-23 10-12 11-03 11-23"},
    {2030, "01-01 01-14 02-11 02-23 03-20 04-29 05-03 05-04 05-05 05-06s 07-15 08-11 08-12s "
           "09-16 09-23 10-14 11-03 11-04s 11-23"},
};

TEST(JapaneseHolidays, WholeYearsFollowTheLawOfTheirYear)
{
  for (const YearCase& c : wholeYears) {
    EXPECT_EQ(HolidaysOfYear(c.year), c.holidays) << "year " << c.year;
  }
}

struct DayCase {
  int year, month, day;
  HolidayKind kind;
  const char* why;
};

constexpr HolidayKind none = HolidayKind::none;
constexpr HolidayKind national = HolidayKind::national;
constexpr HolidayKind substitute = HolidayKind::substitute;
constexpr HolidayKind citizens = HolidayKind::citizens;

// The edges of each change of the law, and the cases the month grid has always shown.
const DayCase days[] = {
    {1948, 5, 5, none, "before the law took effect"},
    {1965, 9, 15, none, "Respect for the Aged Day not yet"},
    {1966, 2, 11, none, "Foundation Day first held in 1967"},
    {1973, 2, 12, none, "Sunday holiday before substitutes began"},
    {1973, 4, 30, substitute, "first substitute holiday"},
    {1986, 5, 4, none, "a Sunday between two holidays stays a Sunday until 2006"},
    {1987, 5, 4, substitute, "a substitute is no citizens' holiday"},
    {1992, 5, 4, substitute, "Monday after Constitution Day on a Sunday"},
    {1995, 7, 20, none, "Marine Day not yet"},
    {1999, 1, 15, national, "last fixed Coming of Age Day"},
    {1999, 10, 11, substitute, "Health and Sports Day on a Sunday"},
    {1999, 3, 21, national, "vernal equinox"},
    {2000, 1, 10, national, "second Monday of January"},
    {2000, 1, 15, none, "no longer the fifteenth"},
    {2000, 10, 9, national, "second Monday of October, the 1st a Sunday"},
    {2001, 9, 23, national, "autumnal equinox on a Sunday"},
    {2001, 9, 24, substitute, "and its Monday"},
    {2001, 11, 3, national, "a Saturday holiday"},
    {2002, 3, 21, national, "vernal equinox"},
    {2002, 9, 15, national, "last fixed Respect for the Aged Day, a Sunday"},
    {2002, 9, 16, substitute, "its Monday"},
    {2002, 9, 23, national, "autumnal equinox"},
    {2002, 11, 3, national, "Culture Day on a Sunday"},
    {2002, 11, 4, substitute, "its Monday"},
    {2002, 12, 23, national, "the Emperor's Birthday of the time"},
    {2003, 5, 4, none, "Sunday between two holidays before 2007"},
    {2003, 7, 20, none, "Marine Day moved to the third Monday"},
    {2008, 5, 6, substitute, "Greenery Day on a Sunday: the next free day"},
    {2015, 9, 22, citizens, "between Respect for the Aged Day and the equinox"},
    {2015, 8, 11, none, "Mountain Day not yet"},
    {2018, 12, 24, substitute, "the Emperor's Birthday on a Sunday"},
    {2019, 12, 23, none, "no Emperor's Birthday in 2019"},
    {2019, 2, 23, none, "not yet the Emperor's Birthday"},
    {2020, 3, 20, national, "vernal equinox"},
    {2020, 9, 22, national, "autumnal equinox"},
    {2020, 10, 12, none, "Sports Day moved to July"},
    {2020, 7, 20, none, "Marine Day moved to the 23rd"},
    {2021, 10, 11, none, "Sports Day moved to July"},
    {2021, 8, 11, none, "Mountain Day moved to the 8th"},
    {2022, 7, 18, national, "Marine Day back on the third Monday"},
    {2022, 8, 11, national, "Mountain Day back on the 11th"},
    {2022, 10, 10, national, "Sports Day back on the second Monday"},
    {2024, 2, 30, none, "no such day"},
};

TEST(JapaneseHolidays, DaysAtTheEdgesOfTheLaw)
{
  for (const DayCase& c : days) {
    EXPECT_EQ(JapaneseHolidayKind(c.year, c.month, c.day), c.kind)
        << c.year << "-" << c.month << "-" << c.day << ": " << c.why;
  }
}

TEST(JapaneseHolidays, MonthListAgreesWithTheDayQueryAndEndsWithTheMonth)
{
  using namespace std::chrono;
  for (int y : {1950, 1988, 2000, 2019, 2024, 2100}) {
    for (int m = 1; m <= 12; m++) {
      MonthHolidays list = JapaneseHolidays(y, m);
      unsigned length = static_cast<unsigned>(
          year_month_day_last{year{y}, month_day_last{month{static_cast<unsigned>(m)}}}.day());
      EXPECT_EQ(list[0], HolidayKind::none);
      for (unsigned d = 1; d <= 31; d++) {
        HolidayKind expected =
            d <= length ? JapaneseHolidayKind(y, m, static_cast<int>(d)) : HolidayKind::none;
        EXPECT_EQ(list[d], expected) << y << "-" << m << "-" << d;
      }
    }
  }
}

TEST(JapaneseHolidays, NothingOutsideTheLawOrTheCalendar)
{
  for (int m = 1; m <= 12; m++) {
    EXPECT_EQ(JapaneseHolidays(1947, m), MonthHolidays{}) << m;
    EXPECT_EQ(JapaneseHolidays(-5, m), MonthHolidays{}) << m;
    EXPECT_EQ(JapaneseHolidays(100000, m), MonthHolidays{}) << m;
  }
  EXPECT_EQ(JapaneseHolidays(2020, 0), MonthHolidays{});
  EXPECT_EQ(JapaneseHolidays(2020, 13), MonthHolidays{});
  EXPECT_EQ(JapaneseHolidayKind(2020, 13, 1), HolidayKind::none);
  EXPECT_EQ(JapaneseHolidayKind(2020, 1, 0), HolidayKind::none);
}

struct NameCase {
  int year, month, day;
  const char* english;
  const char* japanese;
};

// One day of every rule of the law, of every name a day has had, of each day a special
// law made a holiday, and the days off that follow from the rules.
const NameCase names[] = {
    {2024, 1, 1, "New Year's Day", "元日"},
    {1999, 1, 15, "Coming of Age Day", "成人の日"},
    {2024, 1, 8, "Coming of Age Day", "成人の日"},
    {1967, 2, 11, "National Foundation Day", "建国記念の日"},
    {2020, 2, 23, "The Emperor's Birthday", "天皇誕生日"},
    {1988, 4, 29, "The Emperor's Birthday", "天皇誕生日"},
    {1989, 4, 29, "Greenery Day", "みどりの日"},
    {2006, 4, 29, "Greenery Day", "みどりの日"},
    {2007, 4, 29, "Showa Day", "昭和の日"},
    {1948, 5, 3, nullptr, nullptr}, // before the law
    {1949, 5, 3, "Constitution Memorial Day", "憲法記念日"},
    {2007, 5, 4, "Greenery Day", "みどりの日"},
    {2024, 5, 5, "Children's Day", "こどもの日"},
    {1996, 7, 20, "Marine Day", "海の日"},
    {2019, 7, 15, "Marine Day", "海の日"},
    {2024, 7, 15, "Marine Day", "海の日"},
    {2016, 8, 11, "Mountain Day", "山の日"},
    {2024, 8, 11, "Mountain Day", "山の日"},
    {1966, 9, 15, "Respect for the Aged Day", "敬老の日"},
    {2024, 9, 16, "Respect for the Aged Day", "敬老の日"},
    {1966, 10, 10, "Health and Sports Day", "体育の日"},
    {2019, 10, 14, "Health and Sports Day", "体育の日"},
    {2022, 10, 10, "Sports Day", "スポーツの日"},
    {1948, 11, 3, "Culture Day", "文化の日"},
    {1948, 11, 23, "Labour Thanksgiving Day", "勤労感謝の日"},
    {1989, 12, 23, "The Emperor's Birthday", "天皇誕生日"},
    {2024, 3, 20, "Vernal Equinox Day", "春分の日"},
    {1948, 9, 23, "Autumnal Equinox Day", "秋分の日"},
    {1959, 4, 10, "The Crown Prince's Wedding", "皇太子明仁親王の結婚の儀"},
    {1989, 2, 24, "The State Funeral of Emperor Showa", "昭和天皇の大喪の礼"},
    {1990, 11, 12, "The Enthronement Ceremony", "即位礼正殿の儀"},
    {1993, 6, 9, "The Crown Prince's Wedding", "皇太子徳仁親王の結婚の儀"},
    {2019, 5, 1, "The Emperor's Accession", "天皇の即位の日"},
    {2019, 10, 22, "The Enthronement Ceremony", "即位礼正殿の儀"},
    {2020, 7, 23, "Marine Day", "海の日"},
    {2020, 7, 24, "Sports Day", "スポーツの日"},
    {2020, 8, 10, "Mountain Day", "山の日"},
    {2021, 7, 22, "Marine Day", "海の日"},
    {2021, 7, 23, "Sports Day", "スポーツの日"},
    {2021, 8, 8, "Mountain Day", "山の日"},
    {1973, 4, 30, "Substitute Holiday", "振替休日"},
    {2008, 5, 6, "Substitute Holiday", "振替休日"},
    {1988, 5, 4, "Citizens' Holiday", "国民の休日"},
    {2019, 4, 30, "Citizens' Holiday", "国民の休日"},
    {2015, 9, 22, "Citizens' Holiday", "国民の休日"},
    {2003, 5, 4, nullptr, nullptr}, // a plain Sunday between two holidays
    {2024, 2, 30, nullptr, nullptr},
    {1947, 11, 3, nullptr, nullptr},
};

std::string NameOrNone(const char* name)
{
  return name != nullptr ? name : "(none)";
}

TEST(JapaneseHolidays, EveryRuleNamesItsDayInBothLanguages)
{
  for (const NameCase& c : names) {
    EXPECT_EQ(NameOrNone(JapaneseHolidayName(c.year, c.month, c.day, false)), NameOrNone(c.english))
        << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(NameOrNone(JapaneseHolidayName(c.year, c.month, c.day, true)), NameOrNone(c.japanese))
        << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(JapaneseHolidays, EveryMarkedDayHasANameOfItsKind)
{
  const std::string substituteName = "Substitute Holiday";
  const std::string citizensName = "Citizens' Holiday";
  for (int y = 1947; y <= 2100; y++) {
    for (int m = 1; m <= 12; m++) {
      const MonthHolidays kinds = JapaneseHolidays(y, m);
      for (int d = 1; d <= 31; d++) {
        const char* english = JapaneseHolidayName(y, m, d, false);
        const char* japanese = JapaneseHolidayName(y, m, d, true);
        const auto where = testing::Message() << y << "-" << m << "-" << d;
        ASSERT_EQ(english == nullptr, kinds[d] == HolidayKind::none) << where;
        ASSERT_EQ(japanese == nullptr, kinds[d] == HolidayKind::none) << where;
        if (english == nullptr)
          continue;
        EXPECT_EQ(english == substituteName, kinds[d] == HolidayKind::substitute) << where;
        EXPECT_EQ(english == citizensName, kinds[d] == HolidayKind::citizens) << where;
        EXPECT_NE(std::string(japanese), std::string(english)) << where;
      }
    }
  }
}

} // namespace
