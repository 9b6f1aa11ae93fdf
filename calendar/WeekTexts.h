// The texts of one week as values, from the Sunday that begins it (entry 0) to the
// Sunday that begins the next (entry 7): what getLabels copies into the tables of
// calendar/WeekLabels.h, and the week's day header lines in one date language, as the
// year file's code takes them.
#pragma once

#include <array>
#include <string>
#include <string_view>

struct WeekTexts {
  // "**Jan  1 Sat**\n": always 15 bytes.
  char date[8][16] = {};
  // "** 1月 1日(土)**\n": always 20 bytes of UTF-8.
  char dateJ[8][21] = {};
  char dayOfMonth[8][8] = {};
  char yearOf[8][6] = {};
  char monthOf[8][6] = {};
};

// Length of a header line without its line feed, as the week extraction searches it.
constexpr int kDateLabelKeyLength = 14;
constexpr int kDateLabelJKeyLength = 19;

// The texts of the week of the given valid date; japanese chooses the day and month
// labels' language (the header lines are made in both).
WeekTexts WeekTextsOf(long year, long month, long day, bool japanese);

// A week's day header lines in one date language.
struct WeekHeaders {
  bool japanese = false;
  // Entry j: the header line of day j, with its line feed.
  std::array<std::string, 8> lines;

  // The header line of day j without its line feed: what the extraction looks for.
  std::string_view Key(int j) const
  {
    return std::string_view(lines[static_cast<size_t>(j)])
        .substr(0, japanese ? kDateLabelJKeyLength : kDateLabelKeyLength);
  }
  // The length of a whole header line, its line feed included.
  int LineLength() const { return (japanese ? kDateLabelJKeyLength : kDateLabelKeyLength) + 1; }
};

WeekHeaders WeekHeadersOf(long year, long month, long day, bool japanese);
