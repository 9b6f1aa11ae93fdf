/*
 * Moves, insets, tests and combines rectangles whose edges count as inside. The Copy forms run the
 * in-place methods on a copy, so a change to one reaches both. Edges may end up crossed; IsValid()
 * tells.
 */
#include "Rect.h"

#include <algorithm>

BRect& BRect::OffsetBy(float dx, float dy)
{
  left += dx;
  right += dx;
  top += dy;
  bottom += dy;
  return *this;
}

BRect& BRect::OffsetTo(float x, float y)
{
  return OffsetBy(x - left, y - top);
}

BRect& BRect::InsetBy(float dx, float dy)
{
  // Negative values grow the rectangle; an inset above half the width puts left beyond right.
  left += dx;
  right -= dx;
  top += dy;
  bottom -= dy;
  return *this;
}

BRect BRect::OffsetByCopy(float dx, float dy) const
{
  BRect copy = *this;
  return copy.OffsetBy(dx, dy);
}

BRect BRect::OffsetToCopy(float x, float y) const
{
  BRect copy = *this;
  return copy.OffsetTo(x, y);
}

BRect BRect::InsetByCopy(float dx, float dy) const
{
  BRect copy = *this;
  return copy.InsetBy(dx, dy);
}

bool BRect::Contains(BPoint point) const
{
  return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
}

bool BRect::Contains(const BRect& rect) const
{
  return IsValid() && rect.IsValid() && rect.left >= left && rect.right <= right &&
         rect.top >= top && rect.bottom <= bottom;
}

bool BRect::Intersects(const BRect& rect) const
{
  // Sharing an edge is enough: 0 to 9 and 9 to 20 meet in 9 to 9.
  return (*this & rect).IsValid() && IsValid() && rect.IsValid();
}

BRect BRect::operator&(const BRect& other) const
{
  return BRect(std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
               std::min(bottom, other.bottom));
}

BRect BRect::operator|(const BRect& other) const
{
  // An invalid rectangle adds nothing, so a union can start from a default-constructed one.
  if (!IsValid())
    return other;
  if (!other.IsValid())
    return *this;
  return BRect(std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
               std::max(bottom, other.bottom));
}
