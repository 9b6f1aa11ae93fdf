/*
 * Checks how a year becomes a file name: the number is padded with spaces to four characters,
 * never cut when longer, and followed by .pn for English or .pnj for Japanese.
 */
#include "storage/YearFileName.h"

#include <gtest/gtest.h>

namespace {

TEST(YearFileName, BothLanguagesAndYearsOfAnyLength)
{
  struct {
    int32 year;
    const char* english;
    const char* japanese;
  } cases[] = {
      {2024, "2024.pn", "2024.pnj"},    {2000, "2000.pn", "2000.pnj"},
      {12024, "12024.pn", "12024.pnj"}, {999, " 999.pn", " 999.pnj"},
      {-1, "  -1.pn", "  -1.pnj"},      {-2147483647 - 1, "-2147483648.pn", "-2147483648.pnj"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(YearFileName(c.year, false), c.english);
    EXPECT_EQ(YearFileName(c.year, true), c.japanese);
  }
}

} // namespace
