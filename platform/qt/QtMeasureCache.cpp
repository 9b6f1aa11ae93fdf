/*
 * Keeps string widths and font heights in two maps under a byte key made from the font and the
 * text. A caller tries Find first and, on nullopt, measures and calls Keep. The key is built in a
 * buffer of the calling thread before the lock is taken, so the lock covers only the maps.
 */
#include "QtMeasureCache.h"

namespace {

constexpr size_t kMostKept = 16384;

template <typename T> void AppendBytes(std::string& key, const T& value)
{
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename Map, typename Value>
void Keep(Map& map, const std::string& key, const Value& value)
{
  // At the limit the whole map is emptied, not just its oldest entries; the other map stays as it
  // is.
  if (map.size() >= kMostKept)
    map.clear();
  // A key already present keeps its first value.
  map.emplace(key, value);
}

} // namespace

// The reference is to the thread's one buffer, so the next call on that thread overwrites it. Zero
// bytes end the names, so that "AB" with "C" and "A" with "BC" make different keys.
const std::string& QtMeasureCache::KeyOf(const BFont& font, std::string_view text)
{
  // One buffer a thread: a look-up allocates nothing once it has grown.
  thread_local std::string key;
  key.clear();
  key.append(font.FamilyName()).push_back('\0');
  key.append(font.StyleName()).push_back('\0');
  AppendBytes(key, font.Size());
  AppendBytes(key, font.Face());
  AppendBytes(key, font.Flags());
  key.append(text);
  return key;
}

std::optional<float> QtMeasureCache::FindWidth(const BFont& font, std::string_view text)
{
  const std::string& key = KeyOf(font, text);
  std::lock_guard<std::mutex> guard(fLock);
  auto found = fWidths.find(key);
  if (found == fWidths.end())
    return std::nullopt;
  return found->second;
}

void QtMeasureCache::KeepWidth(const BFont& font, std::string_view text, float width)
{
  const std::string& key = KeyOf(font, text);
  std::lock_guard<std::mutex> guard(fLock);
  Keep(fWidths, key, width);
}

std::optional<font_height> QtMeasureCache::FindHeight(const BFont& font)
{
  const std::string& key = KeyOf(font, {});
  std::lock_guard<std::mutex> guard(fLock);
  auto found = fHeights.find(key);
  if (found == fHeights.end())
    return std::nullopt;
  return found->second;
}

void QtMeasureCache::KeepHeight(const BFont& font, const font_height& height)
{
  const std::string& key = KeyOf(font, {});
  std::lock_guard<std::mutex> guard(fLock);
  Keep(fHeights, key, height);
}
