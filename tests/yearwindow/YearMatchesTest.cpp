/*
 * Runs the forward search of a year's text beside a slow reference that walks back from each match
 * to its header, and asks that both give the same count and the same YearMatch records. The
 * reference takes its raw hits from FindPattern and works out the day, the year and the shown line
 * by itself. Small hand-written texts pin exact days and offsets, while generated years with fixed
 * seeds bring volume. The later tests put texts on disk and compare a search in pieces with one
 * over the whole text, then cover which file names count as years and how an oversized file is
 * refused.
 */
#include "yearwindow/YearMatches.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "storage/YearSkeleton.h"
#include "tests/platform/storage/TempFolder.h"
#include "yearwindow/FindMatching.h"

namespace {

// The search as it was first written, one match at a time: a match's day is the
// nearest header line before it, found by stepping back a line at a time, and the
// year of a December or January day comes from the months of the headers before it.
// What the search finds going forward must be exactly what this finds.
namespace stepping_back {

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Checks nothing itself, so the caller must have seen a digit or space followed by a digit: " 3"
// gives 3 and "29" gives 29.
int32 TwoDigits(std::string_view two)
{
  return (two[0] == ' ' ? 0 : (two[0] - '0') * 10) + (two[1] - '0');
}

// Takes the two header forms by their exact byte length and fixed positions. The weekday is not
// compared with the date, and the day is not held to a range. On false the outputs may still have
// been written, as for a Japanese month 13, so they count only after true.
bool ParseHeader(std::string_view line, int32* month, int32* day)
{
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  auto number = [&](std::string_view two) {
    return (two[0] == ' ' || digit(two[0])) && digit(two[1]);
  };
  // Four characters at least, so that the opening and closing stars cannot be the same ones: "***"
  // would pass both comparisons, and the size taken off below would wrap.
  if (line.size() < 4 || line.substr(0, 2) != "**" || line.substr(line.size() - 2) != "**")
    return false;
  const std::string_view inner = line.substr(2, line.size() - 4);
  // "Jan  1 Wed" is ten bytes: the month in 0 to 2, the day in 4 and 5, the weekday from 7, with
  // spaces at 3 and 6.
  if (inner.size() == 10 && inner[3] == ' ' && inner[6] == ' ' && number(inner.substr(4, 2))) {
    for (int32 m = 0; m < 12; m++) {
      if (inner.substr(0, 3) == kMonths[m]) {
        *month = m + 1;
        *day = TwoDigits(inner.substr(4, 2));
        return true;
      }
    }
    return false;
  }
  // Fifteen bytes, since each Japanese character takes three in UTF-8: 2 for the month, 3, 2 for
  // the day, 3, then a bracket, a 3-byte weekday and a bracket.
  if (inner.size() == 15 && number(inner.substr(0, 2)) && inner.substr(2, 3) == "\xE6\x9C\x88" &&
      number(inner.substr(5, 2)) && inner.substr(7, 3) == "\xE6\x97\xA5" && inner[10] == '(' &&
      inner[14] == ')') {
    *month = TwoDigits(inner.substr(0, 2));
    *day = TwoDigits(inner.substr(5, 2));
    return *month >= 1 && *month <= 12;
  }
  return false;
}

// The start of the line that holds offset. A line feed at offset itself belongs to the line it
// ends, so passing lineStart - 1 gives the line before: in "ab\ncd", offset 4 gives 3, and 3 - 1
// gives 0. Offset 0 is taken apart because offset - 1 would wrap.
size_t LineStartBefore(std::string_view text, size_t offset)
{
  const size_t feed = offset == 0 ? std::string_view::npos : text.rfind('\n', offset - 1);
  return feed == std::string_view::npos ? 0 : feed + 1;
}

// The header on the line at lineStart: its month, day and where its line ends.
bool HeaderAt(std::string_view text, size_t lineStart, int32* month, int32* day, size_t* end)
{
  *end = std::min(text.find('\n', lineStart), text.size());
  return text.compare(lineStart, 2, "**") == 0 &&
         ParseHeader(text.substr(lineStart, *end - lineStart), month, day);
}

// The nearest header before the line at lineStart whose month is not `month`.
bool OtherMonthBefore(std::string_view text, size_t lineStart, int32 month, int32* other,
                      size_t* at)
{
  // The line passed in is not looked at itself; each turn first steps to the line before. At the
  // top of the text the answer is false and the outputs keep their values.
  while (lineStart > 0) {
    lineStart = LineStartBefore(text, lineStart - 1);
    int32 found = 0;
    int32 day = 0;
    size_t end = 0;
    if (HeaderAt(text, lineStart, &found, &day, &end) && found != month) {
      *other = found;
      *at = lineStart;
      return true;
    }
  }
  return false;
}

// A December with no other month before it is the tail of the previous year. A January belongs to
// the next year only when the nearest other month before it is December and that December has
// another month before it. With file year 2025 and headers Dec 29, Jan 1, Dec 31, Jan 1, the years
// are 2024, 2025, 2025 and 2026.
int32 YearOfHeader(int32 fileYear, std::string_view text, size_t lineStart, int32 month)
{
  int32 other = 0;
  size_t at = 0;
  if (month == 12)
    return OtherMonthBefore(text, lineStart, 12, &other, &at) ? fileYear : fileYear - 1;
  // The second call starts from the December header the first one left in at, which is passed by
  // value as the start and may therefore be overwritten as the output.
  if (month == 1 && OtherMonthBefore(text, lineStart, 1, &other, &at) && other == 12 &&
      OtherMonthBefore(text, at, 12, &other, &at))
    return fileYear + 1;
  return fileYear;
}

// Returns the number of matches lying in days, and appends only the first `detailed` of them to
// found.
int64 Find(int32 fileYear, std::string_view text, std::string_view pattern, bool ignoreCase,
           int64 detailed, std::vector<YearMatch>* found)
{
  int64 count = 0;
  // An empty pattern has length 0, so a hit would never move the loop below past itself.
  if (pattern.empty())
    return 0;
  const auto length = static_cast<int32>(text.size());
  const auto patternLength = static_cast<int32>(pattern.size());
  for (int32 at = 0; at < length;) {
    const int32 p = FindPattern(text.data(), length, at, pattern.data(), patternLength, ignoreCase);
    if (p < 0)
      break;
    // Moved on before any of the skips below, so a dropped match cannot be found again. Matches
    // never overlap, as the next search begins after the whole of this one.
    at = p + patternLength;
    const auto offset = static_cast<size_t>(p);
    YearMatch match;
    size_t lineStart = LineStartBefore(text, offset);
    size_t end = 0;
    // Stops at a header or at the first line, and the check after it tells which. Without a header
    // the match lies before the first day and is dropped.
    while (!HeaderAt(text, lineStart, &match.month, &match.day, &end) && lineStart > 0)
      lineStart = LineStartBefore(text, lineStart - 1);
    if (!HeaderAt(text, lineStart, &match.month, &match.day, &end))
      continue;
    // A header ending the text without a line feed would put the body one past the end; held to
    // the text's size, it is an empty body.
    const size_t bodyStart = std::min(end + 1, text.size());
    // The match starts in the header line or on its line feed, which is not part of the day.
    if (offset < bodyStart)
      continue;
    count++;
    // Counted already, so the limit shortens the list but not the count.
    if (count > detailed)
      continue;
    match.fileYear = fileYear;
    match.year = YearOfHeader(fileYear, text, lineStart, match.month);
    match.header = std::string(text.substr(lineStart + 2, end - lineStart - 4));
    match.dayOffset = static_cast<int32>(offset - bodyStart);
    match.length = patternLength;
    size_t from = LineStartBefore(text, offset);
    // A pattern may hold a line feed, as " \nthe" does. The first feed then lies inside the match,
    // and the larger of the two ends keeps the match whole.
    size_t to = std::max(std::min(text.find('\n', offset), text.size()), offset + pattern.size());
    // UTF-8 bytes of the form 10xxxxxx, which never begin a character.
    auto continuation = [&](size_t i) {
      return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
    };
    // At most 60 bytes are shown before the match. A cut inside a character moves forward to the
    // next one: for a match at 100 with continuation bytes at 40 and 41, the line starts at 42 and
    // the match stands at 58 in it.
    if (offset - from > 60) {
      from = offset - 60;
      while (from < offset && continuation(from))
        from++;
    }
    // Here `to` is the first byte left out. If it continues a character, that character is split,
    // so the end moves back until the character is left out entirely, but never into the match.
    if (to - (offset + pattern.size()) > 60) {
      to = offset + pattern.size() + 60;
      while (to > offset + pattern.size() && to < text.size() && continuation(to))
        to--;
    }
    match.line = std::string(text.substr(from, to - from));
    match.lineMatchStart = static_cast<int32>(offset - from);
    match.lineMatchLength = patternLength;
    found->push_back(match);
  }
  return count;
}

} // namespace stepping_back

// Compares every field the reference fills in. A field added to YearMatch has to be added both
// here and in the reference, or a difference in it goes unnoticed.
bool operator==(const YearMatch& a, const YearMatch& b)
{
  return a.fileYear == b.fileYear && a.year == b.year && a.month == b.month && a.day == b.day &&
         a.header == b.header && a.line == b.line && a.lineMatchStart == b.lineMatchStart &&
         a.lineMatchLength == b.lineMatchLength && a.dayOffset == b.dayOffset &&
         a.length == b.length;
}

std::string Described(const YearMatch& match)
{
  return std::to_string(match.year) + "-" + std::to_string(match.month) + "-" +
         std::to_string(match.day) + " +" + std::to_string(match.dayOffset) + " [" + match.line +
         "]";
}

// A year written day by day from its skeleton: lines of common words, some days empty,
// some long, a bold line here and there, and a header line typed into a day's text.
std::string WrittenYear(int32 fileYear, bool japanese, size_t linesPerDay, uint32 seed)
{
  // Several of these also stand in headers or in other words, such as "Sun", "Dec", "**" and "e",
  // and the letter case varies, so a search has near misses to sort out.
  static const char* const kWords[] = {"the",  "walk", "The", "snow", "tea", "THE", "station",
                                       "散歩", "日記", "Sun", "Dec",  "**",  "Thu", "e"};
  // The same seed gives the same text on each run; the numbers are reduced with % because the
  // results of the standard distributions differ between libraries.
  std::mt19937 random(seed);
  const std::string skeleton = YearSkeleton(fileYear, japanese);
  std::string text = "Notes before the first day: the walk\n";
  size_t lineStart = 0;
  int32 day = 0;
  while (lineStart < skeleton.size()) {
    // Relies on each skeleton line ending in a line feed: without one, end + 1 would wrap to 0 and
    // the loop would start over.
    const size_t end = skeleton.find('\n', lineStart);
    const std::string_view line(skeleton.data() + lineStart, end - lineStart);
    lineStart = end + 1;
    if (line.empty())
      continue;
    text += line;
    text += '\n';
    day++;
    // Every tenth day stays empty. The others get 0 to twice linesPerDay lines, so 4 gives 0 to 8.
    const size_t lines = day % 10 == 0 ? 0 : random() % (2 * linesPerDay + 1);
    for (size_t i = 0; i < lines; i++) {
      // Begins with stars like a header but does not end with them, so it must stay part of the
      // day's text.
      if (random() % 40 == 0)
        text += "**bold** words\n";
      // About one line in thirty has 90 words, far more than the 60 bytes shown on either side of
      // a match.
      const size_t words = random() % 30 == 0 ? 90 : random() % 12;
      for (size_t w = 0; w < words; w++) {
        text += kWords[random() % std::size(kWords)];
        text += ' ';
      }
      text += '\n';
    }
    // Day 40 is a tenth day and has no lines, so the typed header stands right after another
    // header.
    if (day == 40)
      text += japanese ? "** 3月 3日(火)**\n" : "**Mar  3 Tue**\n";
  }
  // The last header without its line feed.
  text += japanese ? "** 1月 9日(土)**" : "**Jan  9 Sat**";
  return text;
}

std::vector<YearMatch> Matches(int32 fileYear, const std::string& text, const std::string& pattern,
                               bool ignoreCase)
{
  std::vector<YearMatch> found;
  // Up to 1000 matches are listed; returning true lets the search go on.
  FindInYearText(fileYear, text, pattern, ignoreCase, 1000, [&](const YearMatch& match) {
    found.push_back(match);
    return true;
  });
  return found;
}

TEST(YearMatchesTest, EachMatchKnowsItsDayItsLineAndWhereItLiesInTheDay)
{
  const std::string text = "**Dec 29 Sun**\nwalk at the end\n**Jan  1 Wed**\nNew Year.\n"
                           "A long Walk, then a WALK home\n**Dec 31 Wed**\nlast walk\n"
                           "**Jan  1 Thu**\nwalk into the next\n";
  // Offsets are bytes from the start of the day's text, after the header's line feed. "New
  // Year.\n" takes 10, so Walk at 7 in its line lies at 17 and WALK at 20 lies at 30.
  struct Expected {
    int32 year, month, day, offset;
    const char* line;
    int32 markStart;
  } expected[] = {
      {2024, 12, 29, 0, "walk at the end", 0},
      {2025, 1, 1, 17, "A long Walk, then a WALK home", 7},
      {2025, 1, 1, 30, "A long Walk, then a WALK home", 20},
      {2025, 12, 31, 5, "last walk", 5},
      {2026, 1, 1, 0, "walk into the next", 0},
  };
  const std::vector<YearMatch> found = Matches(2025, text, "wAlK", true);
  ASSERT_EQ(found.size(), std::size(expected));
  for (size_t i = 0; i < found.size(); i++) {
    EXPECT_EQ(found[i].fileYear, 2025);
    EXPECT_EQ(found[i].year, expected[i].year) << i;
    EXPECT_EQ(found[i].month, expected[i].month) << i;
    EXPECT_EQ(found[i].day, expected[i].day) << i;
    EXPECT_EQ(found[i].dayOffset, expected[i].offset) << i;
    EXPECT_EQ(found[i].length, 4);
    EXPECT_EQ(found[i].line, expected[i].line) << i;
    EXPECT_EQ(found[i].lineMatchStart, expected[i].markStart) << i;
  }
  EXPECT_EQ(found[1].header, "Jan  1 Wed");
  // Case respected: only the small letters.
  EXPECT_EQ(Matches(2025, text, "walk", false).size(), 3u);

  // Past the detailed ones, the rest are counted by the same rules.
  int32 detailed = 0;
  EXPECT_EQ(FindInYearText(2025, text, "walk", true, 2,
                           [&](const YearMatch&) {
                             detailed++;
                             return true;
                           }),
            5);
  EXPECT_EQ(detailed, 2);
  // With a limit of 0 nothing is listed, yet the "Wed" in the body is counted and the one in the
  // header is not.
  EXPECT_EQ(FindInYearText(2025, "**Jan  1 Wed**\nWed\n**Jan  2 Thu**\n", "Wed", false, 0,
                           [](const YearMatch&) { return true; }),
            1);
}

TEST(YearMatchesTest, HeadersAndTextBeforeTheFirstDayHoldNoMatch)
{
  // "Sun" stands three times: before any day, in the header and in the day's text. Only the last
  // counts.
  const std::string text = "Sun before any day\n**Mar  1 Sun**\nSunny\n";
  const std::vector<YearMatch> found = Matches(2026, text, "Sun", false);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].line, "Sunny");
  EXPECT_TRUE(Matches(2026, text, "", true).empty());
  EXPECT_TRUE(Matches(2026, "", "x", true).empty());
}

