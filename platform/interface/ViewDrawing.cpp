// BView's drawing state and drawing calls (the hierarchy and events are in View.cpp).
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "Painter.h"
#include "View.h"
#include "Window.h"

// Compares before storing, because a change costs a repaint: setting the same colour twice queues
// nothing the second time. The colour shows up once _DrawTree next fills the view's background.
void BView::SetViewColor(rgb_color color)
{
  if (fViewColor == color)
    return;
  fViewColor = color;
  Invalidate();
}

void BView::SetHighColor(rgb_color color)
{
  // While a picture is being recorded the colour goes into it as an op and fHighColor keeps its
  // value. The change takes effect when DrawPicture replays the op. The other state setters below
  // follow the same pattern.
  if (fRecording != nullptr) {
    BPicture::Op op{BPicture::Op::kSetHighColor};
    op.color = color;
    Record(op);
    return;
  }
  fHighColor = color;
}

void BView::SetLowColor(rgb_color color)
{
  if (fRecording != nullptr) {
    BPicture::Op op{BPicture::Op::kSetLowColor};
    op.color = color;
    Record(op);
    return;
  }
  fLowColor = color;
}

void BView::SetDrawingMode(drawing_mode mode)
{
  if (fRecording != nullptr) {
    BPicture::Op op{BPicture::Op::kSetDrawingMode};
    op.mode = mode;
    Record(op);
    return;
  }
  fDrawingMode = mode;
}

void BView::SetPenSize(float size)
{
  if (fRecording != nullptr) {
    BPicture::Op op{BPicture::Op::kSetPenSize};
    // The size is recorded as given; replay calls SetPenSize again, so the lower limit is applied
    // then.
    op.values[0] = size;
    Record(op);
    return;
  }
  // A size that is not above 0 is stored as 0: -3 gives 0, while 2.5 stays 2.5.
  fPenSize = size > 0 ? size : 0;
}

// Builds the result in a copy of the current font, taking from the given font just the attributes
// named in mask, then either records the merged font or makes it the view's font. With B_FONT_SIZE
// alone, a 12 point bold font given a 20 point plain one becomes 20 point bold. A null font
// changes nothing.
void BView::SetFont(const BFont* font, uint32 mask)
{
  if (font == nullptr)
    return;
  BFont updated = fFont;
  // The full mask copies the whole object, so nothing depends on the list of single attributes
  // below being complete.
  if (mask == B_FONT_ALL) {
    updated = *font;
  } else {
    if (mask & B_FONT_FAMILY_AND_STYLE) {
      font_family family;
      font_style style;
      font->GetFamilyAndStyle(&family, &style);
      updated.SetFamilyAndStyle(family, style);
    }
    if (mask & B_FONT_SIZE)
      updated.SetSize(font->Size());
    if (mask & B_FONT_SHEAR)
      updated.SetShear(font->Shear());
    if (mask & B_FONT_ROTATION)
      updated.SetRotation(font->Rotation());
    if (mask & B_FONT_FACE)
      updated.SetFace(font->Face());
    if (mask & B_FONT_FLAGS)
      updated.SetFlags(font->Flags());
    if (mask & B_FONT_SPACING)
      updated.SetSpacing(font->Spacing());
  }
  if (fRecording != nullptr) {
    BPicture::Op op{BPicture::Op::kSetFont};
    // The op carries the merged font rather than the mask, so replay does not depend on the font
    // the view has at that time.
    op.font = updated;
    Record(op);
    return;
  }
  fFont = updated;
}

void BView::GetFont(BFont* font) const
{
  if (font != nullptr)
    *font = fFont;
}

void BView::SetFontSize(float size)
{
  // Goes through SetFont with the size bit alone, so recording is handled there and the other
  // attributes stay as they are.
  BFont font = fFont;
  font.SetSize(size);
  SetFont(&font, B_FONT_SIZE);
}

float BView::StringWidth(const char* string) const
{
  return fFont.StringWidth(string);
}

float BView::StringWidth(const char* string, int32 length) const
{
  return fFont.StringWidth(string, length);
}

void BView::GetFontHeight(font_height* height) const
{
  fFont.GetHeight(height);
}

