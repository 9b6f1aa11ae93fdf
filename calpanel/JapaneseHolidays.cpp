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

struct HolidayName {
  const char* english;
  const char* japanese;
};

constexpr HolidayName kNewYearsDay{"New Year's Day", "元日"};
constexpr HolidayName kComingOfAgeDay{"Coming of Age Day", "成人の日"};
constexpr HolidayName kFoundationDay{"National Foundation Day", "建国記念の日"};
constexpr HolidayName kEmperorsBirthday{"The Emperor's Birthday", "天皇誕生日"};
constexpr HolidayName kVernalEquinoxDay{"Vernal Equinox Day", "春分の日"};
constexpr HolidayName kGreeneryDay{"Greenery Day", "みどりの日"};
constexpr HolidayName kShowaDay{"Showa Day", "昭和の日"};
constexpr HolidayName kConstitutionDay{"Constitution Memorial Day", "憲法記念日"};
constexpr HolidayName kChildrensDay{"Children's Day", "こどもの日"};
constexpr HolidayName kMarineDay{"Marine Day", "海の日"};
constexpr HolidayName kMountainDay{"Mountain Day", "山の日"};
constexpr HolidayName kRespectForTheAgedDay{"Respect for the Aged Day", "敬老の日"};
constexpr HolidayName kAutumnalEquinoxDay{"Autumnal Equinox Day", "秋分の日"};
constexpr HolidayName kHealthAndSportsDay{"Health and Sports Day", "体育の日"};
constexpr HolidayName kSportsDay{"Sports Day", "スポーツの日"};
constexpr HolidayName kCultureDay{"Culture Day", "文化の日"};
constexpr HolidayName kLabourThanksgivingDay{"Labour Thanksgiving Day", "勤労感謝の日"};
constexpr HolidayName kSubstituteHoliday{"Substitute Holiday", "振替休日"};
constexpr HolidayName kCitizensHoliday{"Citizens' Holiday", "国民の休日"};

struct FixedDay {
  unsigned month;
  unsigned day;
  int from;
  int to;
  HolidayName name;
};

// Where a day moved for one year only, or took another name, its rule is split there.
constexpr FixedDay fixedDays[] = {
    {1, 1, 1948, untilNow, kNewYearsDay},
    {1, 15, 1948, 1999, kComingOfAgeDay}, // then the second Monday
    {2, 11, 1967, untilNow, kFoundationDay},
    {2, 23, 2020, untilNow, kEmperorsBirthday}, // of the Reiwa era
    {4, 29, 1948, 1988, kEmperorsBirthday},     // of the Showa era
    {4, 29, 1989, 2006, kGreeneryDay},
    {4, 29, 2007, untilNow, kShowaDay},
    {5, 3, 1948, untilNow, kConstitutionDay},
    {5, 4, 2007, untilNow, kGreeneryDay}, // a citizens' holiday from 1988
    {5, 5, 1948, untilNow, kChildrensDay},
    {7, 20, 1996, 2002, kMarineDay},   // then the third Monday
    {8, 11, 2016, 2019, kMountainDay}, // moved in 2020 and 2021
    {8, 11, 2022, untilNow, kMountainDay},
    {9, 15, 1966, 2002, kRespectForTheAgedDay}, // then the third Monday
    {10, 10, 1966, 1999, kHealthAndSportsDay},  // then the second Monday
    {11, 3, 1948, untilNow, kCultureDay},
    {11, 23, 1948, untilNow, kLabourThanksgivingDay},
    {12, 23, 1989, 2018, kEmperorsBirthday}, // of the Heisei era
};

struct MondayRule {
  unsigned month;
  unsigned nth;
  int from;
  int to;
  HolidayName name;
};

constexpr MondayRule mondayRules[] = {
    {1, 2, 2000, untilNow, kComingOfAgeDay},
    {7, 3, 2003, 2019, kMarineDay}, // moved in 2020 and 2021
    {7, 3, 2022, untilNow, kMarineDay},
    {9, 3, 2003, untilNow, kRespectForTheAgedDay},
    {10, 2, 2000, 2019, kHealthAndSportsDay}, // moved in 2020 and 2021
    {10, 2, 2022, untilNow, kSportsDay},
};