TEST(YearMatchesTest, JapaneseHeadersAndLongLinesCutAtCharacters)
{
  std::string longLine;
  // 40 pairs of 3-byte characters make 240 bytes on each side, so the line must be cut at both
  // ends, and the match lies at byte 240 of the day.
  for (int i = 0; i < 40; i++)
    longLine += "日記";
  const std::string text = "** 3月 1日(日)**\n" + longLine + "散歩" + longLine + "\n";
  const std::vector<YearMatch> found = Matches(2026, text, "散歩", true);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].month, 3);
  EXPECT_EQ(found[0].day, 1);
  EXPECT_EQ(found[0].dayOffset, static_cast<int32>(longLine.size()));
  EXPECT_LE(found[0].line.size(), 60u + 6u + 60u);
  // Whole characters on both sides: every cut lies on a character boundary.
  EXPECT_EQ(found[0].line.size() % 3, 0u);
  EXPECT_EQ(found[0].line.substr(static_cast<size_t>(found[0].lineMatchStart), 6), "散歩");
}

TEST(YearMatchesTest, TheSearchFindsWhatSteppingBackToEachHeaderFinds)
{
  // In the days out of order, Dec 28 follows a January and stays in 2026. Jan 1 comes after Dec
  // 31, which has February before it, so it falls in 2027.
  const struct {
    const char* name;
    std::string text;
    int32 fileYear;
  } years[] = {
      {"an English year", WrittenYear(2026, false, 4, 1), 2026},
      {"a leap year beginning on a Saturday", WrittenYear(2028, false, 3, 2), 2028},
      {"a Japanese year", WrittenYear(2025, true, 4, 3), 2025},
      {"days out of order",
       "**Jan  3 Sat**\nthe\n**Dec 28 Sun**\nthe\n**Feb  1 Sun**\nthe\n"
       "**Dec 31 Thu**\nthe\n**Jan  1 Fri**\nthe\n**Jan  2 Sat**\n",
       2026},
      {"no day at all", "the walk\nthe snow\n", 2026},
      {"empty", "", 2026},
  };
  // " \nthe" runs over a line end, "**" also occurs in the headers, and "xyzzy" and the empty
  // pattern must find nothing in both searches.
  const struct {
    std::string pattern;
    bool ignoreCase;
  } words[] = {{"the", false}, {"THE", true},  {"e", true},      {"Sun", false},  {"Dec", true},
               {"**", false},  {"散歩", true}, {" \nthe", true}, {"xyzzy", true}, {"", true}};
  for (const auto& year : years) {
    for (const auto& word : words) {
      // Nothing listed, a list that may end part way, and all listed: the count has to be the same
      // in each case.
      for (const int64 detailed : {int64(0), int64(7), int64(100000)}) {
        SCOPED_TRACE(std::string(year.name) + ", \"" + word.pattern + "\", " +
                     std::to_string(detailed) + " listed");
        std::vector<YearMatch> expected;
        const int64 expectedCount = stepping_back::Find(year.fileYear, year.text, word.pattern,
                                                        word.ignoreCase, detailed, &expected);
        std::vector<YearMatch> found;
        const int64 count = FindInYearText(year.fileYear, year.text, word.pattern, word.ignoreCase,
                                           detailed, [&](const YearMatch& match) {
                                             found.push_back(match);
                                             return true;
                                           });
        EXPECT_EQ(count, expectedCount);
        // Two searches that both find nothing would agree as well, so the generated years must
        // yield matches for the words they are built from.
        if (year.text.size() > 10000 && word.pattern != "xyzzy" && !word.pattern.empty()) {
          EXPECT_GT(count, 0);
        }
        ASSERT_EQ(found.size(), expected.size());
        for (size_t i = 0; i < found.size(); i++)
          ASSERT_TRUE(found[i] == expected[i])
              << i << ": " << Described(found[i]) << " vs " << Described(expected[i]);
      }
    }
  }
}

