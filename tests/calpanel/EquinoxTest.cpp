#include "calpanel/Equinox.h"

#include <gtest/gtest.h>

namespace {

struct EquinoxCase {
  int year;
  int vernal;   // day of March
  int autumnal; // day of September
};

// The equinox days of those years, across the spans of the formulas.
const EquinoxCase cases[] = {
    {1948, 21, 23}, {1950, 21, 23}, {1959, 21, 24}, {1960, 20, 23}, {1975, 21, 24},
    {1978, 21, 23}, {1979, 21, 24}, {1980, 20, 23}, {1988, 20, 23}, {1993, 20, 23},
    {2000, 20, 23}, {2001, 20, 23}, {2002, 21, 23}, {2012, 20, 22}, {2019, 21, 23},
    {2020, 20, 22}, {2024, 20, 22}, {2025, 20, 23}, {2026, 20, 23},
};

TEST(Equinox, DaysOfKnownYears)
{
  for (const EquinoxCase& c : cases) {
    // The functions count from 0: index 20 is the 21st.
    EXPECT_EQ(getVernalEquinox(c.year) + 1, c.vernal) << c.year;
    EXPECT_EQ(getAutumnalEquinox(c.year) + 1, c.autumnal) << c.year;
  }
}

TEST(Equinox, StaysWithinTheEquinoxWeekForCenturies)
{
  for (int y = 1900; y <= 2150; y++) {
    EXPECT_GE(getVernalEquinox(y), 18) << y;
    EXPECT_LE(getVernalEquinox(y), 21) << y;
    EXPECT_GE(getAutumnalEquinox(y), 20) << y;
    EXPECT_LE(getAutumnalEquinox(y), 23) << y;
  }
}

} // namespace
