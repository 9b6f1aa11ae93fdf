#include "WordBoundary.h"

#include "TextBoundaries.h"
#include "TextBuffer.h"
#include "TextWindow.h"
#include "Utf8.h"

#include <vector>

namespace words {

namespace {

// Far enough for any word; a paragraph longer than this is looked at in parts.
constexpr int32 kReach = 4096;

struct Pieces {
  TextWindow window;
  std::vector<TextPiece> pieces;
};

Pieces PiecesAround(const TextBuffer& text, int32 offset)
{
  Pieces result{WindowAround(text, offset, kReach), {}};
  text_boundaries()->Words(result.window.bytes.data(), result.window.Length(), &result.pieces);
  return result;
}

// The window ends at a line feed (or the text's end) rather than where its reach did.
bool EndsTheParagraph(const TextBuffer& text, const TextWindow& window)
{
  return window.End() >= text.Length() || text.ByteAt(window.End()) == '\n';
}

} // namespace

void FindWord(const TextBuffer& text, int32 offset, int32* start, int32* end)
{
  const int32 length = text.Length();
  const int32 from = utf8::BoundaryAtOrBefore(text, offset);
  const Pieces found = PiecesAround(text, from);
  const std::vector<TextPiece>& pieces = found.pieces;
  const int32 relative = from - found.window.start;
  // The piece at the click, and the one that ends there.
  int32 at = -1;
  int32 before = -1;
  for (int32 i = 0; i < static_cast<int32>(pieces.size()); i++) {
    if (pieces[i].start <= relative && relative < pieces[i].end)
      at = i;
    if (pieces[i].end == relative)
      before = i;
  }
  // At the end of the text, or at a line end or a mark right after a word, the click
  // belongs to what comes before.
  if (before >= 0 &&
      (at < 0 ? from >= length || pieces[before].kind == TextPieceKind::word
              : pieces[at].start == relative && pieces[at].kind != TextPieceKind::word &&
                    pieces[before].kind == TextPieceKind::word))
    at = before;
  if (at < 0) {
    // A line feed, or the end of a text that ends with one: that character alone.
    if (from >= length) {
      *start = utf8::PreviousBoundary(text, from);
      *end = from;
    } else {
      *start = from;
      *end = utf8::NextBoundary(text, from);
    }
    return;
  }
  int32 first = at;
  int32 last = at;
  // The library may cut a run of blanks; a double click takes all of it.
  if (pieces[at].kind == TextPieceKind::blank) {
    while (first > 0 && pieces[first - 1].kind == TextPieceKind::blank)
      first--;
    while (last + 1 < static_cast<int32>(pieces.size()) &&
           pieces[last + 1].kind == TextPieceKind::blank)
      last++;
  }
  *start = found.window.start + pieces[first].start;
  *end = found.window.start + pieces[last].end;
}

int32 NextWordEnd(const TextBuffer& text, int32 offset)
{
  const int32 length = text.Length();
  int32 at = utf8::BoundaryAtOrBefore(text, offset);
  while (at < length) {
    const Pieces found = PiecesAround(text, at);
    const int32 relative = at - found.window.start;
    for (const TextPiece& piece : found.pieces) {
      if (piece.kind == TextPieceKind::word && piece.end > relative)
        return found.window.start + piece.end;
    }
    // On past the line feed, or into the rest of a long paragraph.
    at = EndsTheParagraph(text, found.window) ? found.window.End() + 1 : found.window.End();
  }
  return length;
}

int32 PreviousWordStart(const TextBuffer& text, int32 offset)
{
  int32 at = utf8::BoundaryAtOrBefore(text, offset);
  while (at > 0) {
    // The paragraph of the character before at (the one a line feed at at ends).
    const Pieces found = PiecesAround(text, at);
    const int32 relative = at - found.window.start;
    for (auto piece = found.pieces.rbegin(); piece != found.pieces.rend(); ++piece) {
      if (piece->kind == TextPieceKind::word && piece->start < relative)
        return found.window.start + piece->start;
    }
    const int32 windowStart = found.window.start;
    if (windowStart == 0)
      return 0;
    // Back over the line feed before the paragraph, or into the rest of a long one.
    at = text.ByteAt(windowStart - 1) == '\n' ? windowStart - 1 : windowStart;
  }
  return 0;
}

} // namespace words
