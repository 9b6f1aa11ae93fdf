/*
 * Draws the kit's shapes and text through a QPainter held by the class. Drawing methods that take
 * a style pass it first to Prepare, which sets the composition mode and opacity on the painter and
 * returns the brush. Those settings, like the antialiasing hint, pen and clip, stay on the painter
 * between calls, so each method sets what it depends on. Kit coordinates name whole pixels with
 * both ends included, which is why rectangles go through ToPixels and line points through center.
 */
#include "QtPainter.h"

#include <QPolygonF>
#include <QRegion>
#include <cmath>

#include "QtFontEngine.h"

namespace {

QColor to_qcolor(rgb_color color, bool useAlpha)
{
  return QColor(color.red, color.green, color.blue, useAlpha ? color.alpha : 255);
}

bool is_solid(const pattern& fill, uint8 value)
{
  for (uint8 row : fill.data) {
    if (row != value)
      return false;
  }
  return true;
}

// A kit point names a pixel, whose middle lies half a unit in: (3, 4) becomes (3.5, 4.5).
QPointF center(BPoint point)
{
  return QPointF(point.x + 0.5, point.y + 0.5);
}

} // namespace

// QRect built from two corner points includes both, as BRect does: 0 to 9 covers ten pixels. Each
// edge is rounded by itself, so rectangles sharing an edge value land on the same pixel.
QRect QtPainter::ToPixels(BRect rect)
{
  int left = static_cast<int>(std::lround(rect.left));
  int top = static_cast<int>(std::lround(rect.top));
  int right = static_cast<int>(std::lround(rect.right));
  int bottom = static_cast<int>(std::lround(rect.bottom));
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Replaces the former clip with the union of the rectangles. Invalid ones are skipped and add
// nothing to the region.
void QtPainter::SetClip(const std::vector<BRect>& rects)
{
  QRegion region;
  for (const BRect& rect : rects) {
    if (rect.IsValid())
      region += ToPixels(rect);
  }
  fPainter->setClipRegion(region);
}

// Erasing draws with the low colour in place of the high one.
QColor QtPainter::HighColor(const paint_style& style) const
{
  // Colours are opaque except in the alpha mode (the system's colours carry alpha 0).
  if (style.mode == B_OP_ERASE)
    return to_qcolor(style.low, false);
  return to_qcolor(style.high, style.mode == B_OP_ALPHA);
}

// Must run before each styled drawing, since it also resets the mode and opacity a previous style
// left behind. Modes without a case here draw as plain source-over.
QBrush QtPainter::Prepare(const paint_style& style)
{
  QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;
  qreal opacity = 1.0;
  switch (style.mode) {
  // XOR with the white brush returned below flips every colour bit: 0x20 becomes 0xdf, and a
  // second pass brings 0x20 back. The style's colours and pattern play no part.
  case B_OP_INVERT:
    composition = QPainter::RasterOp_SourceXorDestination;
    break;
  case B_OP_ADD:
    composition = QPainter::CompositionMode_Plus;
    break;
  case B_OP_SUBTRACT:
    composition = QPainter::CompositionMode_Difference;
    break;
  case B_OP_MIN:
    composition = QPainter::CompositionMode_Darken;
    break;
  case B_OP_MAX:
    composition = QPainter::CompositionMode_Lighten;
    break;
  case B_OP_BLEND:
    // Half the source over the destination gives their average: 100 drawn over 200 gives about
    // 150.
    opacity = 0.5;
    break;
  default:
    break;
  }
  fPainter->setCompositionMode(composition);
  fPainter->setOpacity(opacity);

  if (style.mode == B_OP_INVERT)
    return QBrush(Qt::white);
  QColor high = HighColor(style);
  QColor low = to_qcolor(style.low, style.mode == B_OP_ALPHA);
  if (is_solid(style.fill, 0xff))
    return QBrush(high);
  // In the over mode a clear pattern paints with a transparent colour, so the destination shows
  // through unchanged.
  if (is_solid(style.fill, 0x00))
    return QBrush(style.mode == B_OP_OVER ? QColor(0, 0, 0, 0) : low);
  // Patterned: the clear bits show the low colour, or nothing in the over mode.
  QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 8; y++) {
    for (int x = 0; x < 8; x++) {
      // The highest bit is the leftmost pixel: a row of 0xf0 sets x 0 to 3 and clears 4 to 7.
      bool set = style.fill.data[y] & (0x80 >> x);
      tile.setPixelColor(x, y, set ? high : (style.mode == B_OP_OVER ? QColor(0, 0, 0, 0) : low));
    }
  }
  return QBrush(tile);
}

void QtPainter::FillRect(BRect rect, const paint_style& style)
{
  if (!rect.IsValid())
    return;
  QBrush brush = Prepare(style);
  fPainter->fillRect(ToPixels(rect), brush);
}

