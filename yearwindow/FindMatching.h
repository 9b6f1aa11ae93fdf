// Matching the find window's pattern against the year text: byte by byte, exactly or
// with the case of ASCII letters ignored (no other letters fold, so Japanese text
// matches only exactly).
#pragma once

#include <SupportDefs.h>

// 0 when the first n bytes of a and b are equal, or when both end (NUL) at the same
// place before n bytes; 1 otherwise. strnieql compares after the C locale's upper-case
// mapping, strneql exactly. n = 0 always gives 0.
int strnieql(const char* a, const char* b, unsigned long n);
int strneql(const char* a, const char* b, unsigned long n);

// The first offset p >= start at which the pattern matches text[p, p + patternLength)
// wholly inside the text, or -1. An empty pattern matches at start.
int32 FindPattern(const char* text, int32 length, int32 start, const char* pattern,
                  int32 patternLength, bool ignoreCase);
