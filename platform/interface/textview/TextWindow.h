// The part of a text that boundaries are looked for in around an offset: its paragraph
// (the bytes between line feeds), cut to at most reach bytes either side of the offset
// at character boundaries, so that a step in a huge paragraph stays cheap.
#pragma once

#include <SupportDefs.h>

#include <string>

class TextBuffer;

struct TextWindow {
  int32 start = 0; // where bytes start in the text
  std::string bytes;

  int32 Length() const { return static_cast<int32>(bytes.size()); }
  int32 End() const { return start + Length(); }
};

// With a line feed at offset, the paragraph it ends.
TextWindow WindowAround(const TextBuffer& text, int32 offset, int32 reach);
