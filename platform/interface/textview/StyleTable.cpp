/*
 * Finds the index of a style through a hash map and the style of an index through a vector.
 * Indexes hold until Clear, but a reference from At holds only until a new style is added, when
 * the vector may reallocate.
 */
#include "StyleTable.h"

#include <cstring>
#include <functional>
#include <string_view>

size_t TextStyleHash::operator()(const TextStyle& style) const
{
  const BFont& font = style.font;
  size_t hash = std::hash<std::string_view>()(font.FamilyName());
  auto mix = [&hash](size_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
  };
  // Rotation and spacing stay out of the hash, which leaves styles that differ only there to the
  // map's key comparison.
  mix(std::hash<std::string_view>()(font.StyleName()));
  mix(std::hash<float>()(font.Size()));
  mix(std::hash<float>()(font.Shear()));
  mix(font.Face());
  mix(font.Flags());
  uint32 color = 0;
  std::memcpy(&color, &style.color, sizeof(color));
  mix(color);
  return hash;
}

int32 StyleTable::Index(const TextStyle& style)
{
  auto found = fIndexes.find(style);
  if (found != fIndexes.end())
    return found->second;
  int32 index = static_cast<int32>(fStyles.size());
  fStyles.push_back(style);
  fIndexes.emplace(style, index);
  return index;
}

const TextStyle& StyleTable::At(int32 index) const
{
  static const TextStyle kNone{};
  if (index < 0 || index >= Count())
    return kNone;
  return fStyles[index];
}

void StyleTable::Clear()
{
  fStyles.clear();
  fIndexes.clear();
}
