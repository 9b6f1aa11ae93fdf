#include "calpanel/JapaneseHolidays.h"

#include <chrono>

#include "calpanel/Equinox.h"

namespace {

using namespace std::chrono;

constexpr int untilNow = 1 << 30; // a rule still in force

// No holiday before the law; the top keeps the date arithmetic inside its range.
constexpr int firstYear = 1948;
constexpr int lastYear = 9999;
constexpr sys_days lawInForce = sys_days{1948y / July / 20};
// Substitute holidays from the amendment of 12 April 1973; until 2006 only the Monday
// after a Sunday holiday, from 2007 the first day after it that is no holiday.
constexpr sys_days substitutesFrom = sys_days{1973y / April / 12};
constexpr int nextFreeDayFrom = 2007;
// Days between two holidays from the amendment of 27 December 1985.
constexpr int citizensFrom = 1986;

struct FixedDay {
  unsigned month;
  unsigned day;
  int from;
  int to;
};

// Where a day moved for one year only, its rule is split around that year.
constexpr FixedDay fixedDays[] = {
    {1, 1, 1948, untilNow},   // New Year's Day
    {1, 15, 1948, 1999},      // Coming of Age Day, then the second Monday
    {2, 11, 1967, untilNow},  // National Foundation Day
    {2, 23, 2020, untilNow},  // the Emperor's Birthday of the Reiwa era
    {4, 29, 1948, untilNow},  // Emperor's Birthday, Greenery Day from 1989, Showa Day from 2007
    {5, 3, 1948, untilNow},   // Constitution Memorial Day
    {5, 4, 2007, untilNow},   // Greenery Day (a citizens' holiday from 1988)
    {5, 5, 1948, untilNow},   // Children's Day
    {7, 20, 1996, 2002},      // Marine Day, then the third Monday
    {8, 11, 2016, 2019},      // Mountain Day (moved in 2020 and 2021)
    {8, 11, 2022, untilNow},  // Mountain Day
    {9, 15, 1966, 2002},      // Respect for the Aged Day, then the third Monday
    {10, 10, 1966, 1999},     // Health and Sports Day, then the second Monday
    {11, 3, 1948, untilNow},  // Culture Day
    {11, 23, 1948, untilNow}, // Labour Thanksgiving Day
    {12, 23, 1989, 2018},     // the Emperor's Birthday of the Heisei era
};

struct MondayRule {
  unsigned month;
  unsigned nth;
  int from;
  int to;
};

constexpr MondayRule mondayRules[] = {
    {1, 2, 2000, untilNow},  // Coming of Age Day
    {7, 3, 2003, 2019},      // Marine Day (moved in 2020 and 2021)
    {7, 3, 2022, untilNow},  // Marine Day
    {9, 3, 2003, untilNow},  // Respect for the Aged Day
    {10, 2, 2000, 2019},     // Health and Sports Day (moved in 2020 and 2021)
    {10, 2, 2022, untilNow}, // Sports Day
};

// Days that special laws made holidays: imperial ceremonies, and the days moved for
// the Olympic Games of 2020 (held in 2021).
constexpr year_month_day oneOffDays[] = {
    1959y / April / 10,  1989y / February / 24, 1990y / November / 12, 1993y / June / 9,
    2019y / May / 1,     2019y / October / 22,  2020y / July / 23,     2020y / July / 24,
    2020y / August / 10, 2021y / July / 22,     2021y / July / 23,     2021y / August / 8,
};

bool InForce(int y, int from, int to)
{
  return y >= from && y <= to;
}

bool IsNational(sys_days date)
{
  if (date < lawInForce) {
    return false;
  }
  year_month_day ymd{date};
  int y = static_cast<int>(ymd.year());
  unsigned m = static_cast<unsigned>(ymd.month());
  unsigned d = static_cast<unsigned>(ymd.day());

  for (const FixedDay& rule : fixedDays) {
    if (rule.month == m && rule.day == d && InForce(y, rule.from, rule.to)) {
      return true;
    }
  }
  if (weekday{date} == Monday) {
    unsigned nth = (d - 1) / 7 + 1;
    for (const MondayRule& rule : mondayRules) {
      if (rule.month == m && rule.nth == nth && InForce(y, rule.from, rule.to)) {
        return true;
      }
    }
  }
  if (m == 3 && static_cast<int>(d) == getVernalEquinox(y) + 1) {
    return true;
  }
  if (m == 9 && static_cast<int>(d) == getAutumnalEquinox(y) + 1) {
    return true;
  }
  for (const year_month_day& oneOff : oneOffDays) {
    if (oneOff == ymd) {
      return true;
    }
  }
  return false;
}

bool IsSubstitute(sys_days date)
{
  const sys_days dayBefore = date - days{1};
  for (sys_days p = dayBefore; IsNational(p); p -= days{1}) {
    if (weekday{p} != Sunday) {
      continue;
    }
    if (p < substitutesFrom) {
      return false;
    }
    if (static_cast<int>(year_month_day{p}.year()) < nextFreeDayFrom) {
      return p == dayBefore;
    }
    return true;
  }
  return false;
}

// Called only for days that are neither national nor substitute holidays.
bool IsCitizens(sys_days date)
{
  int y = static_cast<int>(year_month_day{date}.year());
  if (y < citizensFrom || !IsNational(date - days{1}) || !IsNational(date + days{1})) {
    return false;
  }
  // Until 2006 a Sunday between two holidays stayed a plain Sunday.
  return y >= nextFreeDayFrom || weekday{date} != Sunday;
}

HolidayKind KindOf(sys_days date)
{
  if (IsNational(date)) {
    return HolidayKind::national;
  }
  if (IsSubstitute(date)) {
    return HolidayKind::substitute;
  }
  if (IsCitizens(date)) {
    return HolidayKind::citizens;
  }
  return HolidayKind::none;
}

} // namespace

HolidayKind JapaneseHolidayKind(int y, int m, int d)
{
  if (y < firstYear || y > lastYear) {
    return HolidayKind::none;
  }
  year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
  if (!ymd.ok()) {
    return HolidayKind::none;
  }
  return KindOf(sys_days{ymd});
}

MonthHolidays JapaneseHolidays(int y, int m)
{
  MonthHolidays result{};
  if (y < firstYear || y > lastYear || m < 1 || m > 12) {
    return result;
  }
  year_month_day_last last{year{y}, month_day_last{month{static_cast<unsigned>(m)}}};
  unsigned length = static_cast<unsigned>(last.day());
  for (unsigned d = 1; d <= length; d++) {
    result[d] = KindOf(sys_days{year{y} / month{static_cast<unsigned>(m)} / day{d}});
  }
  return result;
}
