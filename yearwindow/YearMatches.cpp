#include "yearwindow/YearMatches.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>

#include <Directory.h>
#include <File.h>
#include <WholeFile.h>

#include "yearwindow/FindMatching.h"

namespace {

// The longest stretch of a line shown around a match, in bytes.
constexpr size_t kLineContext = 60;

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool IsDigits(std::string_view text)
{
  if (text.empty())
    return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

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

bool IsContinuation(char c)
{
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The day a match lies in: its header line is the nearest one before it, found by
// stepping back a line at a time, so that the time spent is the length of the days
// that hold matches, not of the year.
struct DayOfMatch {
  int32 year = 0;
  int32 month = 0;
  int32 day = 0;
  size_t bodyStart = 0;
  std::string_view header;
};

size_t LineStartBefore(std::string_view text, size_t offset)
{
  if (offset == 0)
    return 0;
  const void* feed = ::memrchr(text.data(), '\n', offset);
  return feed == nullptr ? 0
                         : static_cast<size_t>(static_cast<const char*>(feed) - text.data()) + 1;
}

bool IsHeaderLineAt(std::string_view text, size_t lineStart)
{
  if (text.compare(lineStart, 2, "**") != 0)
    return false;
  const size_t end = std::min(text.find('\n', lineStart), text.size());
  int32 month = 0;
  int32 day = 0;
  return ParseHeader(text.substr(lineStart, end - lineStart), &month, &day);
}

// Where the text of the first day begins; the text's end when it has no day.
size_t FirstBodyStart(std::string_view text)
{
  for (size_t lineStart = 0; lineStart < text.size();) {
    const size_t end = std::min(text.find('\n', lineStart), text.size());
    if (IsHeaderLineAt(text, lineStart))
      return std::min(end + 1, text.size());
    lineStart = end + 1;
  }
  return text.size();
}

// The month of the nearest day header before lineStart, and where its line starts.
bool HeaderBefore(std::string_view text, size_t lineStart, int32* month, size_t* headerStart)
{
  while (lineStart > 0) {
    lineStart = LineStartBefore(text, lineStart - 1);
    int32 day = 0;
    if (text.compare(lineStart, 2, "**") == 0) {
      const size_t end = std::min(text.find('\n', lineStart), text.size());
      if (ParseHeader(text.substr(lineStart, end - lineStart), month, &day)) {
        *headerStart = lineStart;
        return true;
      }
    }
  }
  return false;
}

// The nearest header before lineStart whose month is not `month`.
bool OtherMonthBefore(std::string_view text, size_t lineStart, int32 month, int32* other,
                      size_t* headerStart)
{
  size_t at = lineStart;
  int32 found = 0;
  while (HeaderBefore(text, at, &found, &at)) {
    if (found != month) {
      *other = found;
      *headerStart = at;
      return true;
    }
  }
  return false;
}

// The first week block may begin in December of the year before, and the last one
// lies in January of the next. A December day is of the file's year once another month
// came before it; a January day is of the next year when the December before it is of
// the file's year. Only the days of a month or two are looked at.
int32 YearOfHeader(int32 fileYear, std::string_view text, size_t lineStart, int32 month)
{
  int32 other = 0;
  size_t at = 0;
  if (month == 12)
    return OtherMonthBefore(text, lineStart, 12, &other, &at) ? fileYear : fileYear - 1;
  if (month == 1 && OtherMonthBefore(text, lineStart, 1, &other, &at) && other == 12 &&
      OtherMonthBefore(text, at, 12, &other, &at))
    return fileYear + 1;
  return fileYear;
}

bool FindDay(int32 fileYear, std::string_view text, size_t offset, DayOfMatch* found)
{
  size_t lineStart = LineStartBefore(text, offset);
  while (true) {
    if (text.compare(lineStart, 2, "**") == 0) {
      const size_t end = std::min(text.find('\n', lineStart), text.size());
      const std::string_view line = text.substr(lineStart, end - lineStart);
      if (ParseHeader(line, &found->month, &found->day)) {
        found->year = YearOfHeader(fileYear, text, lineStart, found->month);
        found->header = line.substr(2, line.size() - 4);
        found->bodyStart = std::min(end + 1, text.size());
        return true;
      }
    }
    if (lineStart == 0)
      return false;
    lineStart = LineStartBefore(text, lineStart - 1);
  }
}

} // namespace

status_t ReadYearText(const char* folder, const char* name, std::vector<char>* buffer,
                      size_t* length)
{
  *length = 0;
  BDirectory dir(folder);
  if (dir.InitCheck() != B_OK)
    return dir.InitCheck();
  BFile file;
  if (const status_t opened = open_regular_file(&file, &dir, name, B_READ_ONLY); opened != B_OK)
    return opened;
  off_t size = 0;
  if (const status_t status = file.GetSize(&size); status != B_OK)
    return status;
  // A file far larger than any year of writing (a sparse one, or not a year file at
  // all) is not read into memory.
  if (size > kLargestYearText)
    return B_NO_MEMORY;
  // Growing only: the bytes of the last file are written over, never cleared first.
  if (buffer->size() < static_cast<size_t>(size))
    buffer->resize(static_cast<size_t>(size));
  return read_all(file, buffer->data(), static_cast<size_t>(size), length);
}

std::vector<int32> YearsWithFiles(const char* folder, bool japanese)
{
  std::vector<int32> years;
  DIR* dir = ::opendir(folder);
  if (dir == nullptr)
    return years;
  const std::string_view suffix = japanese ? ".pnj" : ".pn";
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() <= suffix.size() || name.substr(name.size() - suffix.size()) != suffix)
      continue;
    const std::string_view number = name.substr(0, name.size() - suffix.size());
    const std::string_view digits = number[0] == '-' ? number.substr(1) : number;
    if (IsDigits(digits) && digits.size() <= 5)
      years.push_back(static_cast<int32>(std::strtol(std::string(number).c_str(), nullptr, 10)));
  }
  ::closedir(dir);
  std::sort(years.rbegin(), years.rend());
  return years;
}

