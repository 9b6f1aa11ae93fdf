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
  // are looked for in date order, each after the one found before it.
  static WrittenDays Find(std::string_view text, int32 year, bool japanese);

  bool Has(int32 inYear, int32 month, int32 day) const
  {
    return inYear == fYear && month >= 1 && month <= 12 && day >= 1 && day <= 31 &&
           fDays[static_cast<size_t>(month - 1)][static_cast<size_t>(day)];
  }
  int32 Year() const { return fYear; }

private:
  int32 fYear = 0;
  std::array<std::bitset<32>, 12> fDays{};
};
