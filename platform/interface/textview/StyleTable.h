// The styles a text uses, each kept once: runs refer to them by index, so that
// 20,000 runs in three fonts hold three fonts.
#pragma once

#include <SupportDefs.h>

#include "TextStyle.h"

#include <unordered_map>
#include <vector>

class StyleTable {
public:
  // The index of style, added when it is new.
  int32 Index(const TextStyle& style);
  const TextStyle& At(int32 index) const;
  int32 Count() const { return static_cast<int32>(fStyles.size()); }
  // Every style, by its index.
  const std::vector<TextStyle>& All() const { return fStyles; }
  void Clear();

private:
  std::vector<TextStyle> fStyles;
  std::unordered_map<TextStyle, int32, TextStyleHash> fIndexes;
};
