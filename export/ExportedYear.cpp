/*
 * Cuts a year's styled text into days at its header lines, for output with each day's styling
 * kept. CutYear walks the text line by line; IsDayHeaderLine finds the headers, DateOfHeader reads
 * their month and day, and PieceCutter splits the text between them wherever a style run begins.
 * What stands before the first header becomes the leading pieces. HolidayNameOf and DayHeading
 * then work from the year and date that CutYear stored in each day.
 */
#include "export/ExportedYear.h"

#include <cctype>

#include "calpanel/JapaneseHolidays.h"
#include "calpanel/MonthTexts.h"

namespace {

bool IsAsciiLetter(char c)
{
  // The cast matters: a byte of a Japanese character can be negative as a char, which isalpha must
  // not be given.
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// " 1" to "31": a space or a digit, then a digit.
bool IsDayNumber(std::string_view two)
{
  return two.size() == 2 && (two[0] == ' ' || std::isdigit(static_cast<unsigned char>(two[0]))) &&
         std::isdigit(static_cast<unsigned char>(two[1]));
}

bool IsEnglishHeader(std::string_view inner)
{
  // "Dec 26 Sun"
  return inner.size() == 10 && IsAsciiLetter(inner[0]) && IsAsciiLetter(inner[1]) &&
         IsAsciiLetter(inner[2]) && inner[3] == ' ' && IsDayNumber(inner.substr(4, 2)) &&
         inner[6] == ' ' && IsAsciiLetter(inner[7]) && IsAsciiLetter(inner[8]) &&
         IsAsciiLetter(inner[9]);
}

bool IsJapaneseHeader(std::string_view inner)
{
  // "12月26日(日)": two month digits, 月, two day digits, 日, the day's name in
  // brackets (one character of three bytes).
  constexpr std::string_view kMonth = "\xE6\x9C\x88";
  constexpr std::string_view kDay = "\xE6\x97\xA5";
  // Sizes are in bytes: 2 + 3 + 2 + 3 + 1 + 3 + 1 = 15. The mask accepts only the lead byte of a
  // three-byte UTF-8 character as the day's name.
  return inner.size() == 15 && IsDayNumber(inner.substr(0, 2)) && inner.substr(2, 3) == kMonth &&
         IsDayNumber(inner.substr(5, 2)) && inner.substr(7, 3) == kDay && inner[10] == '(' &&
         (static_cast<unsigned char>(inner[11]) & 0xF0) == 0xE0 && inner[14] == ')';
}

int32 TwoDigits(std::string_view two)
{
  // Relies on IsDayNumber having accepted the two characters: " 7" gives 7, "26" gives 26.
  return (two[0] == ' ' ? 0 : two[0] - '0') * 10 + (two[1] - '0');
}

// The month and day of a header's inner text (one IsDayHeaderLine accepts); month 0
// when the month's name is none of the twelve.
void DateOfHeader(std::string_view inner, int32* month, int32* dayOfMonth)
{
  *month = 0;
  *dayOfMonth = 0;
  if (IsJapaneseHeader(inner)) {
    *month = TwoDigits(inner.substr(0, 2));
    *dayOfMonth = TwoDigits(inner.substr(5, 2));
  } else {
    for (int32 m = 1; m <= 12; m++) {
      if (inner.substr(0, 3) == Shortmonthnames[m])
        *month = m;
    }
    *dayOfMonth = TwoDigits(inner.substr(4, 2));
  }
  // The header tests check shape alone, so a Japanese month of 0 or 13 gets this far; both numbers
  // are then cleared together.
  if (*month < 1 || *month > 12)
    *month = *dayOfMonth = 0;
}

// The runs that can be believed: starting inside the text, each after the one before.
std::vector<const text_run*> UsableRuns(const text_run_array* runs, size_t textLength)
{
  // The pointers lead into the caller's array, which must outlive the cutter.
  std::vector<const text_run*> usable;
  if (runs == nullptr)
    return usable;
  int32 last = -1;
  for (int32 i = 0; i < runs->Count(); i++) {
    const text_run& run = runs->runs[static_cast<size_t>(i)];
    // Offsets 0, 5, 5, 3, 9 leave 0, 5, 9. RunAt's binary search and Cut's progress both depend on
    // this strictly rising order.
    if (run.offset > last && run.offset >= 0 && static_cast<size_t>(run.offset) < textLength) {
      usable.push_back(&run);
      last = run.offset;
    }
  }
  return usable;
}

class PieceCutter {
public:
  PieceCutter(std::string_view text, const text_run_array* runs)
      : fText(text), fRuns(UsableRuns(runs, text.size()))
  {
  }

  // [start, end) of the text split where runs begin.
  std::vector<StyledPiece> Cut(size_t start, size_t end) const
  {
    std::vector<StyledPiece> pieces;
    size_t at = start;
    while (at < end) {
      const int32 run = RunAt(at);
      size_t next = end;
      // With runs at 0 and 10, Cut(4, 15) gives 4 to 10 in the first style and 10 to 15 in the
      // second. Before the first run, run is -1, so the piece ends where run 0 begins and has no
      // style. The next run always starts after at, so no piece is empty.
      if (run + 1 < static_cast<int32>(fRuns.size()))
        next = std::min(end, static_cast<size_t>(fRuns[static_cast<size_t>(run + 1)]->offset));
      StyledPiece piece;
      piece.text = std::string(fText.substr(at, next - at));
      if (run >= 0) {
        piece.font = fRuns[static_cast<size_t>(run)]->font;
        piece.color = fRuns[static_cast<size_t>(run)]->color;
        piece.hasStyle = true;
      }
      pieces.push_back(std::move(piece));
      at = next;
    }
    return pieces;
  }

private:
  // The run that covers offset, or -1 before the first run.
  int32 RunAt(size_t offset) const
  {
    int32 low = 0;
    int32 high = static_cast<int32>(fRuns.size()) - 1;
    int32 found = -1;
    while (low <= high) {
      const int32 mid = (low + high) / 2;
      if (static_cast<size_t>(fRuns[static_cast<size_t>(mid)]->offset) <= offset) {
        // A match is kept while the search goes on to the right, so the last run starting at or
        // before offset wins.
        found = mid;
        low = mid + 1;
      } else {
        high = mid - 1;
      }
    }
    return found;
  }

  std::string_view fText;
  std::vector<const text_run*> fRuns;
};

} // namespace

bool IsDayHeaderLine(std::string_view line)
{
  // Under four characters the two pairs of stars would overlap, and the length less 4 would wrap
  // around.
  if (line.size() < 4 || line.substr(0, 2) != "**" || line.substr(line.size() - 2) != "**")
    return false;
  const std::string_view inner = line.substr(2, line.size() - 4);
  return IsEnglishHeader(inner) || IsJapaneseHeader(inner);
}

ExportedYear CutYear(int32 year, bool japanese, std::string_view text, const text_run_array* runs)
{
  ExportedYear result;
  result.year = year;
  result.japanese = japanese;
  const PieceCutter cutter(text, runs);
  size_t bodyStart = 0;
  bool inDay = false;
  // Gives the text since bodyStart to the last day pushed, so it must run before the next day is
  // added.
  auto closeBody = [&](size_t end) {
    std::vector<StyledPiece> pieces = cutter.Cut(bodyStart, end);
    if (inDay)
      result.days.back().body = std::move(pieces);
    else
      result.leading = std::move(pieces);
  };
  int32 dayYear = year;
  int32 lastMonth = 0;
  size_t lineStart = 0;
  while (lineStart < text.size()) {
    size_t lineEnd = text.find('\n', lineStart);
    const size_t next = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
    if (lineEnd == std::string_view::npos)
      lineEnd = text.size();
    const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    if (IsDayHeaderLine(line)) {
      closeBody(lineStart);
      ExportedDay day;
      day.header = std::string(line.substr(2, line.size() - 4));
      DateOfHeader(day.header, &day.month, &day.dayOfMonth);
      // December before the first January belongs to the year before; a January
      // after December to the year after.
      if (day.month == 12 && lastMonth == 0)
        dayYear = year - 1;
      else if (day.month == 1 && lastMonth == 12)
        dayYear++;
      // A header without a readable month still starts a day, but leaves the year count untouched
      // for the headers after it.
      if (day.month != 0) {
        lastMonth = day.month;
        day.year = dayYear;
      }
      result.days.push_back(std::move(day));
      inDay = true;
      bodyStart = next;
    }
    lineStart = next;
  }
  // No header follows the last body, so the end of the text closes it; without any headers
  // everything becomes leading.
  closeBody(text.size());
  return result;
}

const char* HolidayNameOf(const ExportedYear& year, const ExportedDay& day)
{
  if (!year.holidays || day.month == 0)
    return nullptr;
  return JapaneseHolidayName(day.year, day.month, day.dayOfMonth, year.japanese);
}

std::string DayHeading(const ExportedYear& year, const ExportedDay& day)
{
  // In an export of 2002, a day of December 2001 reads "Dec 26 Wed 2001"; days of 2002 or without
  // a known year keep the bare header.
  if (day.year == 0 || day.year == year.year)
    return day.header;
  return day.header + " " + std::to_string(day.year);
}
