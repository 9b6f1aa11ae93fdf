/*
 * In-place point arithmetic and clamping to a rectangle.
 */
#include "Point.h"

#include <algorithm>

#include "Rect.h"

void BPoint::ConstrainTo(const BRect& rect)
{
  // The max keeps clamp's bounds ordered: with left 10 and right 5, x becomes 10.
  x = std::clamp(x, rect.left, std::max(rect.left, rect.right));
  y = std::clamp(y, rect.top, std::max(rect.top, rect.bottom));
}

BPoint& BPoint::operator+=(const BPoint& other)
{
  x += other.x;
  y += other.y;
  return *this;
}

BPoint& BPoint::operator-=(const BPoint& other)
{
  x -= other.x;
  y -= other.y;
  return *this;
}
