// A point in a view's, window's or the screen's coordinate system (float pixels).
#pragma once

class BPoint {
public:
  constexpr BPoint() = default;
  constexpr BPoint(float x, float y) : x(x), y(y) {}

  void Set(float newX, float newY)
  {
    x = newX;
    y = newY;
  }

  BPoint operator+(const BPoint& other) const { return BPoint(x + other.x, y + other.y); }
  BPoint operator-(const BPoint& other) const { return BPoint(x - other.x, y - other.y); }
  BPoint operator-() const { return BPoint(-x, -y); }
  BPoint& operator+=(const BPoint& other);
  BPoint& operator-=(const BPoint& other);
  bool operator==(const BPoint& other) const = default;

  float x = 0;
  float y = 0;
};

inline constexpr BPoint B_ORIGIN(0, 0);
