// A recorded sequence of drawing calls (BView::BeginPicture ... EndPicture), drawn
// again with BView::DrawPicture at any offset.
#pragma once

#include <string>
#include <vector>

#include "Font.h"
#include "GraphicsDefs.h"
#include "Rect.h"

class BPicture {
public:
  BPicture() = default;
  BPicture(const BPicture& other) = default;
  BPicture& operator=(const BPicture& other) = default;
  virtual ~BPicture() = default;

  // Kit internals: the recorded calls, in view coordinates of the recording.
  struct Op {
    enum Kind {
      kSetHighColor,
      kSetLowColor,
      kSetDrawingMode,
      kSetPenSize,
      kSetFont,
      kMovePenTo,
      kFillRect,
      kStrokeRect,
      kStrokeLine,
      kFillTriangle,
      kStrokeTriangle,
      kFillEllipse,
      kStrokeEllipse,
      kFillRoundRect,
      kStrokeRoundRect,
      kDrawString,
      kInvertRect,
    };
    explicit Op(Kind opKind) : kind(opKind) {}

    Kind kind;
    BRect rect;
    BPoint points[3];
    rgb_color color;
    pattern fill = B_SOLID_HIGH;
    drawing_mode mode = B_OP_COPY;
    float values[2] = {0, 0};
    BFont font;
    std::string text;
  };
  void _Add(const Op& op) { fOps.push_back(op); }
  const std::vector<Op>& _Ops() const { return fOps; }
  void _Clear() { fOps.clear(); }

private:
  std::vector<Op> fOps;
};
