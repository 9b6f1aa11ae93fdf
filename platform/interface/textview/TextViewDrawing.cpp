// Drawing of BTextView: the lines that meet the update rectangle, the selection
// behind them, the caret, the place a drop would go and the input method's
// composition, which is laid out with the text.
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
  FollowLaidOutHeight();
}

void BTextView::DrawLines(BRect updateRect)
{
  // Lines, offsets and bytes are those of the text as shown, with a composition in
  // place of what it will replace.
  const ShownText& shown = fLayout->Shown();
  const float left = fTextRect.left;
  std::vector<TextLine> lines =
      fLayout->LinesBetween(updateRect.top - fTextRect.top, updateRect.bottom - fTextRect.top);
  const bool composing = shown.IsComposing();
  const bool active = IsFocus() && (Window() == nullptr || Window()->IsActive());
  // What stands out behind the text: the selection, or while composing the clause
  // the input method converts (the selection is replaced meanwhile).
  int32 markStart = fDocument->SelectionStart();
  int32 markEnd = fDocument->SelectionEnd();
  rgb_color mark = active ? make_color(178, 204, 255) : make_color(220, 220, 220);
  if (composing) {
    markStart = shown.CompositionStart() + fInlineSelectionStart;
    markEnd = shown.CompositionStart() + fInlineSelectionEnd;
    mark = make_color(178, 204, 255);
  }
  const float rightEdge = std::max(fTextRect.right, Bounds().right);
  const int32 length = shown.Length();

  std::string bytes;
  SetDrawingMode(B_OP_OVER);
  for (const TextLine& line : lines) {
    float y = fTextRect.top + line.top;
    bool feed = line.end < length && shown.ByteAt(line.end) == '\n';
    int32 lineEnd = feed ? line.end + 1 : line.end;
    // A mark that starts where the next line does leaves this one alone.
    if (markStart < markEnd && markStart < lineEnd && markEnd > line.start) {
      int32 from = std::max(markStart, line.start);
      int32 to = std::min(markEnd, line.end);
      std::vector<TextStretch> stretches = fLayout->StretchesOf(line, from, std::max(from, to));
      // A mark that goes on past the line fills it to the edge.
      if (markEnd > line.end && lineEnd > line.end) {
        const float end = line.width;
        if (stretches.empty() || stretches.back().right < end)
          stretches.push_back({end, end});
        stretches.back().right = rightEdge - left;
      }
      SetHighColor(mark);
      for (const TextStretch& stretch : stretches) {
        const float x1 = left + stretch.left;
        const float x2 = left + stretch.right;
        FillRect(BRect(x1, y, std::max(x1, x2 - 1), y + line.height - 1));
      }
    }
    for (const TextSegment& segment : fLayout->SegmentsOf(line)) {
      int32 count = segment.end - segment.start;
      if (count <= 0)
        continue;
      const TextStyle& style = fDocument->Styles().At(segment.style);
      bytes.resize(count + 1);
      shown.GetText(segment.start, count, bytes.data());
      SetFont(&style.font);
      SetHighColor(Opaque(style.color));
      DrawString(bytes.data(), count, BPoint(left + segment.x, y + line.ascent));
    }
    if (composing)
      UnderlineComposition(line);
  }
  SetDrawingMode(B_OP_COPY);

  // While an input method composes, its own caret is drawn, where it says. An inactive
  // window shows no caret.
  int32 caretAt = -1;
  if (composing && fInlineSelectionStart == fInlineSelectionEnd && active && fCaretVisible)
    caretAt = CompositionCaret();
  else if (!composing && active && fEditable && markStart == markEnd && fCaretVisible)
    caretAt = shown.ToShown(markStart);
  // Not in the lines drawn: a caret in text never laid out, which finding would lay out.
  const float updateTop = updateRect.top - fTextRect.top;
  const float updateBottom = updateRect.bottom - fTextRect.top;
  int32 dropAt = fDropOffset;
  if (caretAt >= 0 && fLayout->IsEstimatedOutside(caretAt, updateTop, updateBottom))
    caretAt = -1;
  if (dropAt >= 0 && fLayout->IsEstimatedOutside(shown.ToShown(dropAt), updateTop, updateBottom))
    dropAt = -1;
  if (caretAt >= 0 || dropAt >= 0) {
    float height = 0;
    BPoint point = dropAt >= 0 ? PointAt(dropAt, &height) : ShownPointAt(caretAt, &height);
    SetHighColor(dropAt >= 0 ? make_color(96, 96, 96) : make_color(0, 0, 0));
    StrokeLine(point, BPoint(point.x, point.y + height - 1));
  }
}

void BTextView::UnderlineComposition(const TextLine& line)
{
  const ShownText& shown = fLayout->Shown();
  int32 from = std::max(shown.CompositionStart(), line.start);
  int32 to =
      std::min(shown.CompositionStart() + static_cast<int32>(shown.Composition().size()), line.end);
  if (from >= to)
    return;
  float x1 = fTextRect.left + fLayout->XOnLine(line, from);
  float x2 = fTextRect.left + fLayout->XOnLine(line, to);
  float y = fTextRect.top + line.top + line.height - 1;
  SetHighColor(Opaque(fDocument->Styles().At(shown.CompositionStyle()).color));
  StrokeLine(BPoint(x1, y), BPoint(x2, y));
}
