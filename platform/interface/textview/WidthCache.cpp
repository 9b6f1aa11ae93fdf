/*
 * Remembers measured widths in a hash table with linear probing, whose slots refer to one pool of
 * key bytes. Find and Add follow the same probe path from the hash, and Add grows the table before
 * it is more than half full, so a walk always meets an empty slot. Entries leave only all
 * together, through Clear.
 */
#include "WidthCache.h"

#include <cstring>

namespace {
constexpr size_t kFirstSlots = 1024;
} // namespace

uint64_t WidthCache::Hash(const char* bytes, int32 length, int32 style)
{
  // FNV-1a over the style and the bytes; never 0, which marks an empty slot.
  uint64_t hash = 14695981039346656037ull ^ static_cast<uint32_t>(style);
  hash *= 1099511628211ull;
  for (int32 i = 0; i < length; i++) {
    hash ^= static_cast<uint8>(bytes[i]);
    hash *= 1099511628211ull;
  }
  // The slot index uses the low bits, so higher bits are mixed into them.
  hash ^= hash >> 29;
  return hash != 0 ? hash : 1;
}

bool WidthCache::Find(const char* bytes, int32 length, int32 style, float* width) const
{
  if (fSlots.empty())
    return false;
  const uint64_t hash = Hash(bytes, length, style);
  const size_t mask = fSlots.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = fSlots[i];
    if (slot.hash == 0)
      return false;
    if (slot.hash == hash && slot.style == style && slot.length == length &&
        std::memcmp(fKeys.data() + slot.keyAt, bytes, length) == 0) {
      *width = slot.width;
      return true;
    }
  }
}

void WidthCache::Add(const char* bytes, int32 length, int32 style, float width)
{
  // The first 1024 slots take 512 entries; the 513th doubles the table. Sizes stay powers of two,
  // as the masks require.
  if ((fCount + 1) * 2 > fSlots.size())
    Grow();
  const uint64_t hash = Hash(bytes, length, style);
  const size_t mask = fSlots.size() - 1;
  size_t i = hash & mask;
  while (fSlots[i].hash != 0)
    i = (i + 1) & mask;
  // keyAt is an offset because a pointer would dangle when fKeys reallocates.
  fSlots[i] = Slot{hash, style, length, static_cast<uint32_t>(fKeys.size()), width};
  fKeys.append(bytes, length);
  fCount++;
}

void WidthCache::Grow()
{
  std::vector<Slot> old = std::move(fSlots);
  fSlots.assign(old.empty() ? kFirstSlots : old.size() * 2, Slot{});
  const size_t mask = fSlots.size() - 1;
  for (const Slot& slot : old) {
    if (slot.hash == 0)
      continue;
    size_t i = slot.hash & mask;
    while (fSlots[i].hash != 0)
      i = (i + 1) & mask;
    fSlots[i] = slot;
  }
}

void WidthCache::Clear()
{
  fSlots.clear();
  fKeys.clear();
  fCount = 0;
}
