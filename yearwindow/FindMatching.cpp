#include "yearwindow/FindMatching.h"

#include <array>
#include <cstring>

namespace {

// The C locale's toupper as a table: only a to z change.
constexpr std::array<unsigned char, 256> MakeFoldTable()
{
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; c++)
    table[c] = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return table;
}

constexpr std::array<unsigned char, 256> kFold = MakeFoldTable();

inline unsigned char Fold(char c)
{
  return kFold[static_cast<unsigned char>(c)];
}

bool HasAsciiLetter(const char* pattern, int32 length)
{
  for (int32 i = 0; i < length; i++) {
    const char lower = static_cast<char>(pattern[i] | 0x20);
    if (lower >= 'a' && lower <= 'z')
      return true;
  }
  return false;
}

bool FoldedEqual(const char* a, const char* b, int32 n)
{
  for (int32 i = 0; i < n; i++) {
    if (Fold(a[i]) != Fold(b[i]))
      return false;
  }
  return true;
}

int32 FindExact(const char* text, int32 length, int32 start, const char* pattern,
                int32 patternLength)
{
  const void* found = ::memmem(text + start, static_cast<size_t>(length - start), pattern,
                               static_cast<size_t>(patternLength));
  return found != nullptr ? static_cast<int32>(static_cast<const char*>(found) - text) : -1;
}

// One letter in either case: the nearer of its two occurrences.
int32 FindLetter(const char* text, int32 length, int32 start, char letter)
{
  const unsigned char upper = Fold(letter);
  const unsigned char lower = static_cast<unsigned char>(upper - 'A' + 'a');
  const size_t rest = static_cast<size_t>(length - start);
  const void* a = std::memchr(text + start, upper, rest);
  const size_t before =
      a != nullptr ? static_cast<size_t>(static_cast<const char*>(a) - (text + start)) : rest;
  const void* b = std::memchr(text + start, lower, before);
  const void* found = b != nullptr ? b : a;
  return found != nullptr ? static_cast<int32>(static_cast<const char*>(found) - text) : -1;
}

// Sixteen offsets at a time: an offset is looked at closely only where the pattern's
// first and last bytes both match, case folded. A letter's two cases differ only in
// the bit 0x20, and no other byte gives the same letter with that bit set, so
// (byte | 0x20) == lower-case letter is exactly the folded comparison.
using Bytes = unsigned char __attribute__((vector_size(16)));
constexpr int32 kBlock = 16;

struct FoldedKey {
  unsigned char key;
  unsigned char mask;
};

FoldedKey KeyOf(char c)
{
  const auto lower = static_cast<unsigned char>(c | 0x20);
  if (lower >= 'a' && lower <= 'z')
    return {lower, 0x20};
  return {static_cast<unsigned char>(c), 0};
}

Bytes Splat(unsigned char value)
{
  Bytes bytes;
  for (int i = 0; i < kBlock; i++)
    bytes[i] = value;
  return bytes;
}

// With folded false the same scan finds the exact bytes (no mask), which outruns
// memmem on text where the pattern's first byte is common.
int32 FindByEnds(const char* text, int32 length, int32 start, const char* pattern,
                 int32 patternLength, bool folded)
{
  const FoldedKey first =
      folded ? KeyOf(pattern[0]) : FoldedKey{static_cast<unsigned char>(pattern[0]), 0};
  const FoldedKey last = folded
                             ? KeyOf(pattern[patternLength - 1])
                             : FoldedKey{static_cast<unsigned char>(pattern[patternLength - 1]), 0};
  auto equal = [&](const char* at) {
    return folded ? FoldedEqual(at, pattern, patternLength)
                  : std::memcmp(at, pattern, static_cast<size_t>(patternLength)) == 0;
  };
  const Bytes firstKey = Splat(first.key), firstMask = Splat(first.mask);
  const Bytes lastKey = Splat(last.key), lastMask = Splat(last.mask);
  const int32 lastStart = length - patternLength;
  int32 p = start;
  for (; p + kBlock - 1 <= lastStart; p += kBlock) {
    Bytes heads;
    Bytes tails;
    std::memcpy(&heads, text + p, kBlock);
    std::memcpy(&tails, text + p + patternLength - 1, kBlock);
    const auto hits = ((heads | firstMask) == firstKey) & ((tails | lastMask) == lastKey);
    uint64 halves[2];
    std::memcpy(halves, &hits, sizeof halves);
    if ((halves[0] | halves[1]) == 0)
      continue;
    for (int32 k = 0; k < kBlock; k++) {
      if (hits[k] != 0 && equal(text + p + k))
        return p + k;
    }
  }
  for (; p <= lastStart; p++) {
    if (equal(text + p))
      return p;
  }
  return -1;
}

} // namespace

int strnieql(const char* a, const char* b, unsigned long n)
{
  for (unsigned long i = 0; i < n; i++) {
    if (Fold(a[i]) != Fold(b[i]))
      return 1;
    if (a[i] == '\0')
      return 0;
  }
  return 0;
}

int strneql(const char* a, const char* b, unsigned long n)
{
  for (unsigned long i = 0; i < n; i++) {
    if (a[i] != b[i])
      return 1;
    if (a[i] == '\0')
      return 0;
  }
  return 0;
}

int32 FindPattern(const char* text, int32 length, int32 start, const char* pattern,
                  int32 patternLength, bool ignoreCase)
{
  if (start < 0)
    start = 0;
  if (patternLength <= 0)
    return start <= length ? start : -1;
  if (start > length - patternLength)
    return -1;
  // Without ASCII letters, folding changes nothing.
  const bool folded = ignoreCase && HasAsciiLetter(pattern, patternLength);
  // memchr outruns the block scan on a single byte.
  if (patternLength == 1) {
    return folded ? FindLetter(text, length, start, pattern[0])
                  : FindExact(text, length, start, pattern, patternLength);
  }
  return FindByEnds(text, length, start, pattern, patternLength, folded);
}
