// The widths of short pieces of text, per style: one open-addressed table whose keys
// lie side by side in one byte pool. A lookup hashes the piece once and compares it
// only with an entry of the same hash, style and length.
#pragma once

#include <SupportDefs.h>

#include <cstdint>
#include <string>
#include <vector>

class WidthCache {
public:
  // The width remembered for the piece, or false.
  bool Find(const char* bytes, int32 length, int32 style, float* width) const;
  // Remembers a piece not yet in the cache (after a Find that failed).
  void Add(const char* bytes, int32 length, int32 style, float width);
  size_t Size() const { return fCount; }
  void Clear();

private:
  struct Slot {
    uint64_t hash = 0; // 0: empty
    int32 style = 0;
    int32 length = 0;
    uint32_t keyAt = 0; // into fKeys
    float width = 0;
  };

  static uint64_t Hash(const char* bytes, int32 length, int32 style);
  void Grow();

  std::vector<Slot> fSlots;
  std::string fKeys;
  size_t fCount = 0;
};
