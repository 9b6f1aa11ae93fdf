/*
 * Shows the matches as lines of one text, with fLineStarts holding the offset where each line
 * begins. AddLine extends the text and the offsets together and Clear empties both, so an index
 * into fLineStarts is the line's number. Clicks and keys are turned into such an index for
 * SelectItem, and OpenSelection posts it.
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

void MatchListView::AddLine(const std::string& line, int32 markStart, int32 markLength)
{
  const int32 start = TextLength();
  std::string text = (start > 0 ? "\n" : "") + line;
  const int32 lineStart = start + (start > 0 ? 1 : 0);
  text_run_array runs(3);
  const BFont plain(be_plain_font);
  runs.runs[0] = {0, plain, {0, 0, 0, 0}};
  // Run offsets count from the start of the inserted text, newline included: for a second line
  // marked at 5 for 3 bytes, the runs begin at 0, 6 and 9.
  runs.runs[1] = {lineStart - start + markStart, *be_bold_font, {200, 0, 0, 0}};
  runs.runs[2] = {lineStart - start + markStart + markLength, plain, {0, 0, 0, 0}};
  // A mark that reaches the line's end leaves no text for the third run.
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

void MatchListView::SelectItem(int32 index)
{
  if (index < 0 || index >= CountItems())
    return;
  fSelected = index;
  const int32 start = fLineStarts[static_cast<size_t>(index)];
  const int32 end =
      index + 1 < CountItems() ? fLineStarts[static_cast<size_t>(index + 1)] - 1 : TextLength();
  Select(start, end);
  ScrollToSelection();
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
    // With nothing selected, -1 + 1 picks the first line. On an empty list this asks for -1, which
    // SelectItem ignores.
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
