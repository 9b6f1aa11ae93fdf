/*
 * Allocates a white premultiplied image whose pixel size is the logical size times the screen's
 * scale.
 */
#include "QtImage.h"

#include <cmath>

QImage QtImage::Make(int width, int height, qreal devicePixelRatio)
{
  // Rounded up and at least one pixel, because a zero-sized QImage is null: 101 at scale 1.5 gives
  // 152.
  QImage image(std::max(1, static_cast<int>(std::ceil(width * devicePixelRatio))),
               std::max(1, static_cast<int>(std::ceil(height * devicePixelRatio))),
               QImage::Format_ARGB32_Premultiplied);
  // 96 / 0.0254 rounds to 3780.
  int dotsPerMeter = static_cast<int>(std::lround(kDpi / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.setDevicePixelRatio(devicePixelRatio);
  image.fill(Qt::white);
  return image;
}
