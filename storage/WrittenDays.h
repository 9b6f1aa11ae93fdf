// Which days of a year hold writing: a day's body (the text between its header line
// and the next day's header) holds more than white space. The calendars underline
// them when "Mark Written Days" is on.
#pragma once

#include <array>
#include <bitset>
#include <string_view>

#include <SupportDefs.h>

class WrittenDays {
public:
  // Scans the year text of the year in the date language its headers use; headers
  // are looked for in date order, each after the one found before it. The days of the
  // previous December and the next January that stand in the year's file count under
  // their own year.
  static WrittenDays Find(std::string_view text, int32 year, bool japanese);

  bool Has(int32 inYear, int32 month, int32 day) const
  {
    if (day < 1 || day > 31)
      return false;
    const size_t d = static_cast<size_t>(day);
    if (inYear == fYear - 1 && month == 12)
      return fPreviousDecember[d];
    if (inYear == fYear + 1 && month == 1)
      return fNextJanuary[d];
    return inYear == fYear && month >= 1 && month <= 12 && fDays[static_cast<size_t>(month - 1)][d];
  }
  int32 Year() const { return fYear; }

private:
  int32 fYear = 0;
  std::array<std::bitset<32>, 12> fDays{};
  std::bitset<32> fPreviousDecember;
  std::bitset<32> fNextJanuary;
};
