// Colours, patterns and drawing modes.
#pragma once

#include "SupportDefs.h"

struct rgb_color {
  uint8 red = 0;
  uint8 green = 0;
  uint8 blue = 0;
  uint8 alpha = 0;

  void SetTo(uint8 r, uint8 g, uint8 b, uint8 a = 255)
  {
    red = r;
    green = g;
    blue = b;
    alpha = a;
  }
  bool operator==(const rgb_color& other) const = default;
};

inline constexpr rgb_color make_color(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255)
{
  return rgb_color{red, green, blue, alpha};
}

// An 8 x 8 bit pattern: a set bit paints the high colour, a clear one the low colour.
struct pattern {
  uint8 data[8];
  bool operator==(const pattern& other) const = default;
};

inline constexpr pattern B_SOLID_HIGH = {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}};
inline constexpr pattern B_SOLID_LOW = {{0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr pattern B_MIXED_COLORS = {{0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55}};

// B_OP_COPY paints every pixel of a shape; B_OP_OVER paints only the high-colour
// pixels of a pattern and leaves the rest (text and pictures are drawn over what is there).
enum drawing_mode {
  B_OP_COPY,
  B_OP_OVER,
  B_OP_ERASE,
  B_OP_INVERT,
  B_OP_ADD,
  B_OP_SUBTRACT,
  B_OP_BLEND,
  B_OP_MIN,
  B_OP_MAX,
  B_OP_SELECT,
  B_OP_ALPHA,
};

enum color_space {
  B_NO_COLOR_SPACE = 0,
  B_RGB32 = 0x0008,
  B_RGBA32 = 0x2008,
};

// The colour used for transparent pixels of pictures and cursors.
inline constexpr rgb_color B_TRANSPARENT_COLOR = {0x77, 0x74, 0x77, 0x00};
