// A rectangle with float coordinates whose edges belong to it: a rectangle from
// left 0 to right 9 covers ten pixel columns and its Width() is 9. The empty
// rectangle (0, 0, -1, -1) is what a default-constructed one holds.
#pragma once

#include <cmath>

#include "Point.h"
#include "SupportDefs.h"

class BRect {
public:
  constexpr BRect() = default;
  constexpr BRect(float left, float top, float right, float bottom)
      : left(left), top(top), right(right), bottom(bottom)
  {
  }
  constexpr BRect(BPoint leftTop, BPoint rightBottom)
      : left(leftTop.x), top(leftTop.y), right(rightBottom.x), bottom(rightBottom.y)
  {
  }

  void Set(float l, float t, float r, float b)
  {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }

  BPoint LeftTop() const { return BPoint(left, top); }
  BPoint RightBottom() const { return BPoint(right, bottom); }
  BPoint LeftBottom() const { return BPoint(left, bottom); }
  BPoint RightTop() const { return BPoint(right, top); }

  float Width() const { return right - left; }
  float Height() const { return bottom - top; }
  int32 IntegerWidth() const { return static_cast<int32>(std::ceil(Width())); }
  int32 IntegerHeight() const { return static_cast<int32>(std::ceil(Height())); }
  bool IsValid() const { return left <= right && top <= bottom; }

  // The in-place forms change this rectangle and return it; the Copy forms leave it.
  BRect& OffsetBy(float dx, float dy);
  BRect& OffsetBy(BPoint delta) { return OffsetBy(delta.x, delta.y); }
  BRect& OffsetTo(float x, float y);
  BRect& OffsetTo(BPoint point) { return OffsetTo(point.x, point.y); }
  BRect& InsetBy(float dx, float dy);
  BRect& InsetBy(BPoint delta) { return InsetBy(delta.x, delta.y); }
  BRect& OffsetBySelf(float dx, float dy) { return OffsetBy(dx, dy); }
  BRect& OffsetToSelf(float x, float y) { return OffsetTo(x, y); }
  BRect& InsetBySelf(float dx, float dy) { return InsetBy(dx, dy); }
  BRect OffsetByCopy(float dx, float dy) const;
  BRect OffsetToCopy(float x, float y) const;
  BRect InsetByCopy(float dx, float dy) const;

  bool Contains(BPoint point) const;
  bool Contains(const BRect& rect) const;
  bool Intersects(const BRect& rect) const;

  // Intersection and smallest enclosing rectangle.
  BRect operator&(const BRect& other) const;
  BRect operator|(const BRect& other) const;
  bool operator==(const BRect& other) const = default;

  float left = 0;
  float top = 0;
  float right = -1;
  float bottom = -1;
};
