/*
 * Searches text for a byte pattern and compares bounded strings, folding letter case through one
 * table when asked. PatternFinder's constructor works out whether folding matters and prepares
 * keys and masks for the pattern's end bytes; its searches read these and change no member, so one
 * finder serves many texts. FindAll does the searching: a single byte goes to memchr or memmem, a
 * longer pattern to a block scan and then a byte loop over the last offsets. Find asks it for one
 * match, and FindPattern builds a finder for a single Find.
 */
#include "yearwindow/FindMatching.h"

#include <algorithm>
#include <array>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
  // char may be signed: without the cast a UTF-8 byte such as 0xE3 would index the table at -29.
  return kFold[static_cast<unsigned char>(c)];
}

bool HasAsciiLetter(const char* pattern, int32 length)
{
  for (int32 i = 0; i < length; i++) {
    // Setting 0x20 turns A to Z into a to z and brings no other byte into that range: '@' (0x40)
    // becomes 0x60, just below 'a', and '[' (0x5B) becomes 0x7B, just above 'z'.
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

bool ExactlyEqual(const char* a, const char* b, int32 n)
{
  // Most patterns are a word or two: a loop beats the call.
  if (n > 16)
    return std::memcmp(a, b, static_cast<size_t>(n)) == 0;
  for (int32 i = 0; i < n; i++) {
    if (a[i] != b[i])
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
  // Looking only in front of the upper-case hit makes a lower-case hit the nearer one by
  // construction, and keeps a rare lower-case letter from costing a scan of the whole text.
  const void* b = std::memchr(text + start, lower, before);
  const void* found = b != nullptr ? b : a;
  return found != nullptr ? static_cast<int32>(static_cast<const char*>(found) - text) : -1;
}

// The key and mask for the test (byte | mask) == key. Folded 'G' gives key 0x67 and mask 0x20,
// which 'G' and 'g' both pass. A byte that is no letter keeps mask 0 even when folding, or '@' and
// 0x60 would pass for each other.
PatternFinder::Key KeyOf(char c, bool folded)
{
  const auto lower = static_cast<unsigned char>(c | 0x20);
  if (folded && lower >= 'a' && lower <= 'z')
    return {lower, 0x20};
  return {static_cast<unsigned char>(c), 0};
}

// One bit for each of the sixteen bytes that is a hit (all ones), the first lowest.
template <typename Mask> inline uint32 HitBits(Mask hits)
{
#ifdef __SSE2__
  return static_cast<uint32>(_mm_movemask_epi8(reinterpret_cast<__m128i>(hits)));
#else
  uint32 bits = 0;
  for (int i = 0; i < PatternFinder::kBlock; i++)
    bits |= static_cast<uint32>(hits[i] & 1) << i;
  return bits;
#endif
}

PatternFinder::Bytes Splat(unsigned char value)
{
  PatternFinder::Bytes bytes;
  for (int i = 0; i < PatternFinder::kBlock; i++)
    bytes[i] = value;
  return bytes;
}

} // namespace

int strnieql(const char* a, const char* b, unsigned long n)
{
  for (unsigned long i = 0; i < n; i++) {
    if (Fold(a[i]) != Fold(b[i]))
      return 1;
    // The two bytes compared equal, so a NUL here ends both strings; going on would read past
    // their ends.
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

PatternFinder::PatternFinder(const char* pattern, int32 length, bool ignoreCase)
    : fPattern(pattern), fLength(std::max<int32>(length, 0)),
      // Without ASCII letters, folding changes nothing.
      fFolded(ignoreCase && HasAsciiLetter(pattern, fLength))
{
  if (fLength == 0)
    return;
  const Key first = KeyOf(pattern[0], fFolded);
  const Key last = KeyOf(pattern[fLength - 1], fFolded);
  fFirstKey = Splat(first.key);
  fFirstMask = Splat(first.mask);
  fLastKey = Splat(last.key);
  fLastMask = Splat(last.mask);
}

// Needs a pattern of at least two bytes. With exactly two the length passed on is 0 and the
// comparison succeeds at once.
inline bool PatternFinder::MatchesAt(const char* at) const
{
  // The first and last bytes matched already.
  return fFolded ? FoldedEqual(at + 1, fPattern + 1, fLength - 2)
                 : ExactlyEqual(at + 1, fPattern + 1, fLength - 2);
}

int32 PatternFinder::Find(const char* text, int32 length, int32 start) const
{
  if (start < 0)
    start = 0;
  if (fLength == 0)
    return start <= length ? start : -1;
  int32 found = -1;
  int32 next = 0;
  return FindAll(text, length, start, &found, 1, &next) == 1 ? found : -1;
}

int32 PatternFinder::FindAll(const char* text, int32 length, int32 start, int32* found,
                             int32 capacity, int32* next) const
{
  start = std::max<int32>(start, 0);
  *next = length;
  // A pattern longer than the text stops here too: length - fLength is then negative, and start is
  // at least 0.
  if (fLength == 0 || capacity <= 0 || start > length - fLength)
    return 0;
  int32 count = 0;
  // A match found: the next one may begin only after it.
  auto take = [&](int32 at) {
    found[count++] = at;
    // Moving start past the match is what keeps matches from overlapping, as both scans below test
    // against it. The result tells them to stop because found is full.
    start = at + fLength;
    *next = start;
    return count == capacity;
  };
  // memchr outruns the block scan on a single byte.
  if (fLength == 1) {
    while (start < length) {
      const int32 at = fFolded ? FindLetter(text, length, start, fPattern[0])
                               : FindExact(text, length, start, fPattern, fLength);
      if (at < 0)
        break;
      if (take(at))
        return count;
    }
    *next = length;
    return count;
  }
  const int32 lastStart = length - fLength;
  int32 p = start;
  // The bound keeps both sixteen-byte loads inside the text. With length 40 and a pattern of 5,
  // lastStart is 35: blocks run at 0 and 16, and offsets 32 to 35 are left to the byte loop.
  for (; p + kBlock - 1 <= lastStart; p += kBlock) {
    Bytes heads;
    Bytes tails;
    // memcpy because text + p need not be aligned for a vector.
    std::memcpy(&heads, text + p, kBlock);
    std::memcpy(&tails, text + p + fLength - 1, kBlock);
    const auto hits = ((heads | fFirstMask) == fFirstKey) & ((tails | fLastMask) == fLastKey);
    // The lowest set bit is the earliest offset, and bits &= bits - 1 clears it, so candidates
    // come in text order.
    for (uint32 bits = HitBits(hits); bits != 0; bits &= bits - 1) {
      const int32 at = p + __builtin_ctz(bits);
      // Candidates inside a match just taken are passed over: for "aa" in "aaaa", taking 0 moves
      // start to 2, so 1 is skipped and 2 is taken.
      if (at >= start && MatchesAt(text + at) && take(at))
        return count;
    }
  }
  // The last match of a block may reach beyond it, so the loop begins at whichever is further on,
  // the next block or the end of that match.
  for (p = std::max(p, start); p <= lastStart; p++) {
    const auto head = static_cast<unsigned char>(text[p]);
    const auto tail = static_cast<unsigned char>(text[p + fLength - 1]);
    if ((head | fFirstMask[0]) == fFirstKey[0] && (tail | fLastMask[0]) == fLastKey[0] &&
        MatchesAt(text + p)) {
      if (take(p))
        return count;
      // The loop's p++ then lands on start, the first byte after the match.
      p = start - 1;
    }
  }
  *next = length;
  return count;
}

int32 FindPattern(const char* text, int32 length, int32 start, const char* pattern,
                  int32 patternLength, bool ignoreCase)
{
  return PatternFinder(pattern, patternLength, ignoreCase).Find(text, length, start);
}
