/*
 * Checks how LocateDaySlices cuts a year's text into the seven days of one week, index 0 being
 * Sunday. The text comes from YearSkeleton or a literal, the headers to look for from
 * WeekHeadersOf, and the result is a pair of byte offsets per day. A day runs from behind its
 * header to the next header found, or to the end of the text. Offsets hold only for the text they
 * were located in, so tests that edit the text locate again afterwards.
 */
#include "storage/DaySlices.h"

#include <string>

#include <gtest/gtest.h>

#include "calendar/WeekTexts.h"
#include "storage/YearSkeleton.h"

namespace {

class DaySlicesTest : public ::testing::Test {
protected:
  // An end before its start would turn into a huge size_t here and substr would return the rest of
  // the text, so the last test checks the order of the offsets on its own.
  static std::string Slice(const std::string& text, const DaySlices& s, int i)
  {
    return text.substr(s.dayStart[i], s.dayEnd[i] - s.dayStart[i]);
  }
};

TEST_F(DaySlicesTest, SkeletonWeekGivesOneLineFeedPerDay)
{
  for (bool japanese : {false, true}) {
    const std::string text = YearSkeleton(2024, japanese);
    const WeekHeaders week = WeekHeadersOf(2024, 3, 13, japanese);
    const DaySlices s = LocateDaySlices(text.data(), static_cast<int32>(text.size()), week);
    for (int i = 0; i < 7; i++) {
      EXPECT_EQ(Slice(text, s, i), "\n") << i;
      // A header line, line feed included, takes 15 bytes in English and 20 in Japanese, so the
      // bytes just before dayStart must be this day's header.
      EXPECT_EQ(
          text.compare(s.dayStart[i] - (japanese ? 20 : 15), japanese ? 20 : 15, week.lines[i]), 0);
    }
  }
}

TEST_F(DaySlicesTest, TypedHeaderInsideADayEndsItsSlice)
{
  const WeekHeaders week = WeekHeadersOf(2024, 1, 10, false); // Sunday 7 .. Saturday 13 January
  std::string text = YearSkeleton(2024, false);
  const DaySlices before = LocateDaySlices(text.data(), static_cast<int32>(text.size()), week);
  // Monday's text repeats Tuesday's header in the middle of a line.
  text.insert(before.dayStart[1], "see x**Jan  9 Tue** later\n");
  const DaySlices s = LocateDaySlices(text.data(), static_cast<int32>(text.size()), week);
  EXPECT_EQ(Slice(text, s, 1), "see x");
  // The typed header counts as a whole header line, its fifteenth byte included; the
  // old Tuesday header is now Tuesday's text.
  EXPECT_EQ(Slice(text, s, 2), "later\n\n**Jan  9 Tue**\n\n");
}

TEST_F(DaySlicesTest, LostHeadersGiveEmptySlicesAndHideNoLaterDay)
{
  const WeekHeaders week = WeekHeadersOf(2024, 1, 10, false);
  std::string text = YearSkeleton(2024, false);
  const DaySlices full = LocateDaySlices(text.data(), static_cast<int32>(text.size()), week);
  // Friday's text marked, then Tuesday's to Thursday's headers deleted by hand.
  text.insert(full.dayStart[5], "friday\n");
  // Starts at Tuesday's header, 15 bytes before its text, and takes three days of 16 bytes each,
  // 48 in all, which ends just before Friday's header. The insertion above lies behind this range,
  // so the offsets in full still fit.
  text.erase(full.dayStart[2] - 15, full.dayStart[5] - full.dayStart[2]);
  const int32 length = static_cast<int32>(text.size());
  const DaySlices s = LocateDaySlices(text.data(), length, week);
  const int32 friday = static_cast<int32>(text.find("**Jan 12 Fri**"));
  // Monday runs up to Friday; the lost days lie empty there; Friday keeps its text.
  EXPECT_EQ(s.dayEnd[1], friday);
  for (int i = 2; i < 5; i++) {
    EXPECT_FALSE(s.headerFound[i]) << i;
    EXPECT_EQ(s.dayStart[i], friday) << i;
    EXPECT_EQ(s.dayEnd[i], friday) << i;
  }
  for (int i : {0, 1, 5, 6})
    EXPECT_TRUE(s.headerFound[i]) << i;
  EXPECT_EQ(Slice(text, s, 5), "friday\n\n");

  // Saturday's and the next Sunday's headers lost: Friday runs to the end, Saturday is
  // empty there.
  const std::string cut = text.substr(0, text.find("**Jan 13 Sat**"));
  const int32 cutLength = static_cast<int32>(cut.size());
  const DaySlices c = LocateDaySlices(cut.data(), cutLength, week);
  EXPECT_EQ(c.dayEnd[5], cutLength);
  EXPECT_FALSE(c.headerFound[6]);
  EXPECT_EQ(c.dayStart[6], cutLength);
  EXPECT_EQ(c.dayEnd[6], cutLength);
}

TEST_F(DaySlicesTest, TextOfTheOtherLanguageFindsNothing)
{
  const std::string text = YearSkeleton(2024, true);
  const int32 length = static_cast<int32>(text.size());
  // No header matches, so the days must lie empty at the end of the text, where Slice still works.
  const DaySlices s = LocateDaySlices(text.data(), length, WeekHeadersOf(2024, 6, 5, false));
  for (int i = 0; i < 7; i++) {
    EXPECT_EQ(s.dayStart[i], length);
    EXPECT_EQ(s.dayEnd[i], length);
  }
}

TEST_F(DaySlicesTest, HeadersCutShortOrRunTogetherNeverGiveInvertedSlices)
{
  const WeekHeaders week = WeekHeadersOf(2000, 1, 1, false); // 26 Dec 1999 .. 1 Jan 2000
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"header without line feed at the end", "**Dec 26 Sun**"},
      {"header cut short", "**Dec 26 Su"},
      {"headers run together", "**Dec 26 Sun****Dec 27 Mon**\nmonday\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int32 length = static_cast<int32>(c.text.size());
    const DaySlices s = LocateDaySlices(c.text.data(), length, week);
    for (int i = 0; i < 7; i++) {
      EXPECT_LE(0, s.dayStart[i]);
      EXPECT_LE(s.dayStart[i], s.dayEnd[i]);
      EXPECT_LE(s.dayEnd[i], length);
    }
  }
  // Sunday's header fills bytes 0 to 13 and Monday's begins at 14. Skipping a full 15-byte line
  // would start Sunday at 15, behind its own end, so both offsets must stay at 14. Monday's text
  // starts at 14 + 15 = 29.
  const std::string together = "**Dec 26 Sun****Dec 27 Mon**\nmonday\n";
  const DaySlices s = LocateDaySlices(together.data(), static_cast<int32>(together.size()), week);
  EXPECT_EQ(s.dayStart[0], 14);
  EXPECT_EQ(s.dayEnd[0], 14);
  EXPECT_EQ(Slice(together, s, 1), "monday\n");
}

} // namespace
