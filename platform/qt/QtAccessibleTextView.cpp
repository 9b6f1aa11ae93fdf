/*
 * Lets a screen reader read, select and scroll the text of a BTextView. Qt counts in characters,
 * the view in bytes and the boundary searches in UTF-16 units, so methods that handle offsets take
 * a table from Offsets() and convert through it. Calls on the view itself are made under
 * QtAccessibleLock; when the lock is not readable they are skipped and an empty or neutral result
 * stands. The three methods that return text around an offset share UnitAt(), while adding or
 * removing a selection and moving the caret all end in setSelection().
 */
#include "QtAccessibleTextView.h"

#include <QTextBoundaryFinder>
#include <algorithm>

#include "QtAccessibleLock.h"
#include "QtAccessibleWindow.h"
#include "TextView.h"

// The empty path stands for the view itself rather than a part it draws, so the base class counts
// its child views too.
QtAccessibleTextView::QtAccessibleTextView(const QtAccessibleWindow* window, BTextView* view)
    : QtAccessibleView(window, view, {})
{
}

BTextView* QtAccessibleTextView::TextView() const
{
  // The constructor accepts nothing but a BTextView, so the downcast needs no check.
  return static_cast<BTextView*>(fView);
}

// Copies the text under the lock into a new table at each call, so a table describes the text of
// one moment. Callers keep one table for all their conversions; a second call would copy the whole
// text again. An unreadable window gives the table of an empty text.
QtTextOffsets QtAccessibleTextView::Offsets() const
{
  QtAccessibleLock lock(fWindow->KitWindow());
  if (!lock.IsReadable())
    return QtTextOffsets(std::string());
  return QtTextOffsets(std::string(TextView()->Text(), TextView()->TextLength()));
}

QString QtAccessibleTextView::text(QAccessible::Text which) const
{
  if (which == QAccessible::Value)
    return Offsets().Whole();
  return QtAccessibleView::text(which);
}

void* QtAccessibleTextView::interface_cast(QAccessible::InterfaceType type)
{
  // With several base classes the text interface has its own address inside the object, so the
  // cast must come before the pointer becomes void*.
  if (type == QAccessible::TextInterface)
    return static_cast<QAccessibleTextInterface*>(this);
  return QtAccessibleView::interface_cast(type);
}

// Reports the one selection, index 0, in characters. Both results are zeroed first, so another
// index, an unreadable window or a bare caret reads as an empty range. In "héllo" the é takes two
// bytes, so a selection of bytes 1 to 3 is reported as characters 1 to 2.
void QtAccessibleTextView::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
  *startOffset = 0;
  *endOffset = 0;
  if (selectionIndex != 0)
    return;
  const QtTextOffsets offsets = Offsets();
  int32 start = 0;
  int32 end = 0;
  QtAccessibleLock lock(fWindow->KitWindow());
  if (!lock.IsReadable())
    return;
  TextView()->GetSelection(&start, &end);
  if (start == end)
    return;
  *startOffset = offsets.CharacterAt(start);
  *endOffset = offsets.CharacterAt(end);
}

int QtAccessibleTextView::selectionCount() const
{
  int start = 0;
  int end = 0;
  selection(0, &start, &end);
  return start != end ? 1 : 0;
}

// There is one selection at most, so adding one replaces what was selected.
void QtAccessibleTextView::addSelection(int startOffset, int endOffset)
{
  setSelection(0, startOffset, endOffset);
}

void QtAccessibleTextView::removeSelection(int selectionIndex)
{
  // Selecting an empty range at the caret clears the selection. With 2 to 5 selected,
  // cursorPosition() gives 5 and the caret stays there.
  if (selectionIndex == 0)
    setCursorPosition(cursorPosition());
}

void QtAccessibleTextView::setSelection(int selectionIndex, int startOffset, int endOffset)
{
  if (selectionIndex != 0)
    return;
  // The offsets may come in either order: 7 and 3 select 3 to 7. Equal offsets give an empty
  // range, which is how setCursorPosition() places the caret.
  const QtTextOffsets offsets = Offsets();
  QtAccessibleLock lock(fWindow->KitWindow());
  if (lock.IsReadable())
    TextView()->Select(offsets.ByteAt(std::min(startOffset, endOffset)),
                       offsets.ByteAt(std::max(startOffset, endOffset)));
}

// The caret is taken to be at the end of the selection; without a selection start and end are the
// same place.
int QtAccessibleTextView::cursorPosition() const
{
  const QtTextOffsets offsets = Offsets();
  int32 start = 0;
  int32 end = 0;
  QtAccessibleLock lock(fWindow->KitWindow());
  if (lock.IsReadable())
    TextView()->GetSelection(&start, &end);
  return offsets.CharacterAt(end);
}

void QtAccessibleTextView::setCursorPosition(int position)
{
  setSelection(0, position, position);
}

QString QtAccessibleTextView::text(int startOffset, int endOffset) const
{
  return Offsets().Text(startOffset, endOffset);
}

