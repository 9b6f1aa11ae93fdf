/*
 * Reads back what a window shows, pumping until idle first so that pending drawing is included.
 * Loading a PNG needs no window and fills a TestImage, whose pixels At reads.
 */
#include "TestSnapshot.h"

#include <cmath>

#include "QtEventInjector.h"
#include "TestApp.h"

status_t TestSnapshot::SavePng(BWindow* window, const char* path)
{
  TestApp::PumpUntilIdle();
  return QtEventInjector::SavePng(window, path);
}

rgb_color TestSnapshot::PixelAt(BWindow* window, BPoint where)
{
  TestApp::PumpUntilIdle();
  // Floor keeps points left of or above the window outside it: -0.5 becomes -1, where a plain cast
  // would give 0.
  return QtEventInjector::Pixel(window, static_cast<int32>(std::floor(where.x)),
                                static_cast<int32>(std::floor(where.y)));
}

rgb_color TestImage::At(int32 x, int32 y) const
{
  if (x < 0 || y < 0 || x >= width || y >= height)
    return rgb_color{};
  // Four bytes a pixel, row by row: at width 10, x 3, y 2 starts at byte 92.
  size_t offset = (static_cast<size_t>(y) * width + x) * 4;
  return make_color(rgba[offset], rgba[offset + 1], rgba[offset + 2], rgba[offset + 3]);
}

status_t TestSnapshot::LoadPng(const char* path, TestImage* image)
{
  return QtEventInjector::LoadPng(path, &image->width, &image->height, &image->rgba);
}

const void* TestSnapshot::Cursor(BWindow* window)
{
  TestApp::PumpUntilIdle();
  return QtEventInjector::Cursor(window);
}
