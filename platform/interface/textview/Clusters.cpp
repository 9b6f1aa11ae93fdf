#include "Clusters.h"

#include "TextBoundaries.h"
#include "TextBuffer.h"
#include "TextWindow.h"
#include "Utf8.h"

#include <algorithm>
#include <vector>

namespace clusters {

namespace {

// Far enough for the longest clusters people write (a family of joined emoji).
constexpr int32 kReach = 256;

bool IsAscii(char byte)
{
  return static_cast<uint8>(byte) < 0x80;
}

} // namespace

int32 Next(const TextBuffer& text, int32 offset)
{
  const int32 length = text.Length();
  if (offset >= length)
    return length;
  offset = utf8::BoundaryAtOrBefore(text, std::max<int32>(offset, 0));
  // An ASCII character followed by another (or by the end) is a cluster of its own:
  // nothing joins it to what follows.
  const char byte = text.ByteAt(offset);
  if (byte == '\n' ||
      (IsAscii(byte) && byte != '\r' && (offset + 1 == length || IsAscii(text.ByteAt(offset + 1)))))
    return offset + 1;
  const TextWindow window = WindowAround(text, offset, kReach);
  std::vector<int32> boundaries;
  text_boundaries()->Clusters(window.bytes.data(), window.Length(), &boundaries);
  const int32 relative = offset - window.start;
  auto after = std::upper_bound(boundaries.begin(), boundaries.end(), relative);
  if (after == boundaries.end())
    return utf8::NextBoundary(text, offset);
  return window.start + *after;
}

int32 Previous(const TextBuffer& text, int32 offset)
{
  if (offset <= 0)
    return 0;
  offset = std::min(offset, text.Length());
  // An ASCII character after another (or first) is a cluster of its own: nothing
  // joins it to what comes before.
  const char byte = text.ByteAt(offset - 1);
  if (byte == '\n' ||
      (IsAscii(byte) && byte != '\r' && (offset == 1 || IsAscii(text.ByteAt(offset - 2)))))
    return offset - 1;
  const TextWindow window = WindowAround(text, offset - 1, kReach);
  std::vector<int32> boundaries;
  text_boundaries()->Clusters(window.bytes.data(), window.Length(), &boundaries);
  const int32 relative = offset - window.start;
  auto before = std::lower_bound(boundaries.begin(), boundaries.end(), relative);
  if (before == boundaries.begin())
    return utf8::PreviousBoundary(text, offset);
  return window.start + *(before - 1);
}

} // namespace clusters
