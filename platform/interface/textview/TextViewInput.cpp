// Keys, the mouse, input methods and drops of BTextView.
#include "TextView.h"

#include "Clusters.h"
#include "TextDocument.h"
#include "TextLayout.h"
#include "Utf8.h"
#include "WordBoundary.h"

#include <AppDefs.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <OS.h>
#include <Window.h>

#include <algorithm>
#include <cmath>
#include <string>

bool BTextView::CurrentMessageInt32(const char* name, int32* value) const
{
  BMessage* message = Window() != nullptr ? Window()->CurrentMessage() : nullptr;
  return message != nullptr && message->FindInt32(name, value) == B_OK;
}

void BTextView::KeyDown(const char* bytes, int32 numBytes)
{
  if (bytes == nullptr || numBytes <= 0)
    return;
  int32 held = 0;
  uint32 mods = CurrentMessageInt32("modifiers", &held) ? static_cast<uint32>(held) : modifiers();
  // While an input method composes, its keys belong to it.
  if (!fInlineInput.empty())
    return;
  const uint8 key = static_cast<uint8>(bytes[0]);
  switch (key) {
  case B_LEFT_ARROW:
  case B_RIGHT_ARROW:
  case B_UP_ARROW:
  case B_DOWN_ARROW:
  case B_HOME:
  case B_END:
  case B_PAGE_UP:
  case B_PAGE_DOWN:
    if (fSelectable)
      HandleArrow(key, mods);
    break;
  case B_BACKSPACE:
    if (fEditable)
      HandleBackspace(mods);
    break;
  case B_DELETE:
    if (fEditable)
      HandleDelete(mods);
    break;
  case B_RETURN:
    if (fEditable)
      HandleReturn();
    break;
  case B_TAB:
    if (fEditable && !fTabChangesFocus)
      TypeBytes("\t", 1);
    else
      BView::KeyDown(bytes, numBytes);
    break;
  case B_FUNCTION_KEY:
    if (IsContextMenuKey(mods))
      OpenContextMenuAtCaret();
    else
      BView::KeyDown(bytes, numBytes);
    break;
  case B_ESCAPE:
  case B_INSERT:
    BView::KeyDown(bytes, numBytes);
    break;
  default:
    if (mods & B_COMMAND_KEY) {
      // Shortcuts the window did not take: the standard editing ones.
      switch (key | 0x20) {
      case 'a':
        SelectAll();
        PublishSelection();
        return;
      case 'c':
        Copy(SystemClipboard());
        return;
      case 'x':
        if (fEditable)
          Cut(SystemClipboard());
        return;
      case 'v':
        if (fEditable)
          Paste(SystemClipboard());
        return;
      }
      BView::KeyDown(bytes, numBytes);
      return;
    }
    // An Alt chord is a command, never a letter of the text.
    if (key < 0x20 || key == 0x7f || (mods & B_OPTION_KEY) != 0) {
      BView::KeyDown(bytes, numBytes);
      return;
    }
    if (fEditable)
      TypeBytes(bytes, numBytes);
  }
}

void BTextView::TypeBytes(const char* bytes, int32 length)
{
  fDocument->ReplaceSelection(bytes, length, nullptr);
  ScrollToSelection();
  ShowCaret(true);
}

void BTextView::MoveCaret(int32 to, bool extend)
{
  if (extend) {
    // The end away from the anchor moves.
    int32 start = fDocument->SelectionStart();
    int32 end = fDocument->SelectionEnd();
    int32 anchor = fAnchor;
    if (anchor != start && anchor != end)
      anchor = start;
    float goal = fGoalX;
    Select(std::min(anchor, to), std::max(anchor, to));
    fAnchor = anchor;
    fGoalX = goal;
  } else {
    float goal = fGoalX;
    Select(to, to);
    fAnchor = to;
    fGoalX = goal;
  }
  ScrollToOffset(to);
}

