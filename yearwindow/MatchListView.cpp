/*
 * Keeps the rows of a list as lines of one text, with the offset of each line's start in
 * fLineStarts in ascending order. AddLine and Clear change text and offsets together; LineOfOffset
 * and LineRange rely on that to turn a click into a row and a row into a byte range. Mouse and
 * keys go through SelectItem, and OpenSelection posts the chosen index to the window.
 */
#include "yearwindow/MatchListView.h"

#include <algorithm>

#include <Font.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <TextRun.h>
#include <Window.h>

MatchListView::MatchListView(BRect frame, const char* name, uint32 openMessage)
    : BTextView(frame, name, BRect(2, 2, frame.Width() - 2, frame.Height() - 2), B_FOLLOW_ALL_SIDES,
                B_WILL_DRAW | B_NAVIGABLE),
      fOpenMessage(openMessage)
{
  SetStylable(true);
  MakeEditable(false);
  SetWordWrap(false);
}

MatchListView::~MatchListView() = default;

void MatchListView::Clear()
{
  SetText("");
  fLineStarts.clear();
  fSelected = -1;
}

// The line feed goes in front of a new line, not behind it, so the text never ends in an empty
// row. Run offsets count from the inserted text: with 20 bytes present the line starts at 21, and
// a mark at 5 gets run offset 1 + 5 = 6.
void MatchListView::AddLine(const std::string& line, int32 markStart, int32 markLength)
{
  const int32 start = TextLength();
  std::string text = (start > 0 ? "\n" : "") + line;
  const int32 lineStart = start + (start > 0 ? 1 : 0);
  text_run_array runs(3);
  const BFont plain(be_plain_font);
  runs.runs[0] = {0, plain, {0, 0, 0, 0}};
  runs.runs[1] = {lineStart - start + markStart, *be_bold_font, {200, 0, 0, 0}};
  runs.runs[2] = {lineStart - start + markStart + markLength, plain, {0, 0, 0, 0}};
  // When the mark reaches the line's end, no plain text follows and the third run would start at
  // or past the end of the insertion, so it is left out.
  if (markStart + markLength >= static_cast<int32>(line.size()))
    runs.count = 2;
  Insert(start, text.data(), static_cast<int32>(text.size()), &runs);
  fLineStarts.push_back(lineStart);
}

int32 MatchListView::LineOfOffset(int32 offset) const
{
  const auto after = std::upper_bound(fLineStarts.begin(), fLineStarts.end(), offset);
  return static_cast<int32>(after - fLineStarts.begin()) - 1;
}

// index must be a valid line, as it is not checked here. The 1 taken off leaves out the line feed
// before the next line.
void MatchListView::LineRange(int32 index, int32* start, int32* end) const
{
  *start = fLineStarts[static_cast<size_t>(index)];
  *end = index + 1 < CountItems() ? fLineStarts[static_cast<size_t>(index + 1)] - 1 : TextLength();
}

void MatchListView::SelectItem(int32 index)
{
  if (index < 0 || index >= CountItems())
    return;
  fSelected = index;
  int32 start = 0;
  int32 end = 0;
  LineRange(index, &start, &end);
  Select(start, end);
  ScrollToSelection();
  if (IsFocus())
    _AccessibleEvent(B_ACCESSIBLE_PART_FOCUSED, index);
}

void MatchListView::GetAccessibleDescription(const accessible_path& path,
                                             accessible_description* description) const
{
  BTextView::GetAccessibleDescription(path, description);
  if (path.empty()) {
    description->role = B_ACCESSIBLE_LIST;
    description->state &= ~B_ACCESSIBLE_READ_ONLY;
    return;
  }
  // A path names a line by a single index; for deeper paths and unknown lines the base class's
  // answer stands.
  if (path.size() != 1 || path[0] < 0 || path[0] >= CountItems())
    return;
  int32 start = 0;
  int32 end = 0;
  LineRange(path[0], &start, &end);
  description->role = B_ACCESSIBLE_LIST_ITEM;
  description->name = std::string(Text() + start, static_cast<size_t>(end - start));
  description->state = B_ACCESSIBLE_SELECTABLE;
  if (path[0] == fSelected) {
    description->state |= B_ACCESSIBLE_SELECTED;
    if (IsFocus())
      description->state |= B_ACCESSIBLE_FOCUSED;
  }
  float height = 0;
  const BPoint top = PointAt(start, &height);
  description->frame = BRect(Bounds().left, top.y, Bounds().right, top.y + height - 1);
}

int32 MatchListView::CountAccessibleParts(const accessible_path& path) const
{
  return path.empty() ? CountItems() : 0;
}

void MatchListView::OpenSelection()
{
  if (fSelected < 0 || Window() == nullptr)
    return;
  BMessage open(fOpenMessage);
  open.AddInt32("index", fSelected);
  Window()->PostMessage(&open);
}

void MatchListView::MouseDown(BPoint where)
{
  // Focus comes first because SelectItem reports the focused line only while the view has focus.
  MakeFocus(true);
  const int32 line = LineOfOffset(OffsetAt(where));
  if (line < 0)
    return;
  SelectItem(line);
  int32 clicks = 1;
  if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
    Window()->CurrentMessage()->FindInt32("clicks", &clicks);
  if (clicks >= 2)
    OpenSelection();
}

void MatchListView::KeyDown(const char* bytes, int32 numBytes)
{
  if (numBytes != 1)
    return;
  switch (bytes[0]) {
  case B_UP_ARROW:
    SelectItem(fSelected <= 0 ? 0 : fSelected - 1);
    break;
  case B_DOWN_ARROW:
    // With nothing selected this gives 0, on the last line it stays there, and in an empty list it
    // gives -1, which SelectItem ignores.
    SelectItem(fSelected + 1 < CountItems() ? fSelected + 1 : CountItems() - 1);
    break;
  case B_HOME:
    SelectItem(0);
    break;
  case B_END:
    SelectItem(CountItems() - 1);
    break;
  case B_ENTER:
    OpenSelection();
    break;
  default:
    // Tab and the rest as a read-only text view takes them.
    BTextView::KeyDown(bytes, numBytes);
  }
}