void BView::MovePenTo(BPoint where)
{
  if (fRecording != nullptr) {
    BPicture::Op op{BPicture::Op::kMovePenTo};
    op.points[0] = where;
    Record(op);
    return;
  }
  fPenLocation = where;
}

void BView::MovePenBy(float dx, float dy)
{
  MovePenTo(BPoint(fPenLocation.x + dx, fPenLocation.y + dy));
}

bool BView::CanDraw() const
{
  // The window is tested first because the host is reached through it. A view that is detached,
  // hidden or in a window without a host cannot draw.
  return fWindow != nullptr && fWindow->_Host() != nullptr && !IsHidden();
}

void BView::Record(const BPicture::Op& op)
{
  // Callers must have checked that fRecording is not null.
  fRecording->_Add(op);
}

// Gets the host's painter ready, with its clip and the view's drawing state in style, or returns
// null when no part of the view can be painted. A caller that gets a painter must call
// FinishPainting afterwards, or the result is not queued for the screen.
Painter* BView::PreparePainter(paint_style* style, pattern fill)
{
  if (!CanDraw())
    return nullptr;
  std::vector<BRect> clip = _VisibleRegion();
  BRect update = fWindow->_UpdateClip();
  // A valid update rectangle means the window is in the middle of a redraw, so drawing is held to
  // the part being redrawn. A visible piece spanning x 0 to 100 with an update spanning 50 to 200
  // keeps 50 to 100. Pieces that miss the update drop out.
  if (update.IsValid()) {
    std::vector<BRect> inside;
    for (const BRect& piece : clip) {
      BRect cut = piece & update;
      if (cut.IsValid())
        inside.push_back(cut);
    }
    clip.swap(inside);
  }
  // Checked before BeginPainting, so a fully covered view costs no painting and no flush.
  if (clip.empty())
    return nullptr;
  Painter* painter = fWindow->_Host()->BeginPainting();
  painter->SetClip(clip);
  style->high = fHighColor;
  style->low = fLowColor;
  style->fill = fill;
  style->mode = fDrawingMode;
  style->penSize = fPenSize;
  return painter;
}

void BView::FinishPainting(BRect viewRect)
{
  // Takes view coordinates and converts them itself. Cutting to the view's frame keeps margins,
  // such as those for pen width or text, from enlarging the flushed area beyond the view.
  fWindow->_Flushed(ToWindow(viewRect) & _FrameInWindow());
}

void BView::DrawString(const char* string, escapement_delta* delta)
{
  // The null test comes before strlen, which must not be given null. Length 0 then makes the full
  // overload return without drawing.
  DrawString(string, string != nullptr ? static_cast<int32>(std::strlen(string)) : 0, fPenLocation,
             delta);
}

void BView::DrawString(const char* string, int32 length, escapement_delta* delta)
{
  DrawString(string, length, fPenLocation, delta);
}

void BView::DrawString(const char* string, BPoint where, escapement_delta* delta)
{
  DrawString(string, string != nullptr ? static_cast<int32>(std::strlen(string)) : 0, where, delta);
}

// The other overloads end here. Records the text, or draws it and moves the pen to the end of the
// baseline. Null text or a length of 0 or less leaves the pen where it is.
void BView::DrawString(const char* string, int32 length, BPoint where, escapement_delta*)
{
  if (string == nullptr || length <= 0)
    return;
  // Stops at a terminator inside the given length, so "abc" with length 10 is drawn as 3 bytes,
  // and text without a terminator is not read past length.
  length = static_cast<int32>(strnlen(string, static_cast<size_t>(length)));
  if (fRecording != nullptr) {
    BPicture::Op op{BPicture::Op::kDrawString};
    op.points[0] = where;
    op.text.assign(string, static_cast<size_t>(length));
    Record(op);
    return;
  }
  float advance = 0;
  paint_style style;
  if (Painter* painter = PreparePainter(&style, B_SOLID_HIGH)) {
    advance = painter->DrawString(fFont, string, length, ToWindow(where), style);
    // The touched area runs from the ascent above the baseline to the descent below it, plus 2 on
    // each side. Text at (10, 20) with advance 30, ascent 9 and descent 3 gives left 8, top 9,
    // right 42 and bottom 25.
    font_height height;
    fFont.GetHeight(&height);
    FinishPainting(BRect(where.x - 2, where.y - height.ascent - 2, where.x + advance + 2,
                         where.y + height.descent + 2));
  } else {
    // Nothing was painted, but the width is still measured so that the pen moves as if the text
    // were visible and a following DrawString starts in the right place.
    advance = fFont.StringWidth(string, length);
  }
  fPenLocation = BPoint(where.x + advance, where.y);
}

