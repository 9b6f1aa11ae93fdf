// Word boundaries for double clicks and for moving by word, as the platform's text
// library finds them (TextBoundaries): in "今日はPlennaで" the Latin word is a word of
// its own, and Japanese text divides as the library divides it.
#pragma once

#include <SupportDefs.h>

class TextBuffer;

namespace words {

// The range a double click at offset selects: the word, the run of blanks or the
// single other mark there. start == end only in an empty text.
void FindWord(const TextBuffer& text, int32 offset, int32* start, int32* end);

// Where Control with an arrow key goes: the end of the next word and the start of
// the previous one.
int32 NextWordEnd(const TextBuffer& text, int32 offset);
int32 PreviousWordStart(const TextBuffer& text, int32 offset);

} // namespace words
