/*
 * Caches string widths in a hash table under keys made of the font's properties and the text. Find
 * and Keep build the key alike, and hold the lock only around the table.
 */
#include "QtStringWidths.h"

#include "Font.h"

namespace {

constexpr size_t kMostKept = 16384;

template <typename T> void AppendBytes(std::string& key, const T& value)
{
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

} // namespace

// A zero byte after each name and the fixed size of the numbers keep the parts apart. The result
// is valid until this thread's next call.
const std::string& QtStringWidths::KeyOf(const BFont& font, std::string_view text)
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

std::optional<float> QtStringWidths::Find(const BFont& font, std::string_view text)
{
  const std::string& key = KeyOf(font, text);
  std::lock_guard<std::mutex> guard(fLock);
  auto found = fWidths.find(key);
  if (found == fWidths.end())
    return std::nullopt;
  return found->second;
}

void QtStringWidths::Keep(const BFont& font, std::string_view text, float width)
{
  const std::string& key = KeyOf(font, text);
  std::lock_guard<std::mutex> guard(fLock);
  // A full table is emptied whole; no order of use is kept.
  if (fWidths.size() >= kMostKept)
    fWidths.clear();
  fWidths.emplace(key, width);
}
