// Finding a pattern in every year file of one date language, without a view: which
// files there are (newest year first), and each match of one year's text with the day
// it lies in, the line it lies on and where in that day it starts. The matching is the
// find window's (FindMatching); the days are met in text order as the search goes
// (DayHeaderCursor), and a file is read a buffer of whole lines at a time.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <SupportDefs.h>

#include "yearwindow/BorrowedDays.h"
#include "yearwindow/DayHeaderCursor.h"
#include "yearwindow/FindMatching.h"

struct YearMatch {
  // The year file the match lies in; the day may belong to the year before or after
  // (the first and last week blocks).
  int32 fileYear = 0;
  int32 year = 0;
  int32 month = 0;
  int32 day = 0;
  // The day's header line without its marks ("Dec 26 Sun").
  std::string header;
  // The line of the match, cut around it when long, and where the match lies in it.
  std::string line;
  int32 lineMatchStart = 0;
  int32 lineMatchLength = 0;
  // Where the match starts within the day's text (after its header line) as the diary
  // shows the day.
  int32 dayOffset = 0;
  int32 length = 0;
};

// The years that have a year file of the language in folder, newest first.
std::vector<int32> YearsWithFiles(const char* folder, bool japanese);

// The largest year text a search reads: far more than anyone writes in a year.
constexpr off_t kLargestYearText = off_t(256) << 20;

// Reads the text of the year file name in folder into buffer, which is reused from one
// file to the next (only the text: a search needs no runs); *length gets its size.
// Only a regular file is read, as the diary reads its year files; one larger than
// kLargestYearText is B_NO_MEMORY, unread.
status_t ReadYearText(const char* folder, const char* name, std::vector<char>* buffer,
                      size_t* length);

// Where a match in a day's text lies in the day as the diary shows it
// (yearwindow/BorrowedDays); none: where it lies in the file.
using PlaceOfMatch = std::function<MatchPlace(const DayHeader& day)>;

// The matches of pattern in the text of fileYear's file, in order; matches before the
// first day header and inside header lines are none (they belong to no day's text),
// nor are those place calls repeats. found is called for the first `detailed` of them and returns
// false to stop; the rest are only counted. An empty pattern matches nothing. The text comes whole
// or in pieces of whole lines, one after the other.
class YearTextSearch {
public:
  YearTextSearch(int32 fileYear, std::string_view pattern, bool ignoreCase, int64 detailed,
                 std::function<bool(const YearMatch&)> found, PlaceOfMatch place = nullptr);
  YearTextSearch(const YearTextSearch&) = delete;
  YearTextSearch& operator=(const YearTextSearch&) = delete;

  // A pattern that holds a line feed matches across lines: the text must come whole.
  bool NeedsWholeText() const;
  // Searches the next piece of the text: whole lines (only the text's last may lack its
  // line feed). False once found asked to stop; nothing is searched after that.
  bool Search(std::string_view piece);
  // How many matches there are (up to the stop).
  int64 Count() const { return fCount; }

private:
  YearMatch MatchAt(std::string_view piece, size_t offset, int64 base, const DayHeader& day,
                    int32 shift) const;

  int32 fFileYear;
  std::string fPattern;
  int64 fDetailed;
  std::function<bool(const YearMatch&)> fFound;
  PlaceOfMatch fPlace;
  PatternFinder fFinder;
  DayHeaderCursor fCursor;
  int64 fOffset = 0;
  int64 fCount = 0;
  bool fStopped = false;
};

// The same for a whole text; returns the count.
int64 FindInYearText(int32 fileYear, std::string_view text, std::string_view pattern,
                     bool ignoreCase, int64 detailed,
                     const std::function<bool(const YearMatch&)>& found);

// Searches the year file name in folder, read into buffer (reused from one file to the
// next) a piece of whole lines at a time. Only a regular file is read, as the diary
// reads its year files; one larger than kLargestYearText is B_NO_MEMORY, unread.
status_t SearchYearFile(const char* folder, const char* name, YearTextSearch* search,
                        std::vector<char>* buffer);