int64 FindInYearText(int32 fileYear, std::string_view text, std::string_view pattern,
                     bool ignoreCase, int64 detailed,
                     const std::function<bool(const YearMatch&)>& found, const PlaceOfMatch& place)
{
  int64 count = 0;
  if (pattern.empty())
    return count;
  const auto length = static_cast<int32>(text.size());
  const auto patternLength = static_cast<int32>(pattern.size());
  size_t firstBody = std::string_view::npos;
  int32 at = 0;
  while (at < length) {
    const int32 p = FindPattern(text.data(), length, at, pattern.data(), patternLength, ignoreCase);
    if (p < 0)
      return count;
    at = p + patternLength;
    const size_t offset = static_cast<size_t>(p);
    if (count >= detailed) {
      if (firstBody == std::string_view::npos)
        firstBody = FirstBodyStart(text);
      if (offset >= firstBody && !IsHeaderLineAt(text, LineStartBefore(text, offset)) &&
          !(place && place(offset).repeat))
        count++;
      continue;
    }
    DayOfMatch day;
    // A match inside a header line lies before its day's text.
    if (!FindDay(fileYear, text, offset, &day) || offset < day.bodyStart)
      continue;
    const MatchPlace placed = place ? place(offset) : MatchPlace{};
    if (placed.repeat)
      continue;
    YearMatch match;
    match.fileYear = fileYear;
    match.year = day.year;
    match.month = day.month;
    match.day = day.day;
    match.header = day.header;
    match.dayOffset = static_cast<int32>(offset - day.bodyStart) + placed.shift;
    match.length = patternLength;
    size_t from = 0;
    if (offset > 0) {
      const size_t feed = text.rfind('\n', offset - 1);
      from = feed == std::string_view::npos ? 0 : feed + 1;
    }
    size_t to = std::min(text.find('\n', offset), text.size());
    to = std::max(to, offset + pattern.size());
    if (offset - from > kLineContext) {
      from = offset - kLineContext;
      while (from < offset && IsContinuation(text[from]))
        from++;
    }
    if (to - (offset + pattern.size()) > kLineContext) {
      to = offset + pattern.size() + kLineContext;
      while (to > offset + pattern.size() && to < text.size() && IsContinuation(text[to]))
        to--;
    }
    match.line = std::string(text.substr(from, to - from));
    match.lineMatchStart = static_cast<int32>(offset - from);
    match.lineMatchLength = patternLength;
    count++;
    if (!found(match))
      return count;
  }
  return count;
}