namespace {

BPicture::Op shape_op(BPicture::Op::Kind kind, BRect rect, pattern fill)
{
  BPicture::Op op{kind};
  op.rect = rect;
  op.fill = fill;
  return op;
}

BPicture::Op points_op(BPicture::Op::Kind kind, std::initializer_list<BPoint> points, pattern fill)
{
  BPicture::Op op{kind};
  // Lines pass two points and triangles three; the list must not be longer than op.points can
  // hold.
  std::copy(points.begin(), points.end(), op.points);
  op.fill = fill;
  return op;
}

BPicture::Op round_rect_op(BPicture::Op::Kind kind, BRect rect, float xRadius, float yRadius,
                           pattern fill)
{
  // The radii go into values[0] for x and values[1] for y, the order in which DrawPicture reads
  // them back.
  BPicture::Op op = shape_op(kind, rect, fill);
  op.values[0] = xRadius;
  op.values[1] = yRadius;
  return op;
}

BRect bounds_of(BPoint p1, BPoint p2, BPoint p3)
{
  // The smallest rectangle around the points: (10, 5), (2, 8) and (6, 1) give left 2, top 1, right
  // 10, bottom 8. A line passes its end point twice.
  return BRect(std::min({p1.x, p2.x, p3.x}), std::min({p1.y, p2.y, p3.y}),
               std::max({p1.x, p2.x, p3.x}), std::max({p1.y, p2.y, p3.y}));
}

} // namespace

// A shape goes into the picture being recorded, or is painted at once; paint draws with
// the prepared painter and returns the part of the view it touched.
template <typename Paint> void BView::RecordOrPaint(const BPicture::Op& op, Paint paint)
{
  // Recording returns before PreparePainter, so a view can record a picture while it is detached
  // or hidden.
  if (fRecording != nullptr) {
    Record(op);
    return;
  }
  paint_style style;
  if (Painter* painter = PreparePainter(&style, op.fill))
    FinishPainting(paint(*painter, style));
}

void BView::FillRect(BRect rect, pattern fill)
{
  RecordOrPaint(shape_op(BPicture::Op::kFillRect, rect, fill),
                [&](Painter& painter, const paint_style& style) {
                  // The painter works in window coordinates, but the lambda returns the rectangle
                  // in view coordinates because FinishPainting converts it.
                  painter.FillRect(ToWindow(rect), style);
                  return rect;
                });
}

void BView::StrokeRect(BRect rect, pattern fill)
{
  RecordOrPaint(shape_op(BPicture::Op::kStrokeRect, rect, fill),
                [&](Painter& painter, const paint_style& style) {
                  BRect r = ToWindow(rect);
                  painter.StrokeLine(r.LeftTop(), r.RightTop(), style);
                  painter.StrokeLine(r.RightTop(), r.RightBottom(), style);
                  painter.StrokeLine(r.RightBottom(), r.LeftBottom(), style);
                  painter.StrokeLine(r.LeftBottom(), r.LeftTop(), style);
                  return rect;
                });
}

void BView::StrokeLine(BPoint to, pattern fill)
{
  StrokeLine(fPenLocation, to, fill);
}

void BView::StrokeLine(BPoint from, BPoint to, pattern fill)
{
  RecordOrPaint(points_op(BPicture::Op::kStrokeLine, {from, to}, fill),
                [&](Painter& painter, const paint_style& style) {
                  painter.StrokeLine(ToWindow(from), ToWindow(to), style);
                  // A negative inset grows the box, to cover the pen's width. With pen size 2, a
                  // line from (10, 10) to (50, 10) touches (8, 8) to (52, 12).
                  return bounds_of(from, to, to).InsetByCopy(-fPenSize, -fPenSize);
                });
  // The pen ends at the line's end whether the line was painted, clipped away or recorded, so
  // chained calls to StrokeLine(to) join up.
  fPenLocation = to;
}

