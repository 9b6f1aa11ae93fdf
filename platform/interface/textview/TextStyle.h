// One style of a text: its font and its colour.
#pragma once

#include <Font.h>
#include <GraphicsDefs.h>

#include <cstddef>

struct TextStyle {
  BFont font;
  rgb_color color;

  bool operator==(const TextStyle& other) const
  {
    return font == other.font && color == other.color;
  }
};

struct TextStyleHash {
  size_t operator()(const TextStyle& style) const;
};
