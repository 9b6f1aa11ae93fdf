/*
 * Splits UTF-8 bytes into characters once, in the constructor, and records where each starts in
 * the bytes and in the UTF-16 text. Later conversions index these tables by character or search
 * them by offset. Both tables close with an entry for the end of the text, so an empty text still
 * has one entry and the end needs no special case.
 */
#include "QtTextOffsets.h"

#include <algorithm>

namespace {

// The length of a well-formed sequence at offset, or 1 for a stray byte.
int32 SequenceAt(std::string_view bytes, size_t offset)
{
  const auto lead = static_cast<unsigned char>(bytes[offset]);
  int32 length = lead < 0x80                   ? 1
                 : lead >= 0xF0 && lead < 0xF5 ? 4
                 : lead >= 0xE0                ? 3
                 : lead >= 0xC2                ? 2
                                               : 1;
  // A sequence cut off by the end counts byte by byte: E2 82 alone is two characters.
  if (offset + length > bytes.size())
    return 1;
  for (int32 i = 1; i < length; i++) {
    if ((static_cast<unsigned char>(bytes[offset + i]) & 0xC0) != 0x80)
      return 1;
  }
  return length;
}

} // namespace

int32 QtTextOffsets::CountCharacters(std::string_view bytes)
{
  int32 count = 0;
  for (size_t offset = 0; offset < bytes.size(); offset += SequenceAt(bytes, offset))
    count++;
  return count;
}

QtTextOffsets::QtTextOffsets(std::string bytes) : fBytes(std::move(bytes))
{
  fByteOfChar.reserve(fBytes.size() + 1);
  fUtf16OfChar.reserve(fBytes.size() + 1);
  size_t offset = 0;
  while (offset < fBytes.size()) {
    const int32 length = SequenceAt(fBytes, offset);
    fByteOfChar.push_back(static_cast<int32>(offset));
    fUtf16OfChar.push_back(static_cast<int32>(fText.size()));
    if (length == 1 && static_cast<unsigned char>(fBytes[offset]) >= 0x80)
      fText += QChar(QChar::ReplacementCharacter);
    else
      fText += QString::fromUtf8(fBytes.data() + offset, length);
    offset += length;
  }
  fByteOfChar.push_back(static_cast<int32>(fBytes.size()));
  fUtf16OfChar.push_back(static_cast<int32>(fText.size()));
}

int32 QtTextOffsets::CharacterAt(int32 byteOffset) const
{
  // Finds the last character starting at or before the offset. For "aé" the table is {0, 1, 3}:
  // byte 2 stops at index 2, and one less is character 1. A negative offset gives 0, one past the
  // end the character count.
  auto it = std::upper_bound(fByteOfChar.begin(), fByteOfChar.end(), byteOffset);
  return std::max<int32>(0, static_cast<int32>(it - fByteOfChar.begin()) - 1);
}

int32 QtTextOffsets::ByteAt(int32 characterOffset) const
{
  return fByteOfChar[std::clamp(characterOffset, 0, CharacterCount())];
}

int32 QtTextOffsets::Utf16At(int32 characterOffset) const
{
  return fUtf16OfChar[std::clamp(characterOffset, 0, CharacterCount())];
}

int32 QtTextOffsets::CharacterAtUtf16(int32 utf16Offset) const
{
  // The second half of a surrogate pair gives the pair's character.
  auto it = std::upper_bound(fUtf16OfChar.begin(), fUtf16OfChar.end(), utf16Offset);
  return std::max<int32>(0, static_cast<int32>(it - fUtf16OfChar.begin()) - 1);
}

QString QtTextOffsets::Text(int32 start, int32 end) const
{
  start = std::clamp(start, 0, CharacterCount());
  // An end before start is raised to start, which gives an empty text.
  end = std::clamp(end, start, CharacterCount());
  return fText.mid(Utf16At(start), Utf16At(end) - Utf16At(start));
}