void QtPainter::StrokeLine(BPoint from, BPoint to, const paint_style& style)
{
  QBrush brush = Prepare(style);
  float size = std::max(1.0f, style.penSize);
  // Filled as a rectangle, a thin line doesn't depend on the pen's caps or rasterising: x from 2
  // to 6 covers exactly five pixels. The ends are sorted first because the line may run backwards,
  // and equal points give one pixel.
  if ((from.x == to.x || from.y == to.y) && size <= 1) {
    // Straight lines cover both end points exactly.
    BRect span(std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x),
               std::max(from.y, to.y));
    fPainter->fillRect(ToPixels(span), brush);
    return;
  }
  // The ellipse and round rectangle methods leave antialiasing on, so it is turned off again here.
  fPainter->setRenderHint(QPainter::Antialiasing, false);
  fPainter->setPen(QPen(brush, size, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  fPainter->drawLine(center(from), center(to));
}

void QtPainter::FillPolygon(const std::vector<BPoint>& points, const paint_style& style)
{
  QBrush brush = Prepare(style);
  QPolygonF polygon;
  for (const BPoint& point : points)
    polygon << center(point);
  fPainter->setRenderHint(QPainter::Antialiasing, false);
  // The outline as well, so that the edges belong to the shape.
  fPainter->setPen(QPen(brush, 1));
  fPainter->setBrush(brush);
  fPainter->drawPolygon(polygon);
  fPainter->setBrush(Qt::NoBrush);
  FillCorners(points, brush);
}

void QtPainter::FillCorners(const std::vector<BPoint>& points, const QBrush& brush)
{
  // Aliased lines may leave out their first pixel; the corners belong to the shape.
  for (const BPoint& point : points)
    fPainter->fillRect(ToPixels(BRect(point, point)), brush);
}

void QtPainter::StrokePolygon(const std::vector<BPoint>& points, bool closed,
                              const paint_style& style)
{
  QBrush brush = Prepare(style);
  QPolygonF polygon;
  for (const BPoint& point : points)
    polygon << center(point);
  fPainter->setRenderHint(QPainter::Antialiasing, false);
  fPainter->setPen(QPen(brush, std::max(1.0f, style.penSize)));
  fPainter->setBrush(Qt::NoBrush);
  if (closed)
    fPainter->drawPolygon(polygon);
  else
    fPainter->drawPolyline(polygon);
  // Only for thin pens; a wider one already covers the pixels around its corners.
  if (style.penSize <= 1)
    FillCorners(points, brush);
}

void QtPainter::FillEllipse(BRect rect, const paint_style& style)
{
  QBrush brush = Prepare(style);
  fPainter->setRenderHint(QPainter::Antialiasing, true);
  fPainter->setPen(Qt::NoPen);
  fPainter->setBrush(brush);
  // The extra 1 takes in the last pixel: a rectangle from 0 to 9 gives an ellipse ten units wide.
  fPainter->drawEllipse(QRectF(rect.left, rect.top, rect.Width() + 1, rect.Height() + 1));
  fPainter->setBrush(Qt::NoBrush);
}

void QtPainter::StrokeEllipse(BRect rect, const paint_style& style)
{
  QBrush brush = Prepare(style);
  fPainter->setRenderHint(QPainter::Antialiasing, true);
  fPainter->setPen(QPen(brush, std::max(1.0f, style.penSize)));
  fPainter->setBrush(Qt::NoBrush);
  // The outline runs through pixel centres: for 0 to 9 its path goes from 0.5 to 9.5, so a pen of
  // 1 stays within 0 to 10.
  fPainter->drawEllipse(QRectF(rect.left + 0.5, rect.top + 0.5, rect.Width(), rect.Height()));
}

void QtPainter::FillRoundRect(BRect rect, float xRadius, float yRadius, const paint_style& style)
{
  QBrush brush = Prepare(style);
  fPainter->setRenderHint(QPainter::Antialiasing, true);
  fPainter->setPen(Qt::NoPen);
  fPainter->setBrush(brush);
  fPainter->drawRoundedRect(QRectF(rect.left, rect.top, rect.Width() + 1, rect.Height() + 1),
                            xRadius, yRadius);
  fPainter->setBrush(Qt::NoBrush);
}

void QtPainter::StrokeRoundRect(BRect rect, float xRadius, float yRadius, const paint_style& style)
{
  QBrush brush = Prepare(style);
  fPainter->setRenderHint(QPainter::Antialiasing, true);
  fPainter->setPen(QPen(brush, std::max(1.0f, style.penSize)));
  fPainter->setBrush(Qt::NoBrush);
  fPainter->drawRoundedRect(QRectF(rect.left + 0.5, rect.top + 0.5, rect.Width(), rect.Height()),
                            xRadius, yRadius);
}

// Takes no style, so it sets opacity itself: an earlier blend may have left 0.5. Inverting the
// same rectangle twice restores it.
void QtPainter::InvertRect(BRect rect)
{
  fPainter->setOpacity(1.0);
  fPainter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  fPainter->fillRect(ToPixels(rect), Qt::white);
  fPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// `where` is the left end of the baseline, not the top corner. The result is the string's width as
// the font measures it, which does not come from the drawing itself.
float QtPainter::DrawString(const BFont& font, const char* text, int32 length, BPoint where,
                            const paint_style& style)
{
  Prepare(style);
  // Text is not inverted: it is drawn in the high colour over what is there.
  if (style.mode == B_OP_INVERT)
    fPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  QFont qfont = QtFontEngine::ToQFont(font);
  fPainter->setFont(qfont);
  fPainter->setPen(HighColor(style));
  QString string = QString::fromUtf8(text, length);
  if (font.Shear() != 90) {
    // The shear slants the glyphs about the baseline (90 degrees is upright).
    fPainter->save();
    // Moving the origin to the baseline first keeps the slant from shifting the text sideways by
    // an amount that grows with where.y.
    fPainter->translate(where.x, where.y);
    // Negative because y grows downwards: at a shear of 110 the factor is about -0.364, so a point
    // 10 above the baseline moves 3.64 to the right.
    fPainter->shear(-std::tan((font.Shear() - 90) * M_PI / 180), 0);
    fPainter->drawText(QPointF(0, 0), string);
    fPainter->restore();
  } else {
    fPainter->drawText(QPointF(where.x, where.y), string);
  }
  return font.StringWidth(text, length);
}
