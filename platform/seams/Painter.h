// Drawing into a window's backing image, in window coordinates (pixel (x, y) covers
// x to x + 1). Rectangles are inclusive, as BRect is: (0, 0, 9, 9) is 10 x 10 pixels.
#pragma once

#include <vector>

#include "Font.h"
#include "GraphicsDefs.h"
#include "Rect.h"

struct paint_style {
  rgb_color high;
  rgb_color low;
  pattern fill = B_SOLID_HIGH;
  drawing_mode mode = B_OP_COPY;
  float penSize = 1;
};

class Painter {
public:
  virtual ~Painter() = default;

  // Later calls touch only these rectangles (none: nothing).
  virtual void SetClip(const std::vector<BRect>& rects) = 0;
  virtual void FillRect(BRect rect, const paint_style& style) = 0;
  virtual void StrokeLine(BPoint from, BPoint to, const paint_style& style) = 0;
  virtual void FillPolygon(const std::vector<BPoint>& points, const paint_style& style) = 0;
  virtual void StrokePolygon(const std::vector<BPoint>& points, bool closed,
                             const paint_style& style) = 0;
  virtual void FillEllipse(BRect rect, const paint_style& style) = 0;
  virtual void StrokeEllipse(BRect rect, const paint_style& style) = 0;
  virtual void FillRoundRect(BRect rect, float xRadius, float yRadius,
                             const paint_style& style) = 0;
  virtual void StrokeRoundRect(BRect rect, float xRadius, float yRadius,
                               const paint_style& style) = 0;
  virtual void InvertRect(BRect rect) = 0;
  // The baseline starts at `where`; returns the pen's advance.
  virtual float DrawString(const BFont& font, const char* text, int32 length, BPoint where,
                           const paint_style& style) = 0;
};
