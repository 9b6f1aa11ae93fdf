// A text view's UTF-8 bytes counted as a screen reader counts them: in characters
// (code points). Malformed bytes count as one character each, as the view steps.
#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "SupportDefs.h"

class QtTextOffsets {
public:
  explicit QtTextOffsets(std::string bytes);

  // The characters in bytes, counted as above without building the whole table (for
  // what typing announces).
  static int32 CountCharacters(std::string_view bytes);

  int32 CharacterCount() const { return static_cast<int32>(fByteOfChar.size()) - 1; }
  // Clamped to the text; a byte inside a character gives that character.
  int32 CharacterAt(int32 byteOffset) const;
  int32 ByteAt(int32 characterOffset) const;
  // [start, end) in characters.
  QString Text(int32 start, int32 end) const;
  const QString& Whole() const { return fText; }
  // The same offset in Whole() (UTF-16 units) and back.
  int32 Utf16At(int32 characterOffset) const;
  int32 CharacterAtUtf16(int32 utf16Offset) const;

private:
  std::string fBytes;
  QString fText;
  std::vector<int32> fByteOfChar;
  std::vector<int32> fUtf16OfChar;
};
