// Which days of a year hold writing, from the year text alone.
#include "storage/WrittenDays.h"

#include <string>

#include <gtest/gtest.h>

#include "storage/YearSkeleton.h"

namespace {

// The skeleton of 2026 with text put after the header lines given.
std::string Written(bool japanese, const std::string& header, const std::string& body)
{
  std::string text = YearSkeleton(2026, japanese);
  // Searches on to the line's end instead of adding the header's length, because the Japanese
  // headers are given without the rest of their line.
  const size_t at = text.find(header);
  // ASSERT_NE cannot be used in a function that returns a value. After a failure here the code
  // goes on, and npos + 1 wraps to 0, so the body lands at the start of the text.
  EXPECT_NE(at, std::string::npos) << header;
  text.insert(text.find('\n', at) + 1, body);
  return text;
}

TEST(WrittenDays, ADayHoldsWritingWhenItsBodyHoldsMoreThanWhiteSpace)
{
  const struct {
    const char* name;
    bool japanese;
    std::string header;
    std::string body;
    // The year the day belongs to, which is not always the file's 2026: "Dec 28 Sun" is a day of
    // 2025 and "Jan 2 Sat" one of 2027.
    int32 year;
    int32 month;
    int32 day;
    bool written;
  } cases[] = {
      {"a line", false, "**Dec 24 Thu**", "Bought a tree.\n", 2026, 12, 24, true},
      {"spaces and tabs only", false, "**Dec 24 Thu**", "  \t\n\n", 2026, 12, 24, false},
      {"an ideographic space only", true,
       "**12\xe6\x9c\x88"
       "24\xe6\x97\xa5",
       "\xe3\x80\x80\n", 2026, 12, 24, false},
      {"Japanese headers", true,
       "**12\xe6\x9c\x88"
       "24\xe6\x97\xa5",
       "\xe6\x9c\xa8\n", 2026, 12, 24, true},
      {"the first day", false, "**Jan  1 Thu**", "New year.\n", 2026, 1, 1, true},
      {"the last day, before next year's first week", false, "**Dec 31 Thu**", "Late.\n", 2026, 12,
       31, true},
      // The days around New Year in this year's file are the neighbours' days.
      {"the previous year's December, under its own year", false, "**Dec 28 Sun**", "Old.\n", 2025,
       12, 28, true},
      {"the next year's January, under its own year", false, "**Jan  2 Sat**", "Next.\n", 2027, 1,
       2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = Written(c.japanese, c.header, c.body);
    const WrittenDays written = WrittenDays::Find(text, 2026, c.japanese);
    EXPECT_EQ(written.Has(c.year, c.month, c.day), c.written);
    // Counts over five years so that writing reported under a second date is caught, such as 28
    // December of both 2025 and 2026. The loops also ask for dates that do not exist, like 31
    // February, and these must give false.
    int count = 0;
    for (int32 y = 2024; y <= 2028; y++) {
      for (int32 m = 1; m <= 12; m++) {
        for (int32 d = 1; d <= 31; d++)
          count += written.Has(y, m, d) ? 1 : 0;
      }
    }
    EXPECT_EQ(count, c.written ? 1 : 0);
  }
}

} // namespace
