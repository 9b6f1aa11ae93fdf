// A text view for a screen reader: its text, caret, selections, the text around an
// offset by character, word, line and paragraph, where each character stands and the
// style of the run there. Offsets count characters; the view counts bytes.
#pragma once

#include "QtAccessibleView.h"
#include "QtTextOffsets.h"

class BTextView;

class QtAccessibleTextView : public QtAccessibleView, public QAccessibleTextInterface {
public:
  QtAccessibleTextView(const QtAccessibleWindow* window, BTextView* view);

  QString text(QAccessible::Text which) const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                           int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                          int* endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  // The view's text as it stands, for offsets in characters.
  QtTextOffsets Offsets() const;

private:
  BTextView* TextView() const;
  // The unit of the boundary type around a character offset, [start, end).
  void UnitAt(const QtTextOffsets& offsets, int offset, QAccessible::TextBoundaryType type,
              int* start, int* end) const;
};
