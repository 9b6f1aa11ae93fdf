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

bool IsDigits(std::string_view text)
{
  if (text.empty())
    return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsContinuation(char c)
{
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// What a search reads at a time: whole lines of it, the rest kept for the next read.
constexpr size_t kPieceSize = 256 * 1024;

// Opens the year file name in folder for reading, and its size. A file far larger than
// any year of writing (a sparse one, or not a year file at all) is refused.
status_t OpenYearFile(const char* folder, const char* name, BFile* file, off_t* size)
{
  BDirectory dir(folder);
  if (dir.InitCheck() != B_OK)
    return dir.InitCheck();
  if (const status_t opened = open_regular_file(file, &dir, name, B_READ_ONLY); opened != B_OK)
    return opened;
  if (const status_t status = file->GetSize(size); status != B_OK)
    return status;
  return *size > kLargestYearText ? B_NO_MEMORY : B_OK;
}

} // namespace

status_t ReadYearText(const char* folder, const char* name, std::vector<char>* buffer,
                      size_t* length)
{
  *length = 0;
  BFile file;
  off_t size = 0;
  if (const status_t status = OpenYearFile(folder, name, &file, &size); status != B_OK)
    return status;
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

YearTextSearch::YearTextSearch(int32 fileYear, std::string_view pattern, bool ignoreCase,
                               int64 detailed, std::function<bool(const YearMatch&)> found,
                               PlaceOfMatch place)
    : fFileYear(fileYear), fPattern(pattern), fDetailed(detailed), fFound(std::move(found)),
      fPlace(std::move(place)),
      fFinder(fPattern.data(), static_cast<int32>(fPattern.size()), ignoreCase), fCursor(fileYear)
{
}

bool YearTextSearch::NeedsWholeText() const
{
  return fPattern.find('\n') != std::string::npos;
}

bool YearTextSearch::Search(std::string_view piece)
{
  if (fStopped)
    return false;
  const int64 base = fOffset;
  fOffset += static_cast<int64>(piece.size());
  if (fPattern.empty())
    return true;
  fCursor.StartPiece(piece, base);
  const auto length = static_cast<int32>(piece.size());
  // Matches come a batch at a time, which keeps the scan out of the way of the days.
  constexpr int32 kBatch = 256;
  int32 found[kBatch];
  int32 at = 0;
  int32 count = kBatch;
  while (count == kBatch && at < length) {
    count = fFinder.FindAll(piece.data(), length, at, found, kBatch, &at);
    for (int32 i = 0; i < count; i++) {
      const int32 p = found[i];
      // A match before the first day, or inside a header line, lies in no day's text.
      const DayHeader* day = fCursor.At(base + p);
      if (day == nullptr || base + p < day->bodyStart)
        continue;
      const MatchPlace place = fPlace ? fPlace(*day) : MatchPlace{};
      if (place.repeat)
        continue;
      if (fCount >= fDetailed) {
        fCount++;
        continue;
      }
      fCount++;
      if (!fFound(MatchAt(piece, static_cast<size_t>(p), base, *day, place.shift))) {
        fStopped = true;
        return false;
      }
    }
  }
  fCursor.FinishPiece();
  return true;
}

YearMatch YearTextSearch::MatchAt(std::string_view piece, size_t offset, int64 base,
                                  const DayHeader& day, int32 shift) const
{
  YearMatch match;
  match.fileYear = fFileYear;
  match.year = day.year;
  match.month = day.month;
  match.day = day.day;
  match.header = day.header;
  match.dayOffset = static_cast<int32>(base + static_cast<int64>(offset) - day.bodyStart) + shift;
  match.length = static_cast<int32>(fPattern.size());
  // The piece begins a line: the match's line lies in it whole.
  size_t from = 0;
  if (offset > 0) {
    const size_t feed = piece.rfind('\n', offset - 1);
    from = feed == std::string_view::npos ? 0 : feed + 1;
  }
  const size_t matchEnd = offset + fPattern.size();
  size_t to = std::min(piece.find('\n', offset), piece.size());
  to = std::max(to, matchEnd);
  if (offset - from > kLineContext) {
    from = offset - kLineContext;
    while (from < offset && IsContinuation(piece[from]))
      from++;
  }
  if (to - matchEnd > kLineContext) {
    to = matchEnd + kLineContext;
    while (to > matchEnd && to < piece.size() && IsContinuation(piece[to]))
      to--;
  }
  match.line = std::string(piece.substr(from, to - from));
  match.lineMatchStart = static_cast<int32>(offset - from);
  match.lineMatchLength = match.length;
  return match;
}

int64 FindInYearText(int32 fileYear, std::string_view text, std::string_view pattern,
                     bool ignoreCase, int64 detailed,
                     const std::function<bool(const YearMatch&)>& found)
{
  YearTextSearch search(fileYear, pattern, ignoreCase, detailed, found);
  search.Search(text);
  return search.Count();
}

status_t SearchYearFile(const char* folder, const char* name, YearTextSearch* search,
                        std::vector<char>* buffer)
{
  if (search->NeedsWholeText()) {
    size_t length = 0;
    const status_t status = ReadYearText(folder, name, buffer, &length);
    if (status == B_OK)
      search->Search(std::string_view(buffer->data(), length));
    return status;
  }
  BFile file;
  off_t size = 0;
  if (const status_t status = OpenYearFile(folder, name, &file, &size); status != B_OK)
    return status;
  // Whole lines go to the search a buffer at a time, and the rest of the last line
  // waits for the next read: no year is held in memory, and what was read is searched
  // while it is fresh in the processor's cache.
  size_t kept = 0;
  off_t total = 0;
  for (;;) {
    if (buffer->size() < kept + kPieceSize)
      buffer->resize(kept + kPieceSize);
    size_t got = 0;
    const status_t status = read_all(file, buffer->data() + kept, kPieceSize, &got);
    if (status != B_OK)
      return status;
    total += static_cast<off_t>(got);
    const size_t filled = kept + got;
    // A file that grew past any year of writing while it was read ends there.
    const bool last = got < kPieceSize || total >= kLargestYearText;
    if (last) {
      if (filled > 0)
        search->Search(std::string_view(buffer->data(), filled));
      return B_OK;
    }
    const void* feed = ::memrchr(buffer->data(), '\n', filled);
    if (feed == nullptr) {
      kept = filled; // a line longer than the buffer: read on
      continue;
    }
    const size_t lines = static_cast<size_t>(static_cast<const char*>(feed) - buffer->data()) + 1;
    if (!search->Search(std::string_view(buffer->data(), lines)))
      return B_OK;
    kept = filled - lines;
    std::memmove(buffer->data(), buffer->data() + lines, kept);
  }
}