int32 BTextView::VerticalMove(int32 from, float dy)
{
  // The lines between here and there, exact: they decide where the move ends.
  fLayout->LayOutAround(from, std::max(-dy, 0.0f), std::max(dy, 0.0f));
  TextLine line = fLayout->LineAt(from);
  if (fGoalX < 0)
    fGoalX = fLayout->XOf(from);
  float y = dy < 0 ? line.top + dy : line.top + line.height + dy - 1;
  if (y < 0)
    return 0;
  if (y >= fLayout->Height())
    return TextLength();
  return fLayout->OffsetAt(fGoalX, y);
}

void BTextView::HandleArrow(uint32 key, uint32 mods)
{
  bool extend = (mods & B_SHIFT_KEY) != 0;
  bool byWord = (mods & B_COMMAND_KEY) != 0;
  int32 start = fDocument->SelectionStart();
  int32 end = fDocument->SelectionEnd();
  // The end that moves: the one away from the anchor when extending.
  int32 moving = extend ? (fAnchor == start ? end : start) : start;
  if (extend && fAnchor != start && fAnchor != end)
    fAnchor = start, moving = end;
  const TextBuffer& text = fDocument->Buffer();
  float goal = fGoalX;
  int32 to = moving;
  switch (key) {
  case B_LEFT_ARROW:
    // Without Shift a selection collapses to its start; by word it goes on from there.
    if (byWord)
      to = words::PreviousWordStart(text, extend ? moving : start);
    else if (!extend && start != end)
      to = start;
    else
      to = clusters::Previous(text, moving);
    goal = -1;
    break;
  case B_RIGHT_ARROW:
    if (byWord)
      to = words::NextWordEnd(text, extend ? moving : end);
    else if (!extend && start != end)
      to = end;
    else
      to = clusters::Next(text, extend ? moving : end);
    goal = -1;
    break;
  case B_UP_ARROW:
  case B_DOWN_ARROW: {
    int32 from = extend ? moving : (key == B_UP_ARROW ? start : end);
    fGoalX = goal;
    to = VerticalMove(from, key == B_UP_ARROW ? -1 : 1);
    goal = fGoalX;
    break;
  }
  case B_PAGE_UP:
  case B_PAGE_DOWN: {
    float page = std::max(Bounds().Height() - 20, 10.0f);
    fGoalX = goal;
    to = VerticalMove(moving, key == B_PAGE_UP ? -page : page);
    goal = fGoalX;
    // The view moves a page along with the caret, but not past either end.
    float top = std::clamp(Bounds().top + (key == B_PAGE_UP ? -page : page), 0.0f,
                           std::max(ScrollLimit(), Bounds().top));
    if (Window() != nullptr && top != Bounds().top)
      ScrollTo(BPoint(Bounds().left, top));
    break;
  }
  case B_HOME:
    to = byWord ? 0 : fLayout->LineAt(moving).start;
    goal = -1;
    break;
  case B_END: {
    if (byWord) {
      to = TextLength();
    } else {
      TextLine line = fLayout->LineAt(moving);
      to = line.end;
      // A wrapped line ends before the blank where it broke.
      if (to < TextLength() && ByteAt(to) != '\n' && to > line.start)
        to = utf8::PreviousBoundary(text, to);
    }
    goal = -1;
    break;
  }
  }
  fGoalX = goal;
  if (!extend)
    fAnchor = to;
  MoveCaret(to, extend);
  fGoalX = goal;
  if (extend)
    PublishSelection();
}

void BTextView::HandleBackspace(uint32 mods)
{
  int32 start = fDocument->SelectionStart();
  int32 end = fDocument->SelectionEnd();
  if (start == end) {
    if (start == 0)
      return;
    start = (mods & B_COMMAND_KEY) ? words::PreviousWordStart(fDocument->Buffer(), start)
                                   : clusters::Previous(fDocument->Buffer(), start);
  }
  Delete(start, end);
  Select(start, start);
  fAnchor = start;
  ScrollToSelection();
}

void BTextView::HandleDelete(uint32 mods)
{
  int32 start = fDocument->SelectionStart();
  int32 end = fDocument->SelectionEnd();
  if (start == end) {
    if (end >= TextLength())
      return;
    end = (mods & B_COMMAND_KEY) ? words::NextWordEnd(fDocument->Buffer(), end)
                                 : clusters::Next(fDocument->Buffer(), end);
  }
  Delete(start, end);
  Select(start, start);
  fAnchor = start;
  ScrollToSelection();
}

