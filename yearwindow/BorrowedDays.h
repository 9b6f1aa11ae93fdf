// The days around New Year that a year's file holds but does not own: the last days of
// the year before at its start, the first days of the next year at its end. The diary
// shows such a day as its owner's copy followed by this one when they differ, and as
// the owner's copy alone when they say the same (storage/NewYearDays). A search of the
// file asks here where a match lies in the day as shown.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include <SupportDefs.h>

// How a match in a year file's text is taken.
struct MatchPlace {
  // The same text is the owner's copy, which the owner's file lists.
  bool repeat = false;
  // How far the match moves in the day as shown: the owner's copy stands before it.
  int32 shift = 0;
};

class BorrowedDays {
public:
  // The days of fileYear's file; its text and the owners' are read from folder when a
  // match first lies in one of their days.
  BorrowedDays(std::string folder, bool japanese, int32 fileYear);

  // A match in date's text of the file.
  MatchPlace PlaceOf(int32 year, int32 month, int32 day);

private:
  // date's text in year's file, read once; none when the file or the day's header is
  // not there.
  std::optional<std::string> CopyIn(int32 year, int32 month, int32 day, int32 fileYear);

  std::string fFolder;
  bool fJapanese = false;
  int32 fFileYear = 0;
  std::map<int32, std::optional<std::string>> fTexts;
  std::map<int32, MatchPlace> fPlaces;
};