int QtAccessibleTextView::characterCount() const
{
  return Offsets().CharacterCount();
}

void QtAccessibleTextView::UnitAt(const QtTextOffsets& offsets, int offset,
                                  QAccessible::TextBoundaryType type, int* start, int* end) const
{
  const int count = offsets.CharacterCount();
  // The count itself is a valid offset, that of a caret after the last character; there the
  // character unit is empty.
  offset = std::clamp(offset, 0, count);
  const QString& whole = offsets.Whole();
  switch (type) {
  case QAccessible::CharBoundary:
    *start = offset;
    *end = std::min(offset + 1, count);
    return;
  case QAccessible::NoBoundary:
    *start = 0;
    *end = count;
    return;
  case QAccessible::ParagraphBoundary: {
    const int at = offsets.Utf16At(offset);
    // The search starts one before the offset, so a newline belongs to the paragraph it ends. In
    // "ab\ncd" offsets 0 to 2 give [0, 3) and offset 3 gives [3, 5). At 0 the search is skipped,
    // because Qt takes a start of -1 as the last character. A failed search returns -1, which the
    // added 1 turns into 0.
    const int from =
        at > 0 ? static_cast<int>(whole.lastIndexOf(QLatin1Char('\n'), at - 1)) + 1 : 0;
    int to = static_cast<int>(whole.indexOf(QLatin1Char('\n'), at));
    to = to < 0 ? static_cast<int>(whole.size()) : to + 1;
    *start = offsets.CharacterAtUtf16(from);
    *end = offsets.CharacterAtUtf16(to);
    return;
  }
  case QAccessible::LineBoundary: {
    // A line as laid out (wrapped lines count apart): from the left edge of the
    // character's line to the start of the next.
    QtAccessibleLock lock(fWindow->KitWindow());
    if (!lock.IsReadable()) {
      *start = *end = offset;
      return;
    }
    BTextView* view = TextView();
    const int32 byte = offsets.ByteAt(offset);
    float height = 0;
    const BPoint point = view->PointAt(byte, &height);
    const BRect textRect = view->TextRect();
    // Both probes lie far outside the text rectangle, so they pass the first and last character of
    // the line, and at half the line's height, so they don't touch a neighbouring line.
    const int32 lineStart = view->OffsetAt(BPoint(textRect.left - 1e6f, point.y + height / 2));
    int32 lineEnd = view->OffsetAt(BPoint(textRect.right + 1e6f, point.y + height / 2));
    // The end of a line that wraps is the next line's start; one that ends in a
    // newline takes it.
    if (lineEnd < view->TextLength() && view->ByteAt(lineEnd) == '\n')
      lineEnd++;
    *start = offsets.CharacterAt(lineStart);
    *end = std::max(offsets.CharacterAt(lineEnd), *start);
    return;
  }
  case QAccessible::WordBoundary:
  case QAccessible::SentenceBoundary: {
    QTextBoundaryFinder finder(type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                 : QTextBoundaryFinder::Sentence,
                               whole);
    const int at = offsets.Utf16At(offset);
    finder.setPosition(at);
    // toPreviousBoundary() would leave the unit if the offset already stood on its start, hence
    // the test. In "one two" offset 5 goes back to 4 and on to 7, giving [4, 7), while offset 3 is
    // a boundary and gives the space, [3, 4).
    int from = finder.isAtBoundary() ? at : static_cast<int>(finder.toPreviousBoundary());
    // The step back may have moved the finder, so the search forward must start from the offset
    // again.
    finder.setPosition(at);
    int to = static_cast<int>(finder.toNextBoundary());
    // The finder returns -1 when there is no boundary that way, as in an empty text or at its end;
    // the text's own limits are used then.
    if (from < 0)
      from = 0;
    if (to < 0)
      to = static_cast<int>(whole.size());
    *start = offsets.CharacterAtUtf16(from);
    *end = offsets.CharacterAtUtf16(to);
    return;
  }
  }
  *start = *end = offset;
}

QString QtAccessibleTextView::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const
{
  const QtTextOffsets offsets = Offsets();
  UnitAt(offsets, offset, boundaryType, startOffset, endOffset);
  return offsets.Text(*startOffset, *endOffset);
}

QString QtAccessibleTextView::textBeforeOffset(int offset,
                                               QAccessible::TextBoundaryType boundaryType,
                                               int* startOffset, int* endOffset) const
{
  const QtTextOffsets offsets = Offsets();
  int start = 0;
  int end = 0;
  UnitAt(offsets, offset, boundaryType, &start, &end);
  // A unit that starts at 0 has none before it. Otherwise start - 1 is the last character of the
  // previous unit: for words in "one two", offset 5 has start 4, and offset 3 yields the space.
  if (start <= 0) {
    *startOffset = *endOffset = 0;
    return QString();
  }
  UnitAt(offsets, start - 1, boundaryType, startOffset, endOffset);
  return offsets.Text(*startOffset, *endOffset);
}

