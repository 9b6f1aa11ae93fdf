// The week's merge into the year on text and runs: what writing the shown week back
// does to the year text, header repairs included.
#include "storage/WeekMerge.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "calendar/WeekTexts.h"
#include "storage/DaySlices.h"

namespace {

// Red alone identifies a run here: 10 is the old year text, 99 generated text, and the other
// values are edits.
text_run Coloured(int32 offset, uint8 red)
{
  text_run run;
  run.offset = offset;
  run.color = {red, 0, 0, 0};
  return run;
}

// The runs as (offset, red) pairs, neighbours of one colour merged: two arrays that
// colour every byte alike compare equal.
std::vector<std::pair<int32, int>> Colours(const std::vector<text_run>& runs)
{
  std::vector<std::pair<int32, int>> colours;
  for (const text_run& run : runs) {
    // The first offset of equal neighbours stays: (0, 10), (5, 10), (8, 20) becomes (0, 10), (8,
    // 20).
    if (colours.empty() || colours.back().second != run.color.red)
      colours.emplace_back(run.offset, run.color.red);
  }
  return colours;
}

// The week of 10 to 16 March 2024, each day holding "<day>\n", all in colour 10; the
// next Sunday's header ends it.
std::string WeekText(const WeekHeaders& week, const std::vector<int>& lost = {})
{
  std::string text = "before\n";
  // Index 0 is Sunday the 10th, 6 is Saturday the 16th and 7 the header of the Sunday after.
  for (int i = 0; i < 8; i++) {
    // A lost header takes only its own line away. The day's text stays and so falls under the day
    // before: with 5 lost, "day5" belongs to Thursday.
    if (std::find(lost.begin(), lost.end(), i) == lost.end())
      text += week.lines[static_cast<size_t>(i)];
    text += "day" + std::to_string(i) + "\n";
  }
  return text;
}

// One day as the week view would write it back: day runs from 0 for Sunday to 6 for Saturday, and
// the colour covers the whole text.
struct Edit {
  int day;
  std::string text;
  uint8 colour;
};

TEST(WeekMerge, ChangedDaysGoIntoTheirSlicesWithTheirRunsAndNothingElseMoves)
{
  const WeekHeaders week = WeekHeadersOf(2024, 3, 13, false);
  // Headers that the merge puts back must show 99, which sets them apart from the year's old text
  // in 10.
  const text_run generated = Coloured(0, 99);
  const struct {
    const char* name;
    // A lost header returns just before the next one still present, and the text that had slid
    // under an earlier day stays there. With 2, 3 and 4 lost, day2 to day4 remain under Monday and
    // the three headers stand empty before Friday's.
    std::vector<int> lost; // the headers the year text lost
    // The order of the edits does not matter. A text without a final line feed gets one, so "new
    // saturday" still ends before the next header.
    std::vector<Edit> edits;
    std::string expected;
    // Where the colour changes: the first place of each text in expected, the colour.
    std::vector<std::pair<std::string, int>> colours;
  } cases[] = {
      {"nothing changed", {}, {}, WeekText(week), {{"", 10}}},
      {"Monday and Saturday, Saturday first",
       {},
       {{1, "new monday\n", 20}, {6, "new saturday", 30}},
       "before\n**Mar 10 Sun**\nday0\n**Mar 11 Mon**\nnew monday\n**Mar 12 Tue**\nday2\n"
       "**Mar 13 Wed**\nday3\n**Mar 14 Thu**\nday4\n**Mar 15 Fri**\nday5\n"
       "**Mar 16 Sat**\nnew saturday\n**Mar 17 Sun**\nday7\n",
       {{"", 10},
        {"new monday", 20},
        {"**Mar 12 Tue**", 10},
        {"new saturday", 30},
        {"**Mar 17 Sun**", 10}}},
      {"an emptied day is one line feed, in the day's style",
       {},
       {{2, "", 20}},
       "before\n**Mar 10 Sun**\nday0\n**Mar 11 Mon**\nday1\n**Mar 12 Tue**\n\n"
       "**Mar 13 Wed**\nday3\n**Mar 14 Thu**\nday4\n**Mar 15 Fri**\nday5\n"
       "**Mar 16 Sat**\nday6\n**Mar 17 Sun**\nday7\n",
       {{"", 10}, {"\n**Mar 13 Wed**", 20}, {"**Mar 13 Wed**", 10}}},
      {"Friday's header lost: it comes back before Saturday's, in the style of generated text",
       {5},
       {{5, "friday\n", 20}},
       "before\n**Mar 10 Sun**\nday0\n**Mar 11 Mon**\nday1\n**Mar 12 Tue**\nday2\n"
       "**Mar 13 Wed**\nday3\n**Mar 14 Thu**\nday4\nday5\n**Mar 15 Fri**\nfriday\n"
       "**Mar 16 Sat**\nday6\n**Mar 17 Sun**\nday7\n",
       {{"", 10}, {"**Mar 15 Fri**", 99}, {"friday", 20}, {"**Mar 16 Sat**", 10}}},
      {"three headers lost, Saturday written: Friday's header is not added again",
       {2, 3, 4},
       {{6, "new saturday\n", 30}},
       "before\n**Mar 10 Sun**\nday0\n**Mar 11 Mon**\nday1\nday2\nday3\nday4\n"
       "**Mar 12 Tue**\n\n**Mar 13 Wed**\n\n**Mar 14 Thu**\n\n**Mar 15 Fri**\nday5\n"
       "**Mar 16 Sat**\nnew saturday\n**Mar 17 Sun**\nday7\n",
       {{"", 10},
        {"**Mar 12 Tue**", 99},
        {"**Mar 15 Fri**", 10},
        {"new saturday", 30},
        {"**Mar 17 Sun**", 10}}},
      {"Sunday's header lost, the text ends in Saturday: both come back in order",
       {0, 7},
       {{0, "sunday\n", 20}},
       "before\nday0\n**Mar 10 Sun**\nsunday\n**Mar 11 Mon**\nday1\n**Mar 12 Tue**\nday2\n"
       "**Mar 13 Wed**\nday3\n**Mar 14 Thu**\nday4\n**Mar 15 Fri**\nday5\n"
       "**Mar 16 Sat**\nday6\nday7\n",
       {{"", 10}, {"**Mar 10 Sun**", 99}, {"sunday", 20}, {"**Mar 11 Mon**", 10}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = WeekText(week, c.lost);
    std::vector<text_run> dayRuns[7];
    // A day left without a value is one the merge must not touch, which differs from a day with an
    // empty text.
    std::optional<DayText> days[7];
    for (const Edit& edit : c.edits) {
      // Offsets count from the start of the day's own text. In the second case Monday's 0 becomes
      // 42 in the year: 7 bytes of "before", 15 for a header, 5 for "day0" and 15 for Monday's
      // header.
      dayRuns[edit.day] = {Coloured(0, edit.colour)};
      days[edit.day] = DayText{edit.text, dayRuns[edit.day]};
    }
    // The slices are offsets into the text before the merge, so they have to be taken from the
    // same text that MergeWeek is given.
    const DaySlices located = LocateDaySlices(text.data(), static_cast<int32>(text.size()), week);
    const MergedWeek merged = MergeWeek({text, {Coloured(0, 10)}}, located, days, week, generated);
    const std::string& out = merged.year.text;
    EXPECT_EQ(out, c.expected);
    std::vector<std::pair<int32, int>> colours;
    // An empty place is found at 0, which is how the tables name the start of the text.
    for (const auto& [place, colour] : c.colours)
      colours.emplace_back(static_cast<int32>(c.expected.find(place)), colour);
    EXPECT_EQ(Colours(merged.year.runs), colours);
    // The written days lie where a new search finds them.
    const DaySlices again = LocateDaySlices(out.data(), static_cast<int32>(out.size()), week);
    for (const Edit& edit : c.edits) {
      const int32 start = merged.located.dayStart[edit.day];
      // Compares just the bytes of the edit, so an added line feed does not count. An empty edit
      // matches anywhere, which leaves the comparison with the new search to check its place.
      EXPECT_EQ(out.compare(static_cast<size_t>(start), edit.text.size(), edit.text), 0)
          << edit.day;
      EXPECT_EQ(start, again.dayStart[edit.day]) << edit.day;
    }
    // No header line stands twice.
    for (int i = 0; i < 8; i++) {
      const std::string_view key = week.Key(i);
      // First and last occurrence are the same when the header stands once. A header that is
      // absent passes too, as both searches give npos; next Sunday's in the last case is one.
      EXPECT_EQ(out.find(key), out.rfind(key)) << i;
    }
  }
}

TEST(WeekMerge, RunsOutsideTheTextOrOutOfOrderAreDropped)
{
  const WeekHeaders week = WeekHeadersOf(2024, 3, 13, false);
  const std::string text = WeekText(week);
  const int32 length = static_cast<int32>(text.size());
  // Of the two runs at 5 the later one stays. The run at 3 comes after them and points backwards,
  // and the one at the text's length colours no byte, so both go.
  const std::vector<text_run> runs = {Coloured(0, 10), Coloured(5, 20), Coloured(5, 30),
                                      Coloured(3, 40), Coloured(length, 50)};
  // No day has a value, so the text must come back as it was while the runs are still put in
  // order.
  const std::optional<DayText> days[7];
  const DaySlices located = LocateDaySlices(text.data(), length, week);
  const MergedWeek merged = MergeWeek({text, runs}, located, days, week, Coloured(0, 99));
  EXPECT_EQ(merged.year.text, text);
  // One run to an offset (the later wins), in order, inside the text.
  EXPECT_EQ(Colours(merged.year.runs), (std::vector<std::pair<int32, int>>{{0, 10}, {5, 30}}));
}

} // namespace
