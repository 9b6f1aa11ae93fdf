/*
 * Finds character boundaries in UTF-8 text, held either in a TextBuffer or in plain bytes. Forward
 * and backward steps share one test, WellFormedLength, which reads through a small byte accessor,
 * so both agree on where a character starts. Offsets outside the text are clamped to its ends
 * before a byte is read.
 */
#include "Utf8.h"

#include "TextBuffer.h"

namespace utf8 {

int32 SequenceLength(char lead)
{
  uint8 byte = static_cast<uint8>(lead);
  // 0xC0 and 0xC1 could only begin overlong forms, so they count as single bytes, as continuation
  // bytes do.
  if (byte < 0xC2)
    return 1;
  if (byte < 0xE0)
    return 2;
  if (byte < 0xF0)
    return 3;
  if (byte < 0xF5)
    return 4;
  return 1;
}

namespace {

// Length of the well-formed sequence starting at offset, or 1.
template <typename ByteAt> int32 WellFormedLength(ByteAt byteAt, int32 length, int32 offset)
{
  int32 expected = SequenceLength(byteAt(offset));
  if (expected == 1 || offset + expected > length)
    return 1;
  for (int32 i = 1; i < expected; i++) {
    if (!IsContinuation(byteAt(offset + i)))
      return 1;
  }
  return expected;
}

} // namespace

int32 NextBoundary(const TextBuffer& text, int32 offset)
{
  int32 length = text.Length();
  if (offset < 0)
    return 0;
  if (offset >= length)
    return length;
  auto byteAt = [&text](int32 at) { return text.ByteAt(at); };
  return offset + WellFormedLength(byteAt, length, offset);
}

int32 NextBoundary(const char* bytes, int32 length, int32 offset)
{
  if (offset < 0)
    return 0;
  if (offset >= length)
    return length;
  auto byteAt = [bytes](int32 at) { return bytes[at]; };
  return offset + WellFormedLength(byteAt, length, offset);
}

// In 61 E2 82 AC, offset 4 finds E2 three bytes back with length 3 and gives 1. If no sequence
// ends exactly at offset, one byte is stepped over.
int32 PreviousBoundary(const TextBuffer& text, int32 offset)
{
  int32 length = text.Length();
  if (offset > length)
    return length;
  if (offset <= 0)
    return 0;
  // A lead byte up to three bytes back whose sequence ends exactly here.
  for (int32 back = 2; back <= 4 && offset - back >= 0; back++) {
    if (!IsContinuation(text.ByteAt(offset - back + 1)))
      break;
    int32 start = offset - back;
    auto byteAt = [&text](int32 at) { return text.ByteAt(at); };
    if (!IsContinuation(text.ByteAt(start)) && WellFormedLength(byteAt, length, start) == back)
      return start;
  }
  return offset - 1;
}

int32 BoundaryAtOrBefore(const TextBuffer& text, int32 offset)
{
  int32 length = text.Length();
  if (offset <= 0)
    return 0;
  if (offset >= length)
    return length;
  if (!IsContinuation(text.ByteAt(offset)))
    return offset;
  auto byteAt = [&text](int32 at) { return text.ByteAt(at); };
  // The nearest byte that is not a continuation decides: in E2 82 AC offset 2 goes to 0, but in 61
  // 82 offset 1 stays, since 61 covers only itself.
  for (int32 start = offset - 1; start >= 0 && start >= offset - 3; start--) {
    if (!IsContinuation(text.ByteAt(start)))
      return start + WellFormedLength(byteAt, length, start) > offset ? start : offset;
  }
  return offset;
}

} // namespace utf8
