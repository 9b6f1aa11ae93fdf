// The days of a year file's text as units of their own: each day's entry (its header
// line and its text) found by its header line, as the diary finds a day, so that two
// versions of a year can be compared and merged day by day. Days are numbered by
// their place in the year's skeleton: 0 is the Sunday that begins the first week
// (which may lie in December of the year before), the last is the Saturday of the
// last week, in January of the next year; kBeforeDays stands for the text before the
// first day found.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <SupportDefs.h>

constexpr int32 kBeforeDays = -1;

// The days one year file holds, in one date language.
class YearCalendar {
public:
  YearCalendar(int32 year, bool japanese);

  int32 Year() const { return fYear; }
  bool Japanese() const { return fJapanese; }
  int32 CountDays() const { return static_cast<int32>(fDates.size()); }
  // The day's header line with its line feed, and without it (what is searched for).
  std::string_view HeaderLine(int32 day) const;
  std::string_view HeaderKey(int32 day) const;
  // "2026-12-24"; "before" for kBeforeDays.
  std::string DateText(int32 day) const;
  // The day as its header shows it, without the asterisks: "Dec 24 Thu", "12月24日(木)".
  std::string ShownName(int32 day) const;
  // The day of a "2026-12-24" date text (or "before"); false when this year file
  // holds no such day.
  bool DayOfDate(std::string_view text, int32* day) const;

private:
  struct Date {
    int32 year;
    int32 month;
    int32 day;
  };
  int32 fYear;
  bool fJapanese;
  std::string fSkeleton;
  int32 fLineLength;
  std::vector<Date> fDates;
};

// One day's entry in a text: [start, end), its text from bodyStart (after the header
// line and its line feed; for kBeforeDays, start itself).
struct YearDay {
  int32 day = kBeforeDays;
  int32 start = 0;
  int32 bodyStart = 0;
  int32 end = 0;
};

// The entries of text in text order; together they cover the text exactly (the text
// before the first day, when there is any, is the first entry). Each day's header is
// searched from the end of the header found before it, as the week's days are.
std::vector<YearDay> SplitYearDays(std::string_view text, const YearCalendar& calendar);

// The year file a text is, judged by its day headers: the language and a year with the
// same days (the year itself where the name says it). False when no year fits.
bool GuessYearCalendar(std::string_view text, int32* year, bool* japanese);
