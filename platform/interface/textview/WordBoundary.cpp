/*
 * Finds word ranges by sorting bytes into kinds and stepping over whole characters with the utf8
 * functions. The first byte is enough to classify a character, because every byte of a multi-byte
 * sequence is 0x80 or above and so counts as a word byte. Starting offsets are first moved to a
 * character boundary within the text.
 */
#include "WordBoundary.h"

#include "TextBuffer.h"
#include "Utf8.h"

#include <cctype>

namespace words {

namespace {

enum class Kind { Word, Blank, LineEnd, Other };

Kind KindOf(char byte)
{
  if (IsWordByte(byte))
    return Kind::Word;
  if (byte == ' ' || byte == '\t')
    return Kind::Blank;
  if (byte == '\n')
    return Kind::LineEnd;
  return Kind::Other;
}

} // namespace

bool IsWordByte(char byte)
{
  uint8 value = static_cast<uint8>(byte);
  // isalnum is undefined for negative values, hence the unsigned byte.
  return value >= 0x80 || std::isalnum(value) || byte == '_';
}

void FindWord(const TextBuffer& text, int32 offset, int32* start, int32* end)
{
  int32 length = text.Length();
  // In "foo bar" offset 3 is the blank, but a word byte precedes it, so from becomes 2 and the
  // result is 0 to 3.
  int32 from = utf8::BoundaryAtOrBefore(text, offset);
  // At the end of the text, or at a line end with a word before it, the click
  // belongs to the character before.
  if (from > 0 && (from >= length || (KindOf(text.ByteAt(from)) != Kind::Word &&
                                      KindOf(text.ByteAt(from - 1)) == Kind::Word)))
    from = utf8::PreviousBoundary(text, from);
  // Only an empty text gets here; otherwise the step back has left the end.
  if (from >= length) {
    *start = *end = length;
    return;
  }
  Kind kind = KindOf(text.ByteAt(from));
  int32 to = utf8::NextBoundary(text, from);
  if (kind == Kind::Word || kind == Kind::Blank) {
    while (from > 0) {
      int32 previous = utf8::PreviousBoundary(text, from);
      if (KindOf(text.ByteAt(previous)) != kind)
        break;
      from = previous;
    }
    while (to < length && KindOf(text.ByteAt(to)) == kind)
      to = utf8::NextBoundary(text, to);
  }
  *start = from;
  *end = to;
}

int32 NextWordEnd(const TextBuffer& text, int32 offset)
{
  int32 length = text.Length();
  int32 at = utf8::BoundaryAtOrBefore(text, offset);
  // From offset 3 in "foo, bar" this loop stops at 5 and the next at 8.
  while (at < length && !IsWordByte(text.ByteAt(at)))
    at = utf8::NextBoundary(text, at);
  while (at < length && IsWordByte(text.ByteAt(at)))
    at = utf8::NextBoundary(text, at);
  return at;
}

int32 PreviousWordStart(const TextBuffer& text, int32 offset)
{
  int32 at = utf8::BoundaryAtOrBefore(text, offset);
  while (at > 0 && !IsWordByte(text.ByteAt(utf8::PreviousBoundary(text, at))))
    at = utf8::PreviousBoundary(text, at);
  while (at > 0 && IsWordByte(text.ByteAt(utf8::PreviousBoundary(text, at))))
    at = utf8::PreviousBoundary(text, at);
  return at;
}

} // namespace words
