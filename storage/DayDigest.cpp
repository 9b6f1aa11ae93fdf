/*
 * Turns bytes into a 64-bit digest, and digests into fixed-width hex text and back. DayDigest
 * takes long input in 32-byte stripes over four accumulators, then the rest in steps of 8, 4 and 1
 * bytes, and mixes the bits at the end. Digests are kept in files between runs, so changing a
 * constant, a rotation or the order of steps would make each kept digest fail to match its
 * unchanged day.
 */
#include "storage/DayDigest.h"

#include <bit>
#include <cstring>

namespace {

constexpr uint64 kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr uint64 kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr uint64 kPrime3 = 0x165667B19E3779F9ULL;
constexpr uint64 kPrime4 = 0x85EBCA77C2B2AE63ULL;
constexpr uint64 kPrime5 = 0x27D4EB2F165667C5ULL;

uint64 RotateLeft(uint64 value, int bits)
{
  // bits must lie between 1 and 63, since shifting a 64-bit value by 64 is undefined.
  return (value << bits) | (value >> (64 - bits));
}

// Little-endian loads, whatever the machine: the digest is the same everywhere.
uint64 Load64(const unsigned char* p)
{
  uint64 value = 0;
  // Copied rather than read through a cast pointer, as p may have any alignment.
  std::memcpy(&value, p, sizeof value);
  if constexpr (std::endian::native == std::endian::big)
    value = __builtin_bswap64(value);
  return value;
}

uint64 Load32(const unsigned char* p)
{
  uint32 value = 0;
  std::memcpy(&value, p, sizeof value);
  if constexpr (std::endian::native == std::endian::big)
    value = __builtin_bswap32(value);
  // Widened to 64 bits, so that the caller's product with a prime is not cut to 32.
  return value;
}

uint64 Round(uint64 accumulator, uint64 input)
{
  accumulator += input * kPrime2;
  return RotateLeft(accumulator, 31) * kPrime1;
}

uint64 MergeRound(uint64 accumulator, uint64 value)
{
  accumulator ^= Round(0, value);
  return accumulator * kPrime1 + kPrime4;
}

} // namespace

uint64 DayDigest(std::string_view bytes)
{
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* const end = p + bytes.size();
  uint64 hash = 0;
  if (bytes.size() >= 32) {
    uint64 v1 = kPrime1 + kPrime2;
    uint64 v2 = kPrime2;
    uint64 v3 = 0;
    // Unsigned arithmetic wraps, so this is 2^64 - kPrime1.
    uint64 v4 = 0 - kPrime1;
    // For 77 bytes this loop runs twice and leaves 13, which the steps below take as 8, 4 and 1.
    for (; p + 32 <= end; p += 32) {
      v1 = Round(v1, Load64(p));
      v2 = Round(v2, Load64(p + 8));
      v3 = Round(v3, Load64(p + 16));
      v4 = Round(v4, Load64(p + 24));
    }
    hash = RotateLeft(v1, 1) + RotateLeft(v2, 7) + RotateLeft(v3, 12) + RotateLeft(v4, 18);
    hash = MergeRound(hash, v1);
    hash = MergeRound(hash, v2);
    hash = MergeRound(hash, v3);
    hash = MergeRound(hash, v4);
  } else {
    hash = kPrime5;
  }
  hash += bytes.size();
  for (; p + 8 <= end; p += 8)
    hash = RotateLeft(hash ^ Round(0, Load64(p)), 27) * kPrime1 + kPrime4;
  if (p + 4 <= end) {
    hash = RotateLeft(hash ^ (Load32(p) * kPrime1), 23) * kPrime2 + kPrime3;
    p += 4;
  }
  for (; p < end; p++)
    hash = RotateLeft(hash ^ (*p * kPrime5), 11) * kPrime1;
  hash ^= hash >> 33;
  hash *= kPrime2;
  hash ^= hash >> 29;
  hash *= kPrime3;
  hash ^= hash >> 32;
  // A hash that happens to be 0 becomes 1, which keeps 0 free for a day not held.
  return hash == 0 ? 1 : hash;
}

std::string DigestText(uint64 digest)
{
  static const char kHex[] = "0123456789abcdef";
  std::string text(16, '0');
  // Filled from the last digit, so 0x1f becomes fourteen zeros and "1f".
  for (int i = 15; i >= 0; i--, digest >>= 4)
    text[static_cast<size_t>(i)] = kHex[digest & 0xF];
  return text;
}

bool ParseDigest(std::string_view text, uint64* digest)
{
  // Sixteen digits fill 64 bits exactly, so the shifts below lose nothing. Sixteen zeros do parse,
  // as 0, and *digest is left alone on failure.
  if (text.size() != 16)
    return false;
  uint64 value = 0;
  for (char c : text) {
    int nibble = 0;
    if (c >= '0' && c <= '9')
      nibble = c - '0';
    else if (c >= 'a' && c <= 'f')
      nibble = c - 'a' + 10;
    else
      return false;
    value = value << 4 | static_cast<uint64>(nibble);
  }
  *digest = value;
  return true;
}