void BTextView::HandleReturn()
{
  std::string line = "\n";
  if (fAutoindent) {
    // The blanks that open the caret's paragraph, up to the caret.
    int32 caret = fDocument->SelectionStart();
    int32 start = caret;
    while (start > 0 && ByteAt(start - 1) != '\n')
      start--;
    for (int32 at = start; at < caret && (ByteAt(at) == ' ' || ByteAt(at) == '\t'); at++)
      line += ByteAt(at);
  }
  TypeBytes(line.data(), static_cast<int32>(line.size()));
}

// -- the mouse ---------------------------------------------------------------------

void BTextView::MouseDown(BPoint where)
{
  if (!IsFocus())
    MakeFocus(true);
  // A click ends a composition where it was typed; the click then goes where it was
  // aimed, which the commit leaves where it was seen.
  CommitComposition();
  if (!fSelectable)
    return;
  int32 clicks = 1;
  CurrentMessageInt32("clicks", &clicks);
  int32 held = 0;
  uint32 mods = CurrentMessageInt32("modifiers", &held) ? static_cast<uint32>(held) : modifiers();
  int32 buttons = 0;
  CurrentMessageInt32("buttons", &buttons);
  if ((buttons & B_TERTIARY_MOUSE_BUTTON) && !(buttons & B_PRIMARY_MOUSE_BUTTON)) {
    PasteSelection(where);
    return;
  }
  int32 offset = OffsetAt(where);
  int32 start = fDocument->SelectionStart();
  int32 end = fDocument->SelectionEnd();
  if ((buttons & B_SECONDARY_MOUSE_BUTTON) && !(buttons & B_PRIMARY_MOUSE_BUTTON)) {
    // The context menu acts on the selection under the pointer; a click beside it
    // moves the caret there first.
    if (offset < start || offset > end || start == end)
      MoveCaret(offset, false);
    OpenContextMenu(ConvertToScreen(where));
    return;
  }

  // A press inside the selection may start dragging it.
  if (clicks == 1 && !(mods & B_SHIFT_KEY) && start < end && offset >= start && offset < end) {
    fDragPending = true;
    fDragFrom = where;
    SetMouseEventMask(B_POINTER_EVENTS);
    return;
  }
  fClickUnit = std::clamp<int32>(clicks, 1, 3);
  if (mods & B_SHIFT_KEY) {
    fClickUnit = 1;
    if (fAnchor != start && fAnchor != end)
      fAnchor = start;
    fAnchorEnd = fAnchor;
    ExtendMouseSelection(offset);
  } else if (fClickUnit == 1) {
    fAnchor = fAnchorEnd = offset;
    Select(offset, offset);
  } else {
    int32 from = offset, to = offset;
    if (fClickUnit == 2) {
      words::FindWord(fDocument->Buffer(), offset, &from, &to);
    } else {
      LineRange(offset, &from, &to);
    }
    fAnchor = from;
    fAnchorEnd = to;
    Select(from, to);
  }
  fTracking = true;
  SetMouseEventMask(B_POINTER_EVENTS);
}

void BTextView::LineRange(int32 offset, int32* from, int32* to)
{
  // A triple click takes the line with its line feed.
  TextLine line = fLayout->LineAt(offset);
  *from = line.start;
  *to = line.end < TextLength() && ByteAt(line.end) == '\n' ? line.end + 1 : line.end;
}

void BTextView::ExtendMouseSelection(int32 offset)
{
  int32 from = offset, to = offset;
  if (fClickUnit == 2) {
    words::FindWord(fDocument->Buffer(), offset, &from, &to);
  } else if (fClickUnit == 3) {
    LineRange(offset, &from, &to);
  }
  int32 anchor = fAnchor;
  int32 anchorEnd = fAnchorEnd;
  if (from < anchor)
    Select(from, anchorEnd);
  else
    Select(anchor, std::max(to, anchorEnd));
  fAnchor = anchor;
  fAnchorEnd = anchorEnd;
}

