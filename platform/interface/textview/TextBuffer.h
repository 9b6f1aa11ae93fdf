// The bytes of a text view: UTF-8 kept in a gap buffer, so that typing at one place
// moves no more than the bytes between the last edit and this one.
#pragma once

#include <SupportDefs.h>

#include <string>

class TextBuffer {
public:
  TextBuffer();

  int32 Length() const { return static_cast<int32>(fBytes.size()) - GapLength(); }

  // Offsets are clamped to [0, Length()]; a negative length inserts nothing.
  void Insert(int32 offset, const char* bytes, int32 length);
  void Remove(int32 from, int32 to);
  void SetText(const char* bytes, int32 length);
  // Takes these bytes as the whole text, without copying them when the string has room
  // for the gap beyond its length (a text read from a file, made for it).
  void Adopt(std::string&& bytes);

  // 0 for an offset outside the text.
  char ByteAt(int32 offset) const;
  // The first offset in [from, to) that holds byte, or to when none does; the gap
  // stays where it is.
  int32 Find(char byte, int32 from, int32 to) const;

  // The whole text as one NUL-terminated buffer, valid until the next change.
  const char* Text() const;

  // Copies [offset, offset + length) clamped to the text into out and NUL-terminates
  // it; out must hold length + 1 bytes. Returns the bytes copied.
  int32 GetText(int32 offset, int32 length, char* out) const;

  // Bytes that are kept allocated, for the memory figures of the benchmark.
  size_t Capacity() const { return fBytes.capacity(); }

private:
  int32 GapLength() const { return fGapEnd - fGapStart; }
  int32 Clamp(int32 offset) const;
  void MoveGapTo(int32 offset) const;
  void MakeGap(int32 needed);
  // The gap a text of this length is given when it is set or grows.
  static int32 GapFor(int32 length);

  // The gap moves on reads of Text(), which leave the text unchanged.
  mutable std::string fBytes;
  mutable int32 fGapStart = 0;
  mutable int32 fGapEnd = 0;
};
