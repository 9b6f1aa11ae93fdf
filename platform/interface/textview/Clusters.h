// Stepping through a text by grapheme clusters, as the platform's text library finds
// them (TextBoundaries): a flag, or a letter with its combining marks, is one step for
// the arrow keys, Backspace and Delete. A line feed is a step of its own.
#pragma once

#include <SupportDefs.h>

class TextBuffer;

namespace clusters {

// The next and the previous cluster boundary; within [0, text.Length()].
int32 Next(const TextBuffer& text, int32 offset);
int32 Previous(const TextBuffer& text, int32 offset);

} // namespace clusters
