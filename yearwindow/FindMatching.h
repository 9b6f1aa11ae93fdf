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

// A pattern made ready once and looked for in many texts, or many times in one (a
// search that finds a word on every line). Sixteen offsets are tried at a time: an
// offset is looked at closely only where the pattern's first and last bytes both
// match, case folded. A letter's two cases differ only in the bit 0x20, and no other
// byte gives the same letter with that bit set, so (byte | 0x20) == lower-case letter
// is exactly the folded comparison; with folding off the same scan finds the exact
// bytes (no mask), which outruns memmem on text where the first byte is common.
class PatternFinder {
public:
  // The pattern is not copied: it must outlive the finder.
  PatternFinder(const char* pattern, int32 length, bool ignoreCase);

  // As FindPattern.
  int32 Find(const char* text, int32 length, int32 start) const;
  // The matches from start on, one after the other (each begins after the one before
  // ends), at most capacity of them into found; returns how many. *next gets where the
  // search goes on: behind the last match when found is full, else the text's end.
  // An empty pattern finds none here.
  int32 FindAll(const char* text, int32 length, int32 start, int32* found, int32 capacity,
                int32* next) const;

  using Bytes = unsigned char __attribute__((vector_size(16)));
  static constexpr int32 kBlock = 16;
  struct Key {
    unsigned char key;
    unsigned char mask;
  };

private:
  bool MatchesAt(const char* at) const;

  const char* fPattern;
  int32 fLength;
  bool fFolded;
  Bytes fFirstKey{};
  Bytes fFirstMask{};
  Bytes fLastKey{};
  Bytes fLastMask{};
};

// The first offset p >= start at which the pattern matches text[p, p + patternLength)
// wholly inside the text, or -1. An empty pattern matches at start.
int32 FindPattern(const char* text, int32 length, int32 start, const char* pattern,
                  int32 patternLength, bool ignoreCase);
