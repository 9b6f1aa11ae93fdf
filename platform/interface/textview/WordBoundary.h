// Word boundaries for double clicks and for moving by word. A word is a run of
// letters, digits, '_' or non-ASCII characters (so a Japanese phrase counts as one).
#pragma once

#include <SupportDefs.h>

class TextBuffer;

namespace words {

bool IsWordByte(char byte);

// The range a double click at offset selects: the word, the run of blanks or the
// single other character there. start == end only in an empty text.
void FindWord(const TextBuffer& text, int32 offset, int32* start, int32* end);

// Where Control with an arrow key goes: the end of the next word and the start of
// the previous one.
int32 NextWordEnd(const TextBuffer& text, int32 offset);
int32 PreviousWordStart(const TextBuffer& text, int32 offset);

} // namespace words
