#include "storage/DaySlices.h"

#include <algorithm>
#include <string_view>

namespace {

int32 FindFrom(std::string_view text, int32 from, std::string_view key)
{
  size_t at = text.find(key, static_cast<size_t>(from));
  return at == std::string_view::npos ? static_cast<int32>(text.size()) : static_cast<int32>(at);
}

} // namespace

DaySlices LocateDaySlices(const char* text, int32 length, const WeekHeaders& week)
{
  const std::string_view all(text, static_cast<size_t>(std::max<int32>(length, 0)));
  const int32 lineLength = week.LineLength();
  const int32 keyLength = lineLength - 1;
  auto key = [&](int j) { return week.Key(j); };

  DaySlices slices;
  int32 header = FindFrom(all, 0, key(0));
  for (int i = 0; i < 7; i++) {
    slices.headerFound[i] = header < static_cast<int32>(all.size());
    const int32 next = FindFrom(all, header, key(i + 1));
    // A header cut short by the end of the text, or one whose line runs into the next
    // header, gives an empty slice rather than one that ends before it begins.
    slices.dayStart[i] = std::min(header + lineLength, next);
    slices.dayEnd[i] = next;
    slices.lineEndMissing[i] = slices.headerFound[i] && next == header + keyLength;
    header = next;
  }
  return slices;
}
