/*
 * Checks the label tables that getLabels fills for the week around a date. A call writes eight
 * slots, from the Sunday on or before the date to the Sunday after, into global arrays that the
 * tests then read. The short day and month labels also depend on the global dateJp, which must be
 * set before the call.
 */
#include "calendar/WeekLabels.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "calendar/YYMMDD.h"

namespace {

class WeekLabels : public ::testing::Test {
protected:
  // dateJp is global, so it is reset on both sides of a test and no language choice leaks into the
  // next one.
  void SetUp() override { dateJp = false; }
  void TearDown() override { dateJp = false; }
};

TEST_F(WeekLabels, WeekOfNewYear2000RunsFromDecember26)
{
  getLabels(2000, 1, 1);
  const char* english[8] = {"**Dec 26 Sun**\n", "**Dec 27 Mon**\n", "**Dec 28 Tue**\n",
                            "**Dec 29 Wed**\n", "**Dec 30 Thu**\n", "**Dec 31 Fri**\n",
                            "**Jan  1 Sat**\n", "**Jan  2 Sun**\n"};
  const char* years[8] = {"1999", "1999", "1999", "1999", "1999", "1999", "2000", "2000"};
  for (int i = 0; i < 8; i++) {
    EXPECT_STREQ(DateLabel[i], english[i]) << i;
    EXPECT_STREQ(YearLabel[i], years[i]) << i;
  }
  EXPECT_STREQ(DateLabelJ[0], "**12月26日(日)**\n");
  EXPECT_STREQ(DateLabelJ[6], "** 1月 1日(土)**\n");
  EXPECT_STREQ(DayLabel[0], "26");
  EXPECT_STREQ(DayLabel[6], " 1");
  EXPECT_STREQ(MonthLabel[0], "Dec");
  EXPECT_STREQ(MonthLabel[6], "Jan");
}

TEST_F(WeekLabels, LeapDayWeekAndThePaddedNextSunday)
{
  // 28 February 2024 is a Wednesday, so slot 0 is the 25th and the leap day falls in slot 4.
  getLabels(2024, 2, 28);
  EXPECT_STREQ(DateLabel[0], "**Feb 25 Sun**\n");
  EXPECT_STREQ(DateLabel[4], "**Feb 29 Thu**\n");
  EXPECT_STREQ(DateLabel[5], "**Mar  1 Fri**\n");
  EXPECT_STREQ(DateLabel[7], "**Mar  3 Sun**\n");
}

TEST_F(WeekLabels, ASundayBeginsItsOwnWeek)
{
  getLabels(2023, 10, 1);
  EXPECT_STREQ(DateLabel[0], "**Oct  1 Sun**\n");
  EXPECT_STREQ(DateLabel[7], "**Oct  8 Sun**\n");
}

TEST_F(WeekLabels, JapaneseShortLabelsFollowDateJp)
{
  dateJp = true;
  getLabels(2000, 1, 1);
  EXPECT_STREQ(DayLabel[0], "26日");
  EXPECT_STREQ(DayLabel[6], " 1日");
  EXPECT_STREQ(MonthLabel[0], "12月");
  EXPECT_STREQ(MonthLabel[6], " 1月");
  // The length is in bytes: a space, a digit and three UTF-8 bytes for the month sign.
  EXPECT_EQ(std::strlen(MonthLabel[6]), 5u);
  // The header lines do not depend on the language.
  EXPECT_STREQ(DateLabel[6], "**Jan  1 Sat**\n");
}

TEST_F(WeekLabels, LongYearsAreCutToTheirSlot)
{
  getLabels(123456, 6, 15);
  EXPECT_STREQ(YearLabel[0], "12345");
  // 10000 lies twenty 400-year cycles after 2000, so its 1 January is again a Saturday, slot 6.
  getLabels(10000, 1, 1);
  EXPECT_STREQ(YearLabel[6], "10000");
  getLabels(-5, 3, 1);
  // Only the terminator's place within the slot is checked here, not the text of a negative year.
  EXPECT_LT(std::strlen(YearLabel[0]), sizeof YearLabel[0]);
}

TEST_F(WeekLabels, EveryWeekFrom1999To2030HasFixedLengthHeaders)
{
  for (int32 y = 1999; y <= 2030; y++) {
    for (int32 m = 1; m <= 12; m++) {
      for (int32 d = 1; d <= daysInMonth(y, m); d += 7) {
        getLabels(y, m, d);
        for (int i = 0; i < 8; i++) {
          ASSERT_EQ(std::strlen(DateLabel[i]), 15u) << y << "-" << m << "-" << d << " " << i;
          // Bytes again: 8 ASCII characters, the newline included, and four signs of three bytes
          // would make 20 with the digits counted as 4 of those 8...
          ASSERT_EQ(std::strlen(DateLabelJ[i]), 20u) << y << "-" << m << "-" << d << " " << i;
        }
        // The weekday starts at byte 9, after two asterisks, six characters of date and a space.
        ASSERT_EQ(std::string(DateLabel[7] + 9, 3), "Sun");
        ASSERT_EQ(std::string(DateLabelJ[7] + 13, 3), "日");
        ASSERT_EQ(std::string(DateLabel[0] + 9, 3), "Sun");
      }
    }
  }
}

} // namespace
