// Stepping through UTF-8 text by whole characters. Malformed bytes count as one
// character each, so every step moves and no step lands inside a sequence.
#pragma once

#include <SupportDefs.h>

class TextBuffer;

namespace utf8 {

inline bool IsContinuation(char byte)
{
  return (static_cast<uint8>(byte) & 0xC0) == 0x80;
}

// The length a lead byte announces (1 for ASCII and for stray bytes).
int32 SequenceLength(char lead);

// The offset of the next and the previous character boundary; stays within
// [0, text.Length()].
int32 NextBoundary(const TextBuffer& text, int32 offset);
int32 PreviousBoundary(const TextBuffer& text, int32 offset);

// The boundary at or before offset (offset itself when it is one).
int32 BoundaryAtOrBefore(const TextBuffer& text, int32 offset);

// The same over a plain byte range [0, length).
int32 NextBoundary(const char* bytes, int32 length, int32 offset);

} // namespace utf8
