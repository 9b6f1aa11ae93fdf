// Measures already taken: the widths of strings in a font, and the heights of fonts.
// Shaping a string, and loading a font at a new size, are the dearest parts of
// measuring, and windows measure the same labels, numbers and words again and again:
// the calendars' days while they find the size that fits, the menus' items, a day
// pane's lines while it is laid out and drawn. Safe from any thread; forgets
// everything when it has grown large.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Font.h"

class QtMeasureCache {
public:
  std::optional<float> FindWidth(const BFont& font, std::string_view text);
  void KeepWidth(const BFont& font, std::string_view text, float width);
  std::optional<font_height> FindHeight(const BFont& font);
  void KeepHeight(const BFont& font, const font_height& height);

private:
  // Everything a measure depends on, written into one key.
  static const std::string& KeyOf(const BFont& font, std::string_view text);

  std::mutex fLock;
  std::unordered_map<std::string, float> fWidths;
  std::unordered_map<std::string, font_height> fHeights;
};