void BTextView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
  if (dragMessage != nullptr) {
    TrackDrop(where, dragMessage, transit);
    return;
  }
  if (fDropOffset >= 0) {
    fDropOffset = -1;
    InvalidateAll();
  }
  if (fDragPending) {
    if (std::fabs(where.x - fDragFrom.x) + std::fabs(where.y - fDragFrom.y) > 4) {
      fDragPending = false;
      StartDrag(where);
    }
    return;
  }
  if (!fTracking)
    return;
  if (!Bounds().Contains(where)) {
    // One step at once; then the pulse scrolls at a steady pace while the pointer
    // stays out, however often it moves.
    bool starting = !fAutoScrolling;
    SetAutoScrolling(true);
    AutoScroll(starting);
    return;
  }
  SetAutoScrolling(false);
  int32 offset = OffsetAt(where);
  ExtendMouseSelection(offset);
  ScrollToOffset(offset);
}

namespace {
// The pulse while the selection scrolls, and the farthest it scrolls a pulse, in lines.
constexpr bigtime_t kAutoScrollRate = 50000;
constexpr float kAutoScrollLines = 4;

// How far to scroll for a pointer that is beyond the edge by distance: a line per
// pulse, more the farther it is.
float AutoScrollStep(float distance, float line)
{
  if (distance <= 0)
    return 0;
  return std::min(std::ceil(distance / line), kAutoScrollLines) * line;
}
} // namespace

void BTextView::SetAutoScrolling(bool on)
{
  if (on == fAutoScrolling || (on && Window() == nullptr))
    return;
  fAutoScrolling = on;
  if (Window() == nullptr)
    return;
  if (on) {
    fNormalPulseRate = Window()->PulseRate();
    Window()->SetPulseRate(kAutoScrollRate);
  } else {
    Window()->SetPulseRate(fNormalPulseRate);
  }
}

void BTextView::AutoScroll(bool scroll)
{
  BPoint where;
  uint32 buttons = 0;
  GetMouse(&where, &buttons, false);
  if (!fTracking || buttons == 0) {
    // The button went up where we did not hear of it.
    SetAutoScrolling(false);
    EndMouseSelection();
    return;
  }
  BRect bounds = Bounds();
  if (bounds.Contains(where)) {
    SetAutoScrolling(false);
    return;
  }
  if (scroll)
    ScrollTowards(where);
  // The selection reaches the edge of what is shown, towards the pointer.
  bounds = Bounds();
  BPoint edge(std::clamp(where.x, bounds.left, bounds.right),
              std::clamp(where.y, bounds.top, bounds.bottom));
  ExtendMouseSelection(OffsetAt(edge));
}

void BTextView::ScrollTowards(BPoint& where)
{
  float line = 0;
  PointAt(fDocument->SelectionEnd(), &line);
  line = std::max(line, 1.0f);
  BRect bounds = Bounds();
  float dy =
      AutoScrollStep(where.y - bounds.bottom, line) - AutoScrollStep(bounds.top - where.y, line);
  float dx = 0;
  if (!fWordWrap) {
    float column = std::max(bounds.Width() / 8, 1.0f);
    dx = AutoScrollStep(where.x - bounds.right, column) -
         AutoScrollStep(bounds.left - where.x, column);
  }
  BPoint origin(std::clamp(bounds.left + dx, 0.0f, std::max(HorizontalScrollLimit(), bounds.left)),
                std::clamp(bounds.top + dy, 0.0f, std::max(ScrollLimit(), bounds.top)));
  if (origin != bounds.LeftTop()) {
    ScrollTo(origin);
    // The pointer stays where it is on the screen, so it moves in the view.
    where += Bounds().LeftTop() - bounds.LeftTop();
  }
}

void BTextView::MouseUp(BPoint where)
{
  SetAutoScrolling(false);
  if (fDragPending) {
    // A click inside the selection that did not become a drag places the caret.
    fDragPending = false;
    int32 offset = OffsetAt(where);
    fAnchor = fAnchorEnd = offset;
    Select(offset, offset);
  }
  EndMouseSelection();
}

