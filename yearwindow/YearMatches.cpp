#include "yearwindow/YearMatches.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>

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

// Walks the day headers of a text once, front to back, as matches ask for the day of
// ever later offsets.
class DayTracker {
public:
  DayTracker(int32 fileYear, std::string_view text) : fText(text), fFileYear(fileYear) {}

  // Moves to the day that holds offset; false when no header lies before it.
  bool AdvanceTo(size_t offset)
  {
    // Every line that starts at or before the offset, the offset's own line too: a
    // match inside a header line then lies before its day's text.
    while (fScan < fText.size() && fScan <= offset) {
      const size_t end = std::min(fText.find('\n', fScan), fText.size());
      TakeLine(fScan, end);
      fScan = end + 1;
    }
    return fHaveDay;
  }

  int32 Year() const { return fYear; }
  int32 Month() const { return fMonth; }
  int32 Day() const { return fDay; }
  size_t BodyStart() const { return fBodyStart; }
  std::string_view Header() const { return fHeader; }

private:
  void TakeLine(size_t start, size_t end)
  {
    int32 month = 0;
    int32 day = 0;
    const std::string_view line = fText.substr(start, end - start);
    if (fText.compare(start, 2, "**") != 0 || !ParseHeader(line, &month, &day))
      return;
    // The first block may begin in December of the year before, the last ends in
    // January of the next.
    if (!fHaveDay)
      fYear = month == 12 ? fFileYear - 1 : fFileYear;
    else if (month < fMonth)
      fYear++;
    fMonth = month;
    fDay = day;
    fHeader = line.substr(2, line.size() - 4);
    fBodyStart = std::min(end + 1, fText.size());
    fHaveDay = true;
  }

  std::string_view fText;
  int32 fFileYear;
  size_t fScan = 0;
  bool fHaveDay = false;
  int32 fYear = 0;
  int32 fMonth = 0;
  int32 fDay = 0;
  size_t fBodyStart = 0;
  std::string_view fHeader;
};

} // namespace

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

void FindInYearText(int32 fileYear, std::string_view text, std::string_view pattern,
                    bool ignoreCase, const std::function<bool(const YearMatch&)>& found)
{
  if (pattern.empty())
    return;
  const auto length = static_cast<int32>(text.size());
  const auto patternLength = static_cast<int32>(pattern.size());
  DayTracker days(fileYear, text);
  int32 at = 0;
  while (at < length) {
    const int32 p = FindPattern(text.data(), length, at, pattern.data(), patternLength, ignoreCase);
    if (p < 0)
      return;
    at = p + patternLength;
    const size_t offset = static_cast<size_t>(p);
    if (!days.AdvanceTo(offset) || offset < days.BodyStart())
      continue;
    YearMatch match;
    match.fileYear = fileYear;
    match.year = days.Year();
    match.month = days.Month();
    match.day = days.Day();
    match.header = days.Header();
    match.dayOffset = static_cast<int32>(offset - days.BodyStart());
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
    if (!found(match))
      return;
  }
}