struct OneOffDay {
  year_month_day date;
  HolidayName name;
};

// Days that special laws made holidays: imperial ceremonies, and the days moved for
// the Olympic Games of 2020 (held in 2021).
constexpr OneOffDay oneOffDays[] = {
    {1959y / April / 10, {"The Crown Prince's Wedding", "皇太子明仁親王の結婚の儀"}},
    {1989y / February / 24, {"The State Funeral of Emperor Showa", "昭和天皇の大喪の礼"}},
    {1990y / November / 12, {"The Enthronement Ceremony", "即位礼正殿の儀"}},
    {1993y / June / 9, {"The Crown Prince's Wedding", "皇太子徳仁親王の結婚の儀"}},
    {2019y / May / 1, {"The Emperor's Accession", "天皇の即位の日"}},
    {2019y / October / 22, {"The Enthronement Ceremony", "即位礼正殿の儀"}},
    {2020y / July / 23, kMarineDay},
    {2020y / July / 24, kSportsDay},
    {2020y / August / 10, kMountainDay},
    {2021y / July / 22, kMarineDay},
    {2021y / July / 23, kSportsDay},
    {2021y / August / 8, kMountainDay},
};

bool InForce(int y, int from, int to)
{
  return y >= from && y <= to;
}

// The name of the national holiday on date, or null when it is none.
const HolidayName* NationalHoliday(sys_days date)
{
  if (date < lawInForce) {
    return nullptr;
  }
  year_month_day ymd{date};
  int y = static_cast<int>(ymd.year());
  unsigned m = static_cast<unsigned>(ymd.month());
  unsigned d = static_cast<unsigned>(ymd.day());

  for (const FixedDay& rule : fixedDays) {
    if (rule.month == m && rule.day == d && InForce(y, rule.from, rule.to)) {
      return &rule.name;
    }
  }
  if (weekday{date} == Monday) {
    unsigned nth = (d - 1) / 7 + 1;
    for (const MondayRule& rule : mondayRules) {
      if (rule.month == m && rule.nth == nth && InForce(y, rule.from, rule.to)) {
        return &rule.name;
      }
    }
  }
  if (m == 3 && static_cast<int>(d) == getVernalEquinox(y) + 1) {
    return &kVernalEquinoxDay;
  }
  if (m == 9 && static_cast<int>(d) == getAutumnalEquinox(y) + 1) {
    return &kAutumnalEquinoxDay;
  }
  for (const OneOffDay& oneOff : oneOffDays) {
    if (oneOff.date == ymd) {
      return &oneOff.name;
    }
  }
  return nullptr;
}

bool IsNational(sys_days date)
{
  return NationalHoliday(date) != nullptr;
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

// The date of year, month and day when it is one the holiday law covers.
bool CoveredDate(int y, int m, int d, sys_days* date)
{
  if (y < firstYear || y > lastYear) {
    return false;
  }
  year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
  if (!ymd.ok()) {
    return false;
  }
  *date = sys_days{ymd};
  return true;
}

} // namespace

HolidayKind JapaneseHolidayKind(int y, int m, int d)
{
  sys_days date;
  return CoveredDate(y, m, d, &date) ? KindOf(date) : HolidayKind::none;
}

const char* JapaneseHolidayName(int y, int m, int d, bool japanese)
{
  sys_days date;
  if (!CoveredDate(y, m, d, &date)) {
    return nullptr;
  }
  const HolidayName* name = NationalHoliday(date);
  if (name == nullptr) {
    switch (KindOf(date)) {
    case HolidayKind::substitute:
      name = &kSubstituteHoliday;
      break;
    case HolidayKind::citizens:
      name = &kCitizensHoliday;
      break;
    case HolidayKind::national:
    case HolidayKind::none:
      break;
    }
  }
  if (name == nullptr) {
    return nullptr;
  }
  return japanese ? name->japanese : name->english;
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