void BTextView::EndMouseSelection()
{
  if (!fTracking)
    return;
  fTracking = false;
  PublishSelection();
}

// -- input methods and messages ----------------------------------------------------

void BTextView::HandleWheel(BMessage* message)
{
  float dx = 0, dy = 0;
  message->FindFloat("be:wheel_delta_x", &dx);
  message->FindFloat("be:wheel_delta_y", &dy);
  // Three lines a notch, and never past the text.
  float line = 0;
  PointAt(fDocument->SelectionStart(), &line);
  BRect bounds = Bounds();
  float y = std::clamp(bounds.top + dy * 3 * std::max(line, 1.0f), 0.0f,
                       std::max(ScrollLimit(), bounds.top));
  float x = fWordWrap ? bounds.left
                      : std::clamp(bounds.left + dx * 3 * std::max(line, 1.0f), 0.0f,
                                   std::max(HorizontalScrollLimit(), bounds.left));
  if (y != bounds.top || x != bounds.left)
    ScrollTo(BPoint(x, y));
}

void BTextView::HandleInputMethod(BMessage* message)
{
  int32 opcode = -1;
  if (message->FindInt32(B_INPUT_METHOD_OPCODE, &opcode) != B_OK)
    return;
  switch (opcode) {
  case B_INPUT_METHOD_STARTED:
    fInlineInput.clear();
    SyncComposition();
    break;
  case B_INPUT_METHOD_CHANGED: {
    std::string text;
    message->FindString(B_INPUT_METHOD_STRING, &text);
    bool confirmed = false;
    message->FindBool(B_INPUT_METHOD_CONFIRMED, &confirmed);
    if (confirmed) {
      // The committed text replaces the selection that the composition stood for.
      fInlineInput.clear();
      SyncComposition();
      if (fEditable && !text.empty())
        TypeBytes(text.data(), static_cast<int32>(text.size()));
    } else {
      fInlineInput = fEditable ? text : std::string();
      // The caret (or the clause being converted) inside the composition, in bytes;
      // at its end when the input method does not say.
      int32 length = static_cast<int32>(fInlineInput.size());
      int32 start = length, end = length;
      if (message->FindInt32(B_INPUT_METHOD_SELECTION, 0, &start) != B_OK ||
          message->FindInt32(B_INPUT_METHOD_SELECTION, 1, &end) != B_OK)
        start = end = length;
      const char* bytes = fInlineInput.data();
      auto boundary = [&](int32 offset) {
        offset = std::clamp(offset, 0, length);
        while (offset > 0 && offset < length && utf8::IsContinuation(bytes[offset]))
          offset--;
        return offset;
      };
      fInlineSelectionStart = boundary(std::min(start, end));
      fInlineSelectionEnd = boundary(std::max(start, end));
      SyncComposition();
      // The composition's caret stays in sight as it grows, also on a tall line.
      if (!fInlineInput.empty())
        ScrollToShown(CompositionCaret());
    }
    ShowCaret(true);
    UpdateInputMethodCaret();
    break;
  }
  case B_INPUT_METHOD_STOPPED:
    // Given up (Escape): what it stood for is shown again, unchanged.
    fInlineInput.clear();
    SyncComposition();
    UpdateInputMethodCaret();
    break;
  default:
    break;
  }
  InvalidateAll();
}

void BTextView::MessageReceived(BMessage* message)
{
  if (message->WasDropped() && AcceptsDrop(message)) {
    HandleDrop(message);
    return;
  }
  switch (message->what) {
  case B_CUT:
    if (fEditable)
      Cut(SystemClipboard());
    break;
  case B_COPY:
    Copy(SystemClipboard());
    break;
  case B_PASTE:
    if (fEditable)
      Paste(SystemClipboard());
    break;
  case B_SELECT_ALL:
    SelectAll();
    PublishSelection();
    break;
  case B_UNDO:
    if (fEditable)
      Undo(SystemClipboard());
    break;
  case B_INPUT_METHOD_EVENT:
    HandleInputMethod(message);
    break;
  case B_MOUSE_WHEEL_CHANGED:
    HandleWheel(message);
    break;
  default:
    BView::MessageReceived(message);
  }
}
