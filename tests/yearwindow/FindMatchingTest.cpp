// The find window's comparison rules and its scan, against the rule applied at every
// offset one by one.
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "yearwindow/FindMatching.h"

namespace {

TEST(FindMatchingTest, TheComparisonsFoldOnlyAsciiLettersAndStopWhereBothStringsEnd)
{
  // Both functions return 0 for equal and 1 for different. The pairs "[" and "{", "@" and "`", and
  // the last bytes of the two accented letters differ by 0x20, just as "A" and "a" do, so folding
  // by that bit alone would wrongly match them. With n = 10, "ab" equals "ab" because both end
  // there, and with n = 0 even "x" equals "y".
  const struct {
    const char* a;
    const char* b;
    unsigned long n;
    int ignoringCase;
    int exactly;
  } rows[] = {
      {"Snow", "snow", 4, 0, 1}, {"snow", "snow", 4, 0, 0}, {"snow", "snowy", 5, 1, 1},
      {"ab", "ab", 10, 0, 0},    {"abc", "abd", 2, 0, 0},   {"x", "y", 0, 0, 0},
      {"[", "{", 1, 1, 1},       {"@", "`", 1, 1, 1},       {"\xc3\xa9", "\xc3\x89", 2, 1, 1},
      {"ａ", "Ａ", 3, 1, 1},     {"雪", "雪", 3, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.a) + " / " + row.b);
    EXPECT_EQ(strnieql(row.a, row.b, row.n), row.ignoringCase);
    EXPECT_EQ(strneql(row.a, row.b, row.n), row.exactly);
  }
}

// The slow answer the scan is measured against: the first offset from start where the whole
// pattern fits and compares equal, or -1.
int32 ByEveryOffset(const std::string& text, int32 start, const std::string& pattern, bool fold)
{
  const auto m = static_cast<int32>(pattern.size());
  for (int32 p = start; p + m <= static_cast<int32>(text.size()); p++) {
    const int differs = fold ? strnieql(text.data() + p, pattern.data(), pattern.size())
                             : strneql(text.data() + p, pattern.data(), pattern.size());
    if (differs == 0)
      return p;
  }
  return -1;
}

TEST(FindMatchingTest, TheScanFindsWhatComparingAtEveryOffsetFinds)
{
  // The fixed seed gives the same rounds on every run, so a failure can be repeated.
  std::mt19937 random(14);
  // So few characters make matches frequent, and the signs next to the letters catch wrong
  // folding.
  const std::string alphabet = "aAbB@`[{c\n\xe9";
  for (int round = 0; round < 3000; round++) {
    std::string text(random() % 100, ' ');
    for (char& c : text)
      c = alphabet[random() % alphabet.size()];
    // Up to four bytes mostly, some longer than the comparison's short loop.
    std::string pattern(round % 10 == 0 ? random() % 24 : random() % 5, ' ');
    for (char& c : pattern)
      c = alphabet[random() % alphabet.size()];
    // The start runs from 0 to one past the end of the text.
    const auto start = static_cast<int32>(random() % (text.size() + 2));
    for (bool fold : {true, false}) {
      SCOPED_TRACE(text + " | " + pattern + " | " + std::to_string(start) + (fold ? " i" : ""));
      // An empty pattern is found at start itself, even at the very end of the text; one past the
      // end gives -1.
      const int32 expected = pattern.empty()
                                 ? (start <= static_cast<int32>(text.size()) ? start : -1)
                                 : ByEveryOffset(text, start, pattern, fold);
      ASSERT_EQ(FindPattern(text.data(), static_cast<int32>(text.size()), start, pattern.data(),
                            static_cast<int32>(pattern.size()), fold),
                expected);
    }
  }
}

} // namespace
