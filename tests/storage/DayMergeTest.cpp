// Two versions of a year merged day by day: which side each day comes from, the marked
// line between two texts of one day, and the runs that follow their day.
#include "storage/DayMerge.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "storage/YearDays.h"
#include "storage/YearSkeleton.h"

namespace {

// Only the red part is set, and the tests tell runs apart by that number.
text_run Coloured(int32 offset, uint8 red)
{
  text_run run;
  run.offset = offset;
  run.color = {red, 0, 0, 0};
  return run;
}

// The 2026 skeleton with the given days' texts put in (header key, text), in one colour.
StyledText Year(const std::vector<std::pair<std::string, std::string>>& days, uint8 colour = 10,
                const std::vector<std::string>& lose = {})
{
  std::string text = YearSkeleton(2026, false);
  for (const auto& [header, body] : days) {
    // `at` is the start of the line below the header. "**Mar 10 Tue**" has 14 characters, so that
    // is 15 past the place where it was found. The header must occur in the skeleton exactly as
    // given.
    const size_t at = text.find(header) + header.size() + 1;
    // Replaces that one line together with its line feed, so a body has to bring its own; without
    // one the next header runs on at the end of the text.
    text.replace(at, text.find('\n', at) + 1 - at, body);
  }
  // Only the header line goes. The line under it stays and then stands below the day before.
  for (const std::string& header : lose)
    text.erase(text.find(header), header.size() + 1);
  return {text, {Coloured(0, colour)}};
}

// The day's text in a merged year, from after its header to the next header.
std::string DayIn(const std::string& text, const std::string& header)
{
  const size_t at = text.find(header + "\n");
  if (at == std::string::npos)
    return "<no day>";
  const size_t start = at + header.size() + 1;
  // Starts at the header's own line feed, so that a day with no text at all is seen: `next` is
  // then start - 1 and the length 0. For "mine\n" `next` is start + 4 and the length 5, line feed
  // included.
  const size_t next = text.find("\n**", start - 1);
  return text.substr(start, next == std::string::npos ? std::string::npos : next + 1 - start);
}

struct Merged {
  DayMergeResult result;
  std::string marker;
};

// Splits the three texts into days, ties both sides to the base with InheritParents, and only then
// merges, since the merge reads those parents from the lineages. Of the base only the lineage is
// passed on, not the text. The marked line gets colour 99.
Merged MergeOf(const StyledText& base, const StyledText& ours, const StyledText& theirs,
               bool withBase = true)
{
  // Year and flag must be those the skeleton in Year was made with.
  const YearCalendar calendar(2026, false);
  const DayVersions baseDays = DayVersionsOf(base.text, calendar);
  DayVersions oursDays = DayVersionsOf(ours.text, calendar);
  DayVersions theirsDays = DayVersionsOf(theirs.text, calendar);
  InheritParents(&oursDays.lineage, baseDays.lineage);
  InheritParents(&theirsDays.lineage, baseDays.lineage);
  Merged merged;
  merged.marker = DayMergeMarker("2026.pn", "2026-12-24 09:30");
  merged.result =
      MergeYearDays(calendar, {&ours, &oursDays}, {&theirs, &theirsDays},
                    withBase ? &baseDays.lineage : nullptr, merged.marker, Coloured(0, 99));
  return merged;
}

TEST(DayMerge, EachDayComesFromTheSideThatChangedIt)
{
  const StyledText base = Year({{"**Mar 10 Tue**", "as both had it\n"}});
  const std::string marker = DayMergeMarker("2026.pn", "2026-12-24 09:30");
  // `taken` lists the days whose text is theirs alone, `both` counts the days that hold the two
  // texts; a day of the second kind is not in the first. Day 0 is Dec 28 of the year before, so
  // Jan 1 is 4, Mar 10 is 4 + 68 = 72 and Jan 9 of the next year is 4 + 365 + 8 = 377.
  const struct {
    const char* name;
    StyledText ours;
    StyledText theirs;
    const char* header;
    std::string expected;
    std::vector<int32> taken;
    size_t both;
  } cases[] = {
      {"only here", Year({{"**Mar 10 Tue**", "mine\n"}}), base, "**Mar 10 Tue**", "mine\n", {}, 0},
      {"only there",
       base,
       Year({{"**Mar 10 Tue**", "theirs\n"}}),
       "**Mar 10 Tue**",
       "theirs\n",
       {72},
       0},
      {"both, this machine's first, then the marked line and the other's",
       Year({{"**Mar 10 Tue**", "mine\n"}}),
       Year({{"**Mar 10 Tue**", "theirs\n"}}),
       "**Mar 10 Tue**",
       "mine\n" + marker + "theirs\n",
       {},
       1},
      {"both the same change",
       Year({{"**Mar 10 Tue**", "same\n"}}),
       Year({{"**Mar 10 Tue**", "same\n"}}),
       "**Mar 10 Tue**",
       "same\n",
       {},
       0},
      {"a day emptied here stays empty",
       Year({{"**Mar 10 Tue**", "\n"}}),
       base,
       "**Mar 10 Tue**",
       "\n",
       {},
       0},
      {"a day emptied here and changed there keeps both",
       Year({{"**Mar 10 Tue**", "\n"}}),
       Year({{"**Mar 10 Tue**", "theirs\n"}}),
       "**Mar 10 Tue**",
       "\n" + marker + "theirs\n",
       {},
       1},
      {"a header lost here: the day stays lost when there it is unchanged",
       Year({{"**Mar 10 Tue**", "as both had it\n"}}, 10, {"**Mar 11 Wed**"}),
       base,
       "**Mar 11 Wed**",
       "<no day>",
       {},
       0},
      {"a header lost here, the day changed there: its text is all there is",
       Year({{"**Mar 10 Tue**", "as both had it\n"}}, 10, {"**Mar 11 Wed**"}),
       Year({{"**Mar 10 Tue**", "as both had it\n"}, {"**Mar 11 Wed**", "wednesday\n"}}),
       "**Mar 11 Wed**",
       "wednesday\n",
       {73},
       0},
      {"the New Year week: last December here, next January there",
       Year({{"**Dec 28 Sun**", "old year, here\n"}}),
       Year({{"**Jan  9 Sat**", "next year, there\n"}}),
       "**Jan  9 Sat**",
       "next year, there\n",
       {377},
       0},
  };
  const YearCalendar calendar(2026, false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Merged merged = MergeOf(base, c.ours, c.theirs);
    EXPECT_EQ(DayIn(merged.result.year.text, c.header), c.expected);
    EXPECT_EQ(merged.result.both.size(), c.both);
    // Compared as names, so that a failure prints days instead of bare numbers.
    std::vector<std::string> taken;
    for (int32 day : merged.result.taken)
      taken.push_back(calendar.ShownName(day));
    std::vector<std::string> expectedTaken;
    for (int32 day : c.taken)
      expectedTaken.push_back(calendar.ShownName(day));
    EXPECT_EQ(taken, expectedTaken);
    // Every other day is as ours had it.
    EXPECT_EQ(DayIn(merged.result.year.text, "**Dec 28 Sun**"),
              DayIn(c.ours.text, "**Dec 28 Sun**"));
  }
}

TEST(DayMerge, TheSameVersionTwiceGivesItBackByteForByte)
{
  // This body ends without a line feed, so the next header stands at the end of a line of text and
  // not at a line's start. That has to come through the merge unchanged too.
  StyledText year = Year({{"**Mar 10 Tue**", "text\nwithout a header line feed"}});
  year.text.insert(0, "a line before the first day\n");
  const Merged merged = MergeOf(year, year, year);
  EXPECT_EQ(merged.result.year.text, year.text);
  EXPECT_TRUE(merged.result.oursUnchanged);
}

TEST(DayMerge, RunsFollowTheirDay)
{
  const StyledText base = Year({});
  StyledText ours = Year({{"**Mar 10 Tue**", "mine\n"}}, 20);
  StyledText theirs =
      Year({{"**Mar 12 Thu**", "red monday\n"}, {"**Mar 10 Tue**", "theirs\n"}}, 30);
  // Theirs' Thursday text alone in colour 40.
  const int32 red = static_cast<int32>(theirs.text.find("red monday"));
  // "red monday\n" is 11 long, so colour 40 covers just that line and 30 takes over again at red +
  // 11.
  theirs.runs = {Coloured(0, 30), Coloured(red, 40), Coloured(red + 11, 30)};
  const Merged merged = MergeOf(base, ours, theirs);
  const std::string& text = merged.result.year.text;
  // The last run that starts at or before the offset gives the colour, so the runs must be in
  // rising order. A text that is not found gives -1 as its offset and so -1 as its colour, which
  // fails the check.
  const auto colourAt = [&](size_t offset) {
    int colour = -1;
    for (const text_run& run : merged.result.year.runs) {
      if (run.offset <= static_cast<int32>(offset))
        colour = run.color.red;
    }
    return colour;
  };
  EXPECT_EQ(colourAt(text.find("mine")), 20);
  EXPECT_EQ(colourAt(text.find("=== The other version")), 99);
  EXPECT_EQ(colourAt(text.find("theirs\n")), 30);
  EXPECT_EQ(colourAt(text.find("red monday")), 40);
  // Friday is ours again: after the Thursday taken from theirs a run has to bring colour 20 back.
  EXPECT_EQ(colourAt(text.find("**Mar 13 Fri**")), 20);
}

TEST(DayMerge, LineageDecidesWhereNoBaseIs)
{
  // A conflict copy: no base, but what each side was made from.
  const DayLineage x{1, 0};
  const DayLineage madeFromX{2, 1};
  const DayLineage alsoFromX{3, 1};
  const DayLineage madeFromThat{4, 2};
  // Theirs names ours, 1, as its parent, so theirs is the later text; the next check is the same
  // with the sides changed over.
  EXPECT_EQ(MergeDay(x, madeFromX, nullptr), DayOutcome::kTheirs);
  EXPECT_EQ(MergeDay(madeFromX, x, nullptr), DayOutcome::kOurs);
  // Both were made from 1 and differ, so neither follows from the other.
  EXPECT_EQ(MergeDay(madeFromX, alsoFromX, nullptr), DayOutcome::kBoth);
  EXPECT_EQ(MergeDay(madeFromX, madeFromThat, nullptr), DayOutcome::kTheirs);
  // Made from the same text: both, even when the base is one of them.
  EXPECT_EQ(MergeDay(madeFromX, alsoFromX, &alsoFromX), DayOutcome::kBoth);
  EXPECT_EQ(MergeDay({5, 0}, {6, 0}, nullptr), DayOutcome::kBoth);
}

TEST(DayMerge, MarkedLinesAreKnownAgain)
{
  const std::string marker =
      DayMergeMarker("2026.sync-conflict-20261224-093000-ABCDEFG.pn", "2026-12-24 09:30");
  // The marker ends with its own line feed, while the check takes a line without one.
  EXPECT_TRUE(IsDayMergeMarker(marker.substr(0, marker.size() - 1)));
  // The opening words alone are not enough: a user's own line that begins the same way stays
  // ordinary text.
  EXPECT_FALSE(IsDayMergeMarker("=== The other version: a line of my own"));
}

} // namespace
