// Finding a pattern in every year file of one date language, without a view: which
// files there are (newest year first), and each match of one year's text with the day
// it lies in, the line it lies on and where in that day it starts. The matching is the
// find window's (FindMatching).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <SupportDefs.h>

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
  // Where the match starts within the day's text (after its header line).
  int32 dayOffset = 0;
  int32 length = 0;
};

// The years that have a year file of the language in folder, newest first.
std::vector<int32> YearsWithFiles(const char* folder, bool japanese);

// Calls found for every match of pattern in the text of fileYear's file, in order;
// matches before the first day header are skipped (they belong to no day). found
// returns false to stop. An empty pattern matches nothing.
void FindInYearText(int32 fileYear, std::string_view text, std::string_view pattern,
                    bool ignoreCase, const std::function<bool(const YearMatch&)>& found);
