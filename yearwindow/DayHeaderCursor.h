// The day headers of a year file's text, met in text order as a search moves forward
// through it: which day an offset lies in, and that day's year. Each header line is
// read once, however many matches its day holds, so a search that finds a word on
// every line costs what its reading costs. The text may come in pieces, each of whole
// lines, one after the other (a file read a buffer at a time).
#pragma once

#include <string>
#include <string_view>

#include <SupportDefs.h>

struct DayHeader {
  int32 year = 0;
  int32 month = 0;
  int32 day = 0;
  // The header line without its marks ("Dec 26 Sun").
  std::string header;
  // Where the header line starts and where the day's text begins after it, as offsets
  // of the whole text.
  int64 start = 0;
  int64 bodyStart = 0;
};

class DayHeaderCursor {
public:
  explicit DayHeaderCursor(int32 fileYear) : fFileYear(fileYear) {}

  // The next piece of the text, which begins at offset base of the whole text; the
  // previous piece must have been finished.
  void StartPiece(std::string_view piece, int64 base);
  // The nearest header line that starts at or before offset (of the whole text, in the
  // current piece, never before an offset asked about already), or null when the text
  // has none there. A day's text lies from its bodyStart to the next header line.
  const DayHeader* At(int64 offset)
  {
    if (offset - fBase < static_cast<int64>(fCandidate))
      return fHasCurrent ? &fCurrent : nullptr;
    return ReadUpTo(offset);
  }
  // Reads the piece's header lines that are left, before the next piece replaces it.
  void FinishPiece();

private:
  const DayHeader* ReadUpTo(int64 offset);
  // The next line start in the piece from `from` on (itself a line start) that may
  // begin a header line; the piece's size when there is none.
  size_t NextCandidate(size_t from) const;
  // Reads the line at lineStart in the piece; a header line becomes the current day.
  // Returns where the next line starts.
  size_t ReadLine(size_t lineStart);
  int32 YearOf(int32 month) const;

  int32 fFileYear;
  std::string_view fPiece;
  int64 fBase = 0;
  // The next line start in the piece not read yet, and the first candidate from it on.
  size_t fNext = 0;
  size_t fCandidate = 0;
  DayHeader fCurrent;
  bool fHasCurrent = false;
  // What the year of a December or January day depends on: whether a day of another
  // month than December came before, and the last day not in January met so far, with
  // whether a day of another month than December came before that one.
  bool fSeenBesidesDecember = false;
  int32 fLastNotJanuary = 0;
  bool fLastNotJanuaryAfterOthers = false;
};
