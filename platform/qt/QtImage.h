// Backing images: one resolution for every image the kit draws into or measures on.
#pragma once

#include <QImage>

class QtImage {
public:
  static constexpr int kDpi = 96;
  // An image of width x height logical pixels for a screen of the given scale.
  static QImage Make(int width, int height, qreal devicePixelRatio);
};