// A file is read a buffer at a time: what the search finds does not depend on where
// the buffers end, a line longer than a buffer included.
TEST(YearMatchesTest, AFileReadInPiecesFindsWhatItsWholeTextDoes)
{
  TempFolder folder;
  std::string text = WrittenYear(2026, false, 60, 4);
  const size_t middle = text.find("**Jul  1 Wed**\n");
  ASSERT_NE(middle, std::string::npos);
  // The header and its line feed are 15 bytes, so the long line becomes the first of that day's
  // text.
  text.insert(middle + 15, std::string(700 * 1024, 'x') + " the end of a long line\n");
  ASSERT_GT(text.size(), 4 * 256u * 1024);
  folder.Write("2026.pn", text);
  // Handed to each search in turn, so what an earlier one left in it must not matter.
  std::vector<char> buffer;
  // "x the" occurs once, at the end of the 700 KiB line, and " \nthe" crosses a line end.
  for (const std::string pattern : {"the", "THE", "x the", "Thu", " \nthe"}) {
    SCOPED_TRACE(pattern);
    std::vector<YearMatch> whole;
    const int64 wholeCount =
        FindInYearText(2026, text, pattern, true, 100000, [&](const YearMatch& m) {
          whole.push_back(m);
          return true;
        });
    std::vector<YearMatch> pieces;
    YearTextSearch search(2026, pattern, true, 100000, [&](const YearMatch& m) {
      pieces.push_back(m);
      return true;
    });
    ASSERT_EQ(SearchYearFile(folder.Path().c_str(), "2026.pn", &search, &buffer), B_OK);
    EXPECT_GT(wholeCount, 0);
    EXPECT_EQ(search.Count(), wholeCount);
    ASSERT_EQ(pieces.size(), whole.size());
    for (size_t i = 0; i < pieces.size(); i++)
      ASSERT_TRUE(pieces[i] == whole[i]) << i << ": " << Described(pieces[i]);
  }
  // Stopping ends the reading.
  int32 seen = 0;
  // The third call returns false. That match is still counted, and the reading ends with B_OK, not
  // an error.
  YearTextSearch stopped(2026, "the", false, 100000, [&](const YearMatch&) { return ++seen < 3; });
  ASSERT_EQ(SearchYearFile(folder.Path().c_str(), "2026.pn", &stopped, &buffer), B_OK);
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(stopped.Count(), 3);
}

