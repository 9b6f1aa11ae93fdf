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

// Horspool's scan on folded bytes: the window moves by how far its last byte lies from
// the end of the pattern's last occurrence of it.
int32 FindFolded(const char* text, int32 length, int32 start, const char* pattern,
                 int32 patternLength)
{
  std::array<int32, 256> shift;
  shift.fill(patternLength);
  for (int32 i = 0; i + 1 < patternLength; i++)
    shift[Fold(pattern[i])] = patternLength - 1 - i;
  const unsigned char last = Fold(pattern[patternLength - 1]);
  const int32 lastStart = length - patternLength;
  for (int32 p = start; p <= lastStart;) {
    const unsigned char c = Fold(text[p + patternLength - 1]);
    if (c == last && FoldedEqual(text + p, pattern, patternLength - 1))
      return p;
    p += shift[c];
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
  if (!ignoreCase || !HasAsciiLetter(pattern, patternLength))
    return FindExact(text, length, start, pattern, patternLength);
  if (patternLength == 1)
    return FindLetter(text, length, start, pattern[0]);
  return FindFolded(text, length, start, pattern, patternLength);
}
