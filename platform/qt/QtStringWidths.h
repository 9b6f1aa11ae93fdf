// Widths of strings already measured in a font. Shaping a string is the dearest part of
// measuring it, and windows measure the same labels, numbers and words again and
// again: the calendars' days, the menus' items, a day pane's lines while it is laid out
// and drawn. Safe from any thread; forgets everything when it has grown large.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class BFont;

class QtStringWidths {
public:
  std::optional<float> Find(const BFont& font, std::string_view text);
  void Keep(const BFont& font, std::string_view text, float width);

private:
  // Everything the width depends on, written into one key.
  static const std::string& KeyOf(const BFont& font, std::string_view text);

  std::mutex fLock;
  std::unordered_map<std::string, float> fWidths;
};