void BView::FillTriangle(BPoint p1, BPoint p2, BPoint p3, pattern fill)
{
  RecordOrPaint(points_op(BPicture::Op::kFillTriangle, {p1, p2, p3}, fill),
                [&](Painter& painter, const paint_style& style) {
                  painter.FillPolygon({ToWindow(p1), ToWindow(p2), ToWindow(p3)}, style);
                  return bounds_of(p1, p2, p3);
                });
}

void BView::StrokeTriangle(BPoint p1, BPoint p2, BPoint p3, pattern fill)
{
  RecordOrPaint(points_op(BPicture::Op::kStrokeTriangle, {p1, p2, p3}, fill),
                [&](Painter& painter, const paint_style& style) {
                  painter.StrokePolygon({ToWindow(p1), ToWindow(p2), ToWindow(p3)}, true, style);
                  return bounds_of(p1, p2, p3).InsetByCopy(-fPenSize, -fPenSize);
                });
}

void BView::FillEllipse(BRect rect, pattern fill)
{
  RecordOrPaint(shape_op(BPicture::Op::kFillEllipse, rect, fill),
                [&](Painter& painter, const paint_style& style) {
                  painter.FillEllipse(ToWindow(rect), style);
                  return rect;
                });
}

void BView::StrokeEllipse(BRect rect, pattern fill)
{
  RecordOrPaint(shape_op(BPicture::Op::kStrokeEllipse, rect, fill),
                [&](Painter& painter, const paint_style& style) {
                  painter.StrokeEllipse(ToWindow(rect), style);
                  // The outline can reach outside rect by part of the pen's width, so the touched
                  // area grows by the full pen size.
                  return rect.InsetByCopy(-fPenSize, -fPenSize);
                });
}

void BView::FillRoundRect(BRect rect, float xRadius, float yRadius, pattern fill)
{
  RecordOrPaint(round_rect_op(BPicture::Op::kFillRoundRect, rect, xRadius, yRadius, fill),
                [&](Painter& painter, const paint_style& style) {
                  painter.FillRoundRect(ToWindow(rect), xRadius, yRadius, style);
                  return rect;
                });
}

void BView::StrokeRoundRect(BRect rect, float xRadius, float yRadius, pattern fill)
{
  RecordOrPaint(round_rect_op(BPicture::Op::kStrokeRoundRect, rect, xRadius, yRadius, fill),
                [&](Painter& painter, const paint_style& style) {
                  painter.StrokeRoundRect(ToWindow(rect), xRadius, yRadius, style);
                  return rect.InsetByCopy(-fPenSize, -fPenSize);
                });
}

void BView::InvertRect(BRect rect)
{
  // The op needs some fill, but the paint step ignores the style: inverting depends on the pixels
  // already there.
  RecordOrPaint(shape_op(BPicture::Op::kInvertRect, rect, B_SOLID_HIGH),
                [&](Painter& painter, const paint_style&) {
                  painter.InvertRect(ToWindow(rect));
                  return rect;
                });
}

void BView::BeginPicture(BPicture* picture)
{
  if (picture == nullptr)
    return;
  // Whatever the picture held before is lost. The view keeps a plain pointer, so the picture must
  // stay alive until EndPicture.
  picture->_Clear();
  fRecording = picture;
}

BPicture* BView::EndPicture()
{
  // Returns null when nothing was being recorded. From here on, drawing calls paint again.
  BPicture* picture = fRecording;
  fRecording = nullptr;
  return picture;
}

void BView::DrawPicture(const BPicture* picture)
{
  DrawPicture(picture, fPenLocation);
}

