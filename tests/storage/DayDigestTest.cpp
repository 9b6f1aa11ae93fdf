// The day digest is XXH64 with seed 0, as the files of other versions store it: it is
// checked against the xxHash library over every length up to a few of its blocks and a
// long text, at every alignment of the bytes.
#include "storage/DayDigest.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {

std::string Bytes(size_t length)
{
  std::string bytes(length, '\0');
  uint32 state = 12345;
  for (char& byte : bytes) {
    state = state * 1103515245 + 12345;
    byte = static_cast<char>(state >> 16);
  }
  return bytes;
}

TEST(DayDigest, IsXxh64WithSeedZeroAtEveryLengthAndAlignment)
{
  const std::string bytes = Bytes(300 * 1024 + 8);
  for (size_t shift = 0; shift < 8; shift++) {
    for (size_t length :
         {size_t{0}, size_t{1}, size_t{3}, size_t{4}, size_t{7}, size_t{8}, size_t{31}, size_t{32},
          size_t{33}, size_t{63}, size_t{64}, size_t{100}, size_t{1000}, size_t{300 * 1024}}) {
      const std::string_view part(bytes.data() + shift, length);
      const uint64 expected = XXH64(part.data(), part.size(), 0);
      EXPECT_EQ(DayDigest(part), expected == 0 ? 1 : expected) << length << " from " << shift;
    }
  }
  // Every length through a few blocks.
  for (size_t length = 0; length < 200; length++) {
    const std::string_view part(bytes.data() + 1, length);
    const uint64 expected = XXH64(part.data(), part.size(), 0);
    EXPECT_EQ(DayDigest(part), expected == 0 ? 1 : expected) << length;
  }
}

} // namespace
