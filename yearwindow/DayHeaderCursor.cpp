#include "yearwindow/DayHeaderCursor.h"

#include <cstring>

namespace {

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int32 TwoDigits(std::string_view two)
{
  return (two[0] == ' ' ? 0 : (two[0] - '0') * 10) + (two[1] - '0');
}

// Month and day of a day header line (with its marks, without its line feed); false
// for any other line.
bool ParseHeader(std::string_view line, int32* month, int32* day)
{
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  auto number = [&](std::string_view two) {
    return (two[0] == ' ' || digit(two[0])) && digit(two[1]);
  };
  if (line.size() < 4 || line.substr(0, 2) != "**" || line.substr(line.size() - 2) != "**")
    return false;
  const std::string_view inner = line.substr(2, line.size() - 4);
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
  if (inner.size() == 15 && number(inner.substr(0, 2)) && inner.substr(2, 3) == "\xE6\x9C\x88" &&
      number(inner.substr(5, 2)) && inner.substr(7, 3) == "\xE6\x97\xA5" && inner[10] == '(' &&
      inner[14] == ')') {
    *month = TwoDigits(inner.substr(0, 2));
    *day = TwoDigits(inner.substr(5, 2));
    return *month >= 1 && *month <= 12;
  }
  return false;
}

} // namespace

void DayHeaderCursor::StartPiece(std::string_view piece, int64 base)
{
  fPiece = piece;
  fBase = base;
  fNext = 0;
  fCandidate = NextCandidate(0);
}

const DayHeader* DayHeaderCursor::ReadUpTo(int64 offset)
{
  const int64 local = offset - fBase;
  while (fCandidate < fPiece.size() && static_cast<int64>(fCandidate) <= local) {
    fNext = ReadLine(fCandidate);
    fCandidate = NextCandidate(fNext);
  }
  return fHasCurrent ? &fCurrent : nullptr;
}

void DayHeaderCursor::FinishPiece()
{
  At(fBase + static_cast<int64>(fPiece.size()));
}

size_t DayHeaderCursor::NextCandidate(size_t from) const
{
  // A header line begins with two asterisks, which written text seldom holds: looking
  // for them is cheaper than stepping from line to line.
  const char* data = fPiece.data();
  const size_t size = fPiece.size();
  while (from < size) {
    const void* star = std::memchr(data + from, '*', size - from);
    if (star == nullptr)
      return size;
    const size_t at = static_cast<size_t>(static_cast<const char*>(star) - data);
    if ((at == 0 || data[at - 1] == '\n') && at + 1 < size && data[at + 1] == '*')
      return at;
    from = at + 1;
  }
  return size;
}

size_t DayHeaderCursor::ReadLine(size_t lineStart)
{
  const char* data = fPiece.data();
  const void* feed = std::memchr(data + lineStart, '\n', fPiece.size() - lineStart);
  const size_t lineEnd =
      feed != nullptr ? static_cast<size_t>(static_cast<const char*>(feed) - data) : fPiece.size();
  const size_t next = feed != nullptr ? lineEnd + 1 : lineEnd;
  const std::string_view line = fPiece.substr(lineStart, lineEnd - lineStart);
  int32 month = 0;
  int32 day = 0;
  if (!ParseHeader(line, &month, &day))
    return next;
  fCurrent.year = YearOf(month);
  fCurrent.month = month;
  fCurrent.day = day;
  fCurrent.header.assign(line.substr(2, line.size() - 4));
  fCurrent.start = fBase + static_cast<int64>(lineStart);
  fCurrent.bodyStart = fBase + static_cast<int64>(next);
  fHasCurrent = true;
  if (month != 1) {
    fLastNotJanuary = month;
    fLastNotJanuaryAfterOthers = fSeenBesidesDecember;
  }
  if (month != 12)
    fSeenBesidesDecember = true;
  return next;
}

int32 DayHeaderCursor::YearOf(int32 month) const
{
  // The first week block may begin in December of the year before, and the last one
  // lies in January of the next: a December day is of the file's year once a day of
  // another month came before it; a January day is of the next year when the last
  // day before it not in January is a December day of the file's year.
  if (month == 12)
    return fSeenBesidesDecember ? fFileYear : fFileYear - 1;
  if (month == 1 && fLastNotJanuary == 12 && fLastNotJanuaryAfterOthers)
    return fFileYear + 1;
  return fFileYear;
}
