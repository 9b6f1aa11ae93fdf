// A window's backing image, for tests that check what was drawn.
#pragma once

#include <vector>

#include "GraphicsDefs.h"
#include "Rect.h"

class BWindow;

// A decoded PNG.
struct TestImage {
  int32 width = 0;
  int32 height = 0;
  std::vector<uint8> rgba;

  rgb_color At(int32 x, int32 y) const;
};

class TestSnapshot {
public:
  static status_t LoadPng(const char* path, TestImage* image);
  // Draws what is pending first.
  static status_t SavePng(BWindow* window, const char* path);
  static rgb_color PixelAt(BWindow* window, BPoint where);
  // The cursor the window shows (B_HAND_CURSOR ...; null for the default).
  static const void* Cursor(BWindow* window);
};
