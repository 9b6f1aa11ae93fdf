/*
 * Copies the bytes around an offset out of a text buffer, stopping at a line feed or at the reach,
 * and moves an end that the reach cut onto a character boundary.
 */
#include "TextWindow.h"

#include "TextBuffer.h"
#include "Utf8.h"

#include <algorithm>

TextWindow WindowAround(const TextBuffer& text, int32 offset, int32 reach)
{
  const int32 length = text.Length();
  offset = std::clamp<int32>(offset, 0, length);
  int32 start = offset;
  const int32 lowest = std::max<int32>(offset - reach, 0);
  while (start > lowest && text.ByteAt(start - 1) != '\n')
    start--;
  int32 end = offset;
  const int32 highest = std::min<int32>(offset + reach, length);
  while (end < highest && text.ByteAt(end) != '\n')
    end++;
  // Cut where a character starts, not inside one.
  if (start > 0 && text.ByteAt(start - 1) != '\n') {
    // With offset 10 and reach 4, start stops at 6; if byte 6 continues a character, start moves
    // on to 7.
    while (start < offset && utf8::IsContinuation(text.ByteAt(start)))
      start++;
  }
  if (end < length && text.ByteAt(end) != '\n')
    end = std::max(utf8::BoundaryAtOrBefore(text, end), offset);

  TextWindow window;
  window.start = start;
  window.bytes.resize(static_cast<size_t>(end - start) + 1);
  window.bytes.resize(static_cast<size_t>(text.GetText(start, end - start, window.bytes.data())));
  return window;
}
