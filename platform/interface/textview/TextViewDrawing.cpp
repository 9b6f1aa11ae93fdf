// Drawing of BTextView: the lines that meet the update rectangle, the selection
// behind them, the caret, the place a drop would go and the input method's text.
#include "TextView.h"

#include "TextDocument.h"
#include "TextLayout.h"

#include <Window.h>

#include <algorithm>
#include <string>

namespace {

rgb_color Opaque(rgb_color color)
{
  // Colours are stored as the diary gives them (alpha 0 in its table); text is opaque.
  color.alpha = 255;
  return color;
}

} // namespace

void BTextView::Draw(BRect updateRect)
{
  DrawLines(updateRect);
  DrawInlineInput();
}

void BTextView::DrawLines(BRect updateRect)
{
  const float left = textRect_.left;
  std::vector<TextLine> lines =
      layout_->LinesBetween(updateRect.top - textRect_.top, updateRect.bottom - textRect_.top);
  const int32 selStart = document_->SelectionStart();
  const int32 selEnd = document_->SelectionEnd();
  const bool active = IsFocus() && (Window() == nullptr || Window()->IsActive());
  const rgb_color highlight = active ? make_color(178, 204, 255) : make_color(220, 220, 220);
  const float rightEdge = std::max(textRect_.right, Bounds().right);

  std::string bytes;
  const float inlineWidth = InlineInputWidth();
  auto wrapped = [this](const TextLine& line) {
    return line.end < TextLength() && ByteAt(line.end) != '\n';
  };
  SetDrawingMode(B_OP_OVER);
  for (const TextLine& line : lines) {
    float y = textRect_.top + line.top;
    bool feed = line.end < TextLength() && ByteAt(line.end) == '\n';
    int32 lineEnd = feed ? line.end + 1 : line.end;
    // A selection that starts where the next line does leaves this one alone.
    if (selStart < selEnd && selStart < lineEnd && selEnd > line.start) {
      int32 from = std::max(selStart, line.start);
      int32 to = std::min(selEnd, line.end);
      float x1 = left + layout_->XOnLine(line.start, from);
      float x2 = left + layout_->XOnLine(line.start, std::max(from, to));
      // A selection that goes on past the line fills it to the edge.
      if (selEnd > line.end && lineEnd > line.end)
        x2 = rightEdge;
      SetHighColor(highlight);
      FillRect(BRect(x1, y, std::max(x1, x2 - 1), y + line.height - 1));
    }
    // Text being composed by an input method sits at the caret and pushes the rest
    // of its line to the right.
    bool composing = inlineWidth > 0 && selStart >= line.start &&
                     (selStart < line.end || (selStart == line.end && !wrapped(line)));
    float caretX = composing ? layout_->XOnLine(line.start, selStart) : 0;
    for (const TextSegment& segment : layout_->SegmentsOf(line)) {
      const TextStyle& style = document_->Styles().At(segment.style);
      auto draw = [&](int32 from, int32 to, float x) {
        int32 length = to - from;
        if (length <= 0)
          return;
        bytes.resize(length + 1);
        GetText(from, length, bytes.data());
        SetFont(&style.font);
        SetHighColor(Opaque(style.color));
        DrawString(bytes.data(), length, BPoint(left + x, y + line.ascent));
      };
      if (!composing || segment.end <= selStart) {
        draw(segment.start, segment.end, segment.x);
      } else if (segment.start >= selStart) {
        draw(segment.start, segment.end, segment.x + inlineWidth);
      } else {
        draw(segment.start, selStart, segment.x);
        draw(selStart, segment.end, caretX + inlineWidth);
      }
    }
  }
  SetDrawingMode(B_OP_COPY);

  // While an input method composes, its own caret is drawn with the composed text. An
  // inactive window shows no caret.
  bool caret = active && editable_ && selStart == selEnd && caretVisible_ && inlineInput_.empty();
  if (caret || dropOffset_ >= 0) {
    float height = 0;
    BPoint point = PointAt(dropOffset_ >= 0 ? dropOffset_ : selStart, &height);
    SetHighColor(dropOffset_ >= 0 ? make_color(96, 96, 96) : make_color(0, 0, 0));
    StrokeLine(point, BPoint(point.x, point.y + height - 1));
  }
}

void BTextView::DrawInlineInput()
{
  if (inlineInput_.empty())
    return;
  // Drawn at the caret, underlined, until it is committed.
  TextStyle style = document_->InsertionStyle();
  float height = 0;
  BPoint point = PointAt(document_->SelectionStart(), &height);
  float width = InlineInputWidth();
  font_height metrics;
  style.font.GetHeight(&metrics);
  float lineHeight = std::max(height, metrics.ascent + metrics.descent);
  // The clause the input method is converting stands out behind the text.
  if (inlineSelectionStart_ < inlineSelectionEnd_) {
    float from = point.x + InlineInputWidth(inlineSelectionStart_);
    float to = point.x + InlineInputWidth(inlineSelectionEnd_);
    SetHighColor(make_color(178, 204, 255));
    FillRect(BRect(from, point.y, std::max(from, to - 1), point.y + lineHeight - 1));
  }
  SetDrawingMode(B_OP_OVER);
  SetFont(&style.font);
  SetHighColor(Opaque(style.color));
  DrawString(inlineInput_.data(), static_cast<int32>(inlineInput_.size()),
             BPoint(point.x, point.y + metrics.ascent));
  SetDrawingMode(B_OP_COPY);
  StrokeLine(BPoint(point.x, point.y + lineHeight - 1),
             BPoint(point.x + width, point.y + lineHeight - 1));
  // The caret sits where the input method says, inside the composed text.
  if (inlineSelectionStart_ == inlineSelectionEnd_ && IsFocus() && caretVisible_) {
    float x = point.x + InlineInputWidth(inlineSelectionStart_);
    SetHighColor(make_color(0, 0, 0));
    StrokeLine(BPoint(x, point.y), BPoint(x, point.y + lineHeight - 1));
  }
}

float BTextView::InlineInputWidth() const
{
  return InlineInputWidth(static_cast<int32>(inlineInput_.size()));
}

float BTextView::InlineInputWidth(int32 length) const
{
  length = std::clamp(length, 0, static_cast<int32>(inlineInput_.size()));
  if (length == 0)
    return 0;
  return document_->InsertionStyle().font.StringWidth(inlineInput_.data(), length);
}
