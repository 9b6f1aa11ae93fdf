/*
 * Checks how the demo reads its command line, first by calling ParseDemoArguments directly and
 * then by running the built program through a shell. The direct test compares accepted dates with
 * std::chrono's calendar and adds malformed word lists; the program test looks at the output and
 * exit status.
 */
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "examples/CalPanelDemo/DemoArguments.h"

namespace {

// Puts a program name in front, as in a real argv, but no null pointer follows the last word, so
// the count alone marks the end.
bool Parse(std::vector<const char*> words, DemoArguments* arguments)
{
  words.insert(words.begin(), "calpanel-demo");
  return ParseDemoArguments(static_cast<int>(words.size()), words.data(), arguments);
}

TEST(CalPanelDemoArgumentsTest, TakesOnlyDatesThatExist)
{
  DemoArguments arguments;
  ASSERT_TRUE(Parse({}, &arguments));
  EXPECT_FALSE(arguments.fixedToday);
  ASSERT_TRUE(Parse({"2002", "12", "21", "90"}, &arguments));
  EXPECT_TRUE(arguments.fixedToday);
  // One number checks all three fields: 2002 * 10000 + 12 * 100 + 21.
  EXPECT_EQ(arguments.year * 10000 + arguments.month * 100 + arguments.day, 20021221);
  EXPECT_EQ(arguments.panelWidth, 90);

  // Against the standard calendar: every day number of every month of a leap year, a
  // common year and a century that is not a leap year.
  for (int year : {2024, 2026, 1900, 2000}) {
    // Months and days run one past both ends, so 0, 13 and 32 must be refused too; 29 February
    // passes only in 2024 and 2000.
    for (int month = 0; month <= 13; month++) {
      for (int day = 0; day <= 32; day++) {
        const std::string y = std::to_string(year), m = std::to_string(month),
                          d = std::to_string(day);
        const std::chrono::year_month_day date{std::chrono::year(year),
                                               std::chrono::month(static_cast<unsigned>(month)),
                                               std::chrono::day(static_cast<unsigned>(day))};
        EXPECT_EQ(Parse({y.c_str(), m.c_str(), d.c_str()}, &arguments), date.ok())
            << y << " " << m << " " << d;
      }
    }
  }
  // Too few or too many words, trailing letters, a negative month, a five-digit year, and a width
  // of 20 where 90 was accepted above.
  const std::vector<std::vector<const char*>> refused = {
      {"2026", "13", "40"}, {"0", "0", "0"},          {"2026", "2"},
      {"2026", "2", "x"},   {"2026", "2", "3x"},      {"2026", "-1", "3"},
      {"10000", "1", "1"},  {"2026", "2", "3", "20"}, {"2026", "2", "3", "90", "1"},
  };
  for (const auto& words : refused)
    EXPECT_FALSE(Parse(words, &arguments)) << words.size() << " words, " << words[0];
}

// The program itself: the usage line and status 2, before any window opens.
TEST(CalPanelDemoArgumentsTest, ProgramRefusesAnImpossibleDateWithItsUsageLine)
{
  for (const char* date : {"2026 13 40", "0 0 0"}) {
    SCOPED_TRACE(date);
    // The date is left unquoted so that the shell splits it into three arguments; 2>&1 catches the
    // usage line on either stream.
    const std::string command = std::string(CALPANEL_DEMO) + " " + date + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
      output += buffer;
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    // Searching backwards from position 0 can only match at the very start, so the usage line must
    // come first, though more may follow.
    EXPECT_EQ(output.rfind("usage: calpanel-demo [YEAR MONTH DAY [WIDTH]]\n", 0), 0u) << output;
  }
}

} // namespace