QString QtAccessibleTextView::textAfterOffset(int offset,
                                              QAccessible::TextBoundaryType boundaryType,
                                              int* startOffset, int* endOffset) const
{
  const QtTextOffsets offsets = Offsets();
  int start = 0;
  int end = 0;
  UnitAt(offsets, offset, boundaryType, &start, &end);
  // Units are half-open, so the next one begins exactly at end. When end reaches the character
  // count there is none, and an empty range at the end of the text is returned.
  if (end >= offsets.CharacterCount()) {
    *startOffset = *endOffset = offsets.CharacterCount();
    return QString();
  }
  UnitAt(offsets, end, boundaryType, startOffset, endOffset);
  return offsets.Text(*startOffset, *endOffset);
}

QRect QtAccessibleTextView::characterRect(int offset) const
{
  const QtTextOffsets offsets = Offsets();
  // The offset after the last character is refused, since no character stands there.
  if (offset < 0 || offset >= offsets.CharacterCount())
    return QRect();
  BRect box;
  {
    QtAccessibleLock lock(fWindow->KitWindow());
    if (!lock.IsReadable())
      return QRect();
    float height = 0;
    const BPoint left = TextView()->PointAt(offsets.ByteAt(offset), &height);
    const BPoint right = TextView()->PointAt(offsets.ByteAt(offset + 1));
    // The last character of a line: the next one starts the next line.
    const float width = right.y == left.y && right.x > left.x ? right.x - left.x : height / 2;
    // A BRect includes its right and bottom edges, so a character 8 wide at 10 spans 10 to 17.
    // ToScreen() adds the 1 back.
    box = BRect(left.x, left.y, left.x + width - 1, left.y + height - 1);
  }
  return ToScreen(box);
}

int QtAccessibleTextView::offsetAtPoint(const QPoint& point) const
{
  const QtTextOffsets offsets = Offsets();
  const QRect bounds = ToScreen(Describe().frame);
  QtAccessibleLock lock(fWindow->KitWindow());
  if (!lock.IsReadable() || !bounds.contains(point))
    return -1;
  const BRect viewBounds = TextView()->Bounds();
  // Turns the screen point into the view's own coordinates, which move with scrolling. With the
  // frame's top at 50 on the screen and the bounds scrolled to 200, a point at 60 becomes 210.
  const BPoint where(viewBounds.left + (point.x() - bounds.left()),
                     viewBounds.top + (point.y() - bounds.top()));
  return offsets.CharacterAt(TextView()->OffsetAt(where));
}

void QtAccessibleTextView::scrollToSubstring(int startIndex, int)
{
  const QtTextOffsets offsets = Offsets();
  QtAccessibleLock lock(fWindow->KitWindow());
  if (lock.IsReadable())
    TextView()->ScrollToOffset(offsets.ByteAt(startIndex));
}

QString QtAccessibleTextView::attributes(int offset, int* startOffset, int* endOffset) const
{
  const QtTextOffsets offsets = Offsets();
  *startOffset = *endOffset = std::clamp(offset, 0, offsets.CharacterCount());
  QtAccessibleLock lock(fWindow->KitWindow());
  if (!lock.IsReadable() || offsets.CharacterCount() == 0)
    return QString();
  // The run that holds the character: from its start to the next run's.
  const int32 length = TextView()->TextLength();
  // A caret after the last character has no style of its own, so it gets that of the last
  // character.
  const int32 byte = offsets.ByteAt(std::min(offset, offsets.CharacterCount() - 1));
  std::unique_ptr<text_run_array> runs(TextView()->RunArray(0, length));
  int32 runStart = 0;
  int32 runEnd = length;
  BFont font;
  rgb_color color{};
  TextView()->GetFontAndColor(byte, &font, &color);
  if (runs != nullptr) {
    // The last run that starts at or before the byte holds it, and the first one after it ends the
    // range, which relies on runs in ascending order. With runs at 0, 5 and 9, byte 6 gives 5 to
    // 9. Without a run array the range is the whole text.
    for (int32 i = 0; i < runs->Count(); i++) {
      if (runs->runs[i].offset <= byte)
        runStart = runs->runs[i].offset;
      else {
        runEnd = runs->runs[i].offset;
        break;
      }
    }
  }
  *startOffset = offsets.CharacterAt(runStart);
  *endOffset = offsets.CharacterAt(runEnd);
  const bool bold = (font.Face() & B_BOLD_FACE) != 0;
  const bool italic = (font.Face() & B_ITALIC_FACE) != 0;
  return QStringLiteral("font-family:\"%1\";font-size:%2pt;font-weight:%3;font-style:%4;"
                        "color:rgb(%5,%6,%7);")
      .arg(QString::fromUtf8(font.FamilyName()))
      .arg(font.Size())
      .arg(bold ? 700 : 400)
      .arg(italic ? QStringLiteral("italic") : QStringLiteral("normal"))
      .arg(color.red)
      .arg(color.green)
      .arg(color.blue);
}