TEST(YearMatchesTest, YearsWithFilesOfTheLanguageNewestFirst)
{
  TempFolder folder;
  for (const char* name : {"2024.pn", "2026.pn", "2025.pnj", "1999.pn", "notes.pn", "2026.pn.bak",
                           ".2027.pn.saving", "12345.pn"})
    folder.Write(name, "");
  // The name must be a number followed by exactly the language's ending, so the backup, the
  // half-saved file and the notes are passed over. The order is by number, not by text: 12345
  // comes before 2026.
  EXPECT_EQ(YearsWithFiles(folder.Path().c_str(), false),
            (std::vector<int32>{12345, 2026, 2024, 1999}));
  EXPECT_EQ(YearsWithFiles(folder.Path().c_str(), true), (std::vector<int32>{2025}));
  EXPECT_TRUE(YearsWithFiles((folder / "missing").c_str(), false).empty());
}

// A year file larger than memory (a sparse one) is refused unread, never a crash.
TEST(YearMatchesTest, AYearFileFarTooLargeIsNotRead)
{
  TempFolder folder;
  folder.Write("2030.pn", "");
  // Grows the file to 30 GiB without writing data. The cast comes before the shift, which would
  // overflow an int.
  ASSERT_EQ(::truncate((folder / "2030.pn").c_str(), off_t(30) << 30), 0);
  folder.Write("2031.pn", "**Jan  1 Thu**\nsnow\n");
  std::vector<char> buffer;
  // Starts at 1 so that the check for 0 shows the refused read has reset it.
  size_t length = 1;
  EXPECT_EQ(ReadYearText(folder.Path().c_str(), "2030.pn", &buffer, &length), B_NO_MEMORY);
  EXPECT_EQ(length, 0u);
  EXPECT_TRUE(buffer.empty());
  EXPECT_EQ(ReadYearText(folder.Path().c_str(), "2031.pn", &buffer, &length), B_OK);
  EXPECT_EQ(std::string(buffer.data(), length), "**Jan  1 Thu**\nsnow\n");
  // Searched a piece at a time, the same.
  YearTextSearch search(2030, "snow", false, 10, [](const YearMatch&) { return true; });
  EXPECT_EQ(SearchYearFile(folder.Path().c_str(), "2030.pn", &search, &buffer), B_NO_MEMORY);
  EXPECT_EQ(search.Count(), 0);
  YearTextSearch small(2031, "snow", false, 10, [](const YearMatch&) { return true; });
  EXPECT_EQ(SearchYearFile(folder.Path().c_str(), "2031.pn", &small, &buffer), B_OK);
  EXPECT_EQ(small.Count(), 1);
}

} // namespace
