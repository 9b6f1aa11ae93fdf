// The kit's drawing calls on a QPainter over a backing image. Coordinates are the
// kit's: a pixel is covered when its index lies within the inclusive rectangle.
#pragma once

#include <QPainter>

#include "Painter.h"

class QtPainter : public Painter {
public:
  explicit QtPainter(QPainter* painter) : fPainter(painter) {}

  void SetClip(const std::vector<BRect>& rects) override;
  void FillRect(BRect rect, const paint_style& style) override;
  void StrokeLine(BPoint from, BPoint to, const paint_style& style) override;
  void FillPolygon(const std::vector<BPoint>& points, const paint_style& style) override;
  void StrokePolygon(const std::vector<BPoint>& points, bool closed,
                     const paint_style& style) override;
  void FillEllipse(BRect rect, const paint_style& style) override;
  void StrokeEllipse(BRect rect, const paint_style& style) override;
  void FillRoundRect(BRect rect, float xRadius, float yRadius, const paint_style& style) override;
  void StrokeRoundRect(BRect rect, float xRadius, float yRadius, const paint_style& style) override;
  void InvertRect(BRect rect) override;
  float DrawString(const BFont& font, const char* text, int32 length, BPoint where,
                   const paint_style& style) override;

  static QRect ToPixels(BRect rect);

private:
  // Sets the composition for the style's mode; returns the brush of its pattern.
  QBrush Prepare(const paint_style& style);
  QColor HighColor(const paint_style& style) const;
  void FillCorners(const std::vector<BPoint>& points, const QBrush& brush);

  QPainter* fPainter;
};