void BView::DrawPicture(const BPicture* picture, BPoint where)
{
  // A picture cannot be drawn into itself: replay would append ops to the list it is walking.
  if (picture == nullptr || picture == fRecording)
    return;
  // A picture's own state changes stay inside it.
  DrawingState saved{fHighColor, fLowColor, fDrawingMode, fPenSize, fPenLocation, fFont};
  // The offset is added to each recorded position, so with where at (100, 50) a point at (3, 4)
  // lands on (103, 54). Sizes and radii are not changed.
  auto at = [where](BPoint point) { return point + where; };
  auto shifted = [where](BRect rect) { return rect.OffsetByCopy(where.x, where.y); };
  // Replay uses the ordinary drawing calls, so ops are painted now, or copied into another picture
  // if one is being recorded.
  for (const BPicture::Op& op : picture->_Ops()) {
    switch (op.kind) {
    case BPicture::Op::kSetHighColor:
      SetHighColor(op.color);
      break;
    case BPicture::Op::kSetLowColor:
      SetLowColor(op.color);
      break;
    case BPicture::Op::kSetDrawingMode:
      SetDrawingMode(op.mode);
      break;
    case BPicture::Op::kSetPenSize:
      SetPenSize(op.values[0]);
      break;
    case BPicture::Op::kSetFont:
      SetFont(&op.font);
      break;
    case BPicture::Op::kMovePenTo:
      MovePenTo(at(op.points[0]));
      break;
    case BPicture::Op::kFillRect:
      FillRect(shifted(op.rect), op.fill);
      break;
    case BPicture::Op::kStrokeRect:
      StrokeRect(shifted(op.rect), op.fill);
      break;
    case BPicture::Op::kStrokeLine:
      StrokeLine(at(op.points[0]), at(op.points[1]), op.fill);
      break;
    case BPicture::Op::kFillTriangle:
      FillTriangle(at(op.points[0]), at(op.points[1]), at(op.points[2]), op.fill);
      break;
    case BPicture::Op::kStrokeTriangle:
      StrokeTriangle(at(op.points[0]), at(op.points[1]), at(op.points[2]), op.fill);
      break;
    case BPicture::Op::kFillEllipse:
      FillEllipse(shifted(op.rect), op.fill);
      break;
    case BPicture::Op::kStrokeEllipse:
      StrokeEllipse(shifted(op.rect), op.fill);
      break;
    case BPicture::Op::kFillRoundRect:
      FillRoundRect(shifted(op.rect), op.values[0], op.values[1], op.fill);
      break;
    case BPicture::Op::kStrokeRoundRect:
      StrokeRoundRect(shifted(op.rect), op.values[0], op.values[1], op.fill);
      break;
    case BPicture::Op::kDrawString:
      DrawString(op.text.c_str(), static_cast<int32>(op.text.size()), at(op.points[0]));
      break;
    case BPicture::Op::kInvertRect:
      InvertRect(shifted(op.rect));
      break;
    }
  }
  fHighColor = saved.high;
  fLowColor = saved.low;
  fDrawingMode = saved.mode;
  fPenSize = saved.penSize;
  fPenLocation = saved.pen;
  fFont = saved.font;
}

// Redraws this view and then its children, back to front, within windowRect, which is in window
// coordinates. UpdateIfNeeded starts it at the top view.
void BView::_DrawTree(BRect windowRect, Painter* painter)
{
  // Returning here also skips the children, so a hidden parent hides its whole subtree without
  // each child having to look upwards.
  if (fHidden)
    return;
  BRect area = _FrameInWindow() & windowRect;
  if (!area.IsValid())
    return;
  if (fFlags & B_WILL_DRAW) {
    std::vector<BRect> region;
    for (const BRect& piece : _VisibleRegion()) {
      BRect cut = piece & windowRect;
      if (cut.IsValid())
        region.push_back(cut);
    }
    if (!region.empty()) {
      // A transparent view gets no background fill, so what its parent painted shows through.
      if (fViewColor != B_TRANSPARENT_COLOR) {
        // The fill covers all of area, so the clip is what keeps it off parts that are not
        // visible. Draw needs no clip from here, since PreparePainter sets one for each drawing
        // call.
        painter->SetClip(region);
        paint_style style;
        style.high = fViewColor;
        painter->FillRect(area, style);
      }
      // Draw expects the view's own coordinates: an area starting at (120, 80) in a view whose
      // origin is (100, 50) is passed as starting at (20, 30).
      BPoint origin = _OriginInWindow();
      Draw(area.OffsetByCopy(-origin.x, -origin.y));
    }
  }
  // Uses an index and reads the size on each pass, because a change to fChildren while a child
  // draws would invalidate iterators.
  for (size_t i = 0; i < fChildren.size(); i++)
    fChildren[i]->_DrawTree(windowRect, painter);
  // Runs once the children are painted, so what is drawn here lies on top of them.
  if (fFlags & B_WILL_DRAW) {
    BPoint origin = _OriginInWindow();
    DrawAfterChildren(area.OffsetByCopy(-origin.x, -origin.y));
  }
}
