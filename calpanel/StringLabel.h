// A string drawn at an anchor point with its own size, colour and alignment. It
// measures its text only when the text, origin, size or alignment changed, not on
// every draw.
#pragma once

#include <string>

#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <Point.h>
#include <SupportDefs.h>

class BView;

class StringLabel {
public:
  StringLabel(const char* text, BPoint origin, float size);
  virtual ~StringLabel() = default;

  void SetText(const char* text);
  void SetOrigin(const BPoint& origin);
  void SetSize(float size);
  void SetAlignment(::alignment alignment);
  // The colour takes no new measurement.
  void SetColor(rgb_color color) { this->color = color; }
  // Measure again at the next draw.
  void Invalidate() { dirty = 1; }

  // Sets the view's font to the label's size and works out where the pen starts.
  void Recalculate(BView* view);
  // Draws the text; the view keeps the label's font size, colour and B_OP_OVER.
  void Draw(BView* view);

  const char* Text() const { return text.c_str(); }
  BPoint Origin() const { return origin; }
  BPoint PenPosition() const { return penPosition; }
  float Size() const { return size; }
  ::alignment Alignment() const { return alignment; }
  rgb_color Color() const { return color; }
  bool IsDirty() const { return dirty != 0; }
  // How many times the label has measured its text.
  int32 Measurements() const { return fMeasurements; }

private:
  void SetFontSizeOf(BView* view) const;

  rgb_color color{0, 0, 0, 0};
  ::alignment alignment = B_ALIGN_LEFT;
  std::string text;
  BPoint origin;
  BPoint penPosition;
  float size;
  int32 dirty = 1;
  int32 fMeasurements = 0;
};
