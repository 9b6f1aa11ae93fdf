#include "storage/DaySlices.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr int32 kNotFound = -1;

int32 FindFrom(std::string_view text, int32 from, std::string_view key)
{
  size_t at = text.find(key, static_cast<size_t>(from));
  return at == std::string_view::npos ? kNotFound : static_cast<int32>(at);
}

} // namespace

DaySlices LocateDaySlices(const char* text, int32 length, const WeekHeaders& week)
{
  const std::string_view all(text, static_cast<size_t>(std::max<int32>(length, 0)));
  const int32 textLength = static_cast<int32>(all.size());
  const int32 lineLength = week.LineLength();
  const int32 keyLength = lineLength - 1;

  // Each header is looked for from the last one found: a lost header hides no later
  // day of the week.
  int32 header[8];
  bool found[8];
  int32 from = 0;
  for (int j = 0; j < 8; j++) {
    header[j] = FindFrom(all, from, week.Key(j));
    found[j] = header[j] != kNotFound;
    if (found[j])
      from = header[j];
  }
  // A lost header belongs where the next header found begins, or at the end.
  for (int j = 7; j >= 0; j--) {
    if (!found[j])
      header[j] = j == 7 ? textLength : header[j + 1];
  }

  DaySlices slices;
  for (int i = 0; i < 7; i++) {
    slices.headerFound[i] = found[i];
    const int32 next = header[i + 1];
    if (!found[i]) {
      slices.dayStart[i] = header[i];
      slices.dayEnd[i] = header[i];
      continue;
    }
    // A header cut short by the end of the text, or one whose line runs into the next
    // header, gives an empty slice rather than one that ends before it begins.
    slices.dayStart[i] = std::min(header[i] + lineLength, next);
    slices.dayEnd[i] = next;
    slices.lineEndMissing[i] = next == header[i] + keyLength;
  }
  return slices;
}
