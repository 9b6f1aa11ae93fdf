// Keys, the mouse, input methods and drops of BTextView.
#include "TextView.h"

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
  if (!inlineInput_.empty())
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
    if (selectable_)
      HandleArrow(key, mods);
    break;
  case B_BACKSPACE:
    if (editable_)
      HandleBackspace(mods);
    break;
  case B_DELETE:
    if (editable_)
      HandleDelete(mods);
    break;
  case B_RETURN:
    if (editable_)
      HandleReturn();
    break;
  case B_TAB:
    if (editable_)
      TypeBytes("\t", 1);
    else
      BView::KeyDown(bytes, numBytes);
    break;
  case B_ESCAPE:
  case B_FUNCTION_KEY:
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
        if (editable_)
          Cut(SystemClipboard());
        return;
      case 'v':
        if (editable_)
          Paste(SystemClipboard());
        return;
      }
      BView::KeyDown(bytes, numBytes);
      return;
    }
    if (key < 0x20 || key == 0x7f) {
      BView::KeyDown(bytes, numBytes);
      return;
    }
    if (editable_)
      TypeBytes(bytes, numBytes);
  }
}

void BTextView::TypeBytes(const char* bytes, int32 length)
{
  document_->ReplaceSelection(bytes, length, nullptr);
  ScrollToSelection();
  ShowCaret(true);
}

void BTextView::MoveCaret(int32 to, bool extend)
{
  if (extend) {
    // The end away from the anchor moves.
    int32 start = document_->SelectionStart();
    int32 end = document_->SelectionEnd();
    int32 anchor = anchor_;
    if (anchor != start && anchor != end)
      anchor = start;
    float goal = goalX_;
    Select(std::min(anchor, to), std::max(anchor, to));
    anchor_ = anchor;
    goalX_ = goal;
  } else {
    float goal = goalX_;
    Select(to, to);
    anchor_ = to;
    goalX_ = goal;
  }
  ScrollToOffset(to);
}

int32 BTextView::VerticalMove(int32 from, float dy)
{
  TextLine line = layout_->LineAt(from);
  if (goalX_ < 0)
    goalX_ = layout_->XOf(from);
  float y = dy < 0 ? line.top + dy : line.top + line.height + dy - 1;
  if (y < 0)
    return 0;
  if (y >= layout_->Height())
    return TextLength();
  return layout_->OffsetAt(goalX_, y);
}

void BTextView::HandleArrow(uint32 key, uint32 mods)
{
  bool extend = (mods & B_SHIFT_KEY) != 0;
  bool byWord = (mods & B_COMMAND_KEY) != 0;
  int32 start = document_->SelectionStart();
  int32 end = document_->SelectionEnd();
  // The end that moves: the one away from the anchor when extending.
  int32 moving = extend ? (anchor_ == start ? end : start) : start;
  if (extend && anchor_ != start && anchor_ != end)
    anchor_ = start, moving = end;
  const TextBuffer& text = document_->Buffer();
  float goal = goalX_;
  int32 to = moving;
  switch (key) {
  case B_LEFT_ARROW:
    // Without Shift a selection collapses to its start; by word it goes on from there.
    if (byWord)
      to = words::PreviousWordStart(text, extend ? moving : start);
    else if (!extend && start != end)
      to = start;
    else
      to = utf8::PreviousBoundary(text, moving);
    goal = -1;
    break;
  case B_RIGHT_ARROW:
    if (byWord)
      to = words::NextWordEnd(text, extend ? moving : end);
    else if (!extend && start != end)
      to = end;
    else
      to = utf8::NextBoundary(text, extend ? moving : end);
    goal = -1;
    break;
  case B_UP_ARROW:
  case B_DOWN_ARROW: {
    int32 from = extend ? moving : (key == B_UP_ARROW ? start : end);
    goalX_ = goal;
    to = VerticalMove(from, key == B_UP_ARROW ? -1 : 1);
    goal = goalX_;
    break;
  }
  case B_PAGE_UP:
  case B_PAGE_DOWN: {
    float page = std::max(Bounds().Height() - 20, 10.0f);
    goalX_ = goal;
    to = VerticalMove(moving, key == B_PAGE_UP ? -page : page);
    goal = goalX_;
    // The view moves a page along with the caret, but not past either end.
    float top = std::clamp(Bounds().top + (key == B_PAGE_UP ? -page : page), 0.0f,
                           std::max(ScrollLimit(), Bounds().top));
    if (Window() != nullptr && top != Bounds().top)
      ScrollTo(BPoint(Bounds().left, top));
    break;
  }
  case B_HOME:
    to = byWord ? 0 : layout_->LineAt(moving).start;
    goal = -1;
    break;
  case B_END: {
    if (byWord) {
      to = TextLength();
    } else {
      TextLine line = layout_->LineAt(moving);
      to = line.end;
      // A wrapped line ends before the blank where it broke.
      if (to < TextLength() && ByteAt(to) != '\n' && to > line.start)
        to = utf8::PreviousBoundary(text, to);
    }
    goal = -1;
    break;
  }
  }
  goalX_ = goal;
  if (!extend)
    anchor_ = to;
  MoveCaret(to, extend);
  goalX_ = goal;
  if (extend)
    PublishSelection();
}

void BTextView::HandleBackspace(uint32 mods)
{
  int32 start = document_->SelectionStart();
  int32 end = document_->SelectionEnd();
  if (start == end) {
    if (start == 0)
      return;
    start = (mods & B_COMMAND_KEY) ? words::PreviousWordStart(document_->Buffer(), start)
                                   : utf8::PreviousBoundary(document_->Buffer(), start);
  }
  Delete(start, end);
  Select(start, start);
  anchor_ = start;
  ScrollToSelection();
}

void BTextView::HandleDelete(uint32 mods)
{
  int32 start = document_->SelectionStart();
  int32 end = document_->SelectionEnd();
  if (start == end) {
    if (end >= TextLength())
      return;
    end = (mods & B_COMMAND_KEY) ? words::NextWordEnd(document_->Buffer(), end)
                                 : utf8::NextBoundary(document_->Buffer(), end);
  }
  Delete(start, end);
  Select(start, start);
  anchor_ = start;
  ScrollToSelection();
}

void BTextView::HandleReturn()
{
  std::string line = "\n";
  if (autoindent_) {
    // The blanks that open the caret's paragraph, up to the caret.
    int32 caret = document_->SelectionStart();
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
  if (!selectable_)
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
  int32 start = document_->SelectionStart();
  int32 end = document_->SelectionEnd();

  // A press inside the selection may start dragging it.
  if (clicks == 1 && !(mods & B_SHIFT_KEY) && start < end && offset >= start && offset < end) {
    dragPending_ = true;
    dragFrom_ = where;
    SetMouseEventMask(B_POINTER_EVENTS);
    return;
  }
  clickUnit_ = std::clamp<int32>(clicks, 1, 3);
  if (mods & B_SHIFT_KEY) {
    clickUnit_ = 1;
    if (anchor_ != start && anchor_ != end)
      anchor_ = start;
    anchorEnd_ = anchor_;
    ExtendMouseSelection(offset);
  } else if (clickUnit_ == 1) {
    anchor_ = anchorEnd_ = offset;
    Select(offset, offset);
  } else {
    int32 from = offset, to = offset;
    if (clickUnit_ == 2) {
      words::FindWord(document_->Buffer(), offset, &from, &to);
    } else {
      LineRange(offset, &from, &to);
    }
    anchor_ = from;
    anchorEnd_ = to;
    Select(from, to);
  }
  tracking_ = true;
  SetMouseEventMask(B_POINTER_EVENTS);
}

void BTextView::LineRange(int32 offset, int32* from, int32* to)
{
  // A triple click takes the line with its line feed.
  TextLine line = layout_->LineAt(offset);
  *from = line.start;
  *to = line.end < TextLength() && ByteAt(line.end) == '\n' ? line.end + 1 : line.end;
}

void BTextView::ExtendMouseSelection(int32 offset)
{
  int32 from = offset, to = offset;
  if (clickUnit_ == 2) {
    words::FindWord(document_->Buffer(), offset, &from, &to);
  } else if (clickUnit_ == 3) {
    LineRange(offset, &from, &to);
  }
  int32 anchor = anchor_;
  int32 anchorEnd = anchorEnd_;
  if (from < anchor)
    Select(from, anchorEnd);
  else
    Select(anchor, std::max(to, anchorEnd));
  anchor_ = anchor;
  anchorEnd_ = anchorEnd;
}

void BTextView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
  if (dragMessage != nullptr) {
    TrackDrop(where, dragMessage, transit);
    return;
  }
  if (dropOffset_ >= 0) {
    dropOffset_ = -1;
    InvalidateAll();
  }
  if (dragPending_) {
    if (std::fabs(where.x - dragFrom_.x) + std::fabs(where.y - dragFrom_.y) > 4) {
      dragPending_ = false;
      StartDrag(where);
    }
    return;
  }
  if (!tracking_)
    return;
  if (!Bounds().Contains(where)) {
    // One step at once; then the pulse scrolls at a steady pace while the pointer
    // stays out, however often it moves.
    bool starting = !autoScrolling_;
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
  if (on == autoScrolling_ || (on && Window() == nullptr))
    return;
  autoScrolling_ = on;
  if (Window() == nullptr)
    return;
  if (on) {
    normalPulseRate_ = Window()->PulseRate();
    Window()->SetPulseRate(kAutoScrollRate);
  } else {
    Window()->SetPulseRate(normalPulseRate_);
  }
}

void BTextView::AutoScroll(bool scroll)
{
  BPoint where;
  uint32 buttons = 0;
  GetMouse(&where, &buttons, false);
  if (!tracking_ || buttons == 0) {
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
  BRect bounds = Bounds();
  float line = 0;
  PointAt(document_->SelectionEnd(), &line);
  line = std::max(line, 1.0f);
  float dy =
      AutoScrollStep(where.y - bounds.bottom, line) - AutoScrollStep(bounds.top - where.y, line);
  float dx = 0;
  if (!wordWrap_) {
    float column = std::max(bounds.Width() / 8, 1.0f);
    dx = AutoScrollStep(where.x - bounds.right, column) -
         AutoScrollStep(bounds.left - where.x, column);
  }
  BPoint origin(std::clamp(bounds.left + dx, 0.0f, std::max(HorizontalScrollLimit(), bounds.left)),
                std::clamp(bounds.top + dy, 0.0f, std::max(ScrollLimit(), bounds.top)));
  if (origin != bounds.LeftTop()) {
    ScrollTo(origin);
    // The pointer stays where it is on the screen, so it moves in the view.
    where += origin - bounds.LeftTop();
  }
}

void BTextView::MouseUp(BPoint where)
{
  SetAutoScrolling(false);
  if (dragPending_) {
    // A click inside the selection that did not become a drag places the caret.
    dragPending_ = false;
    int32 offset = OffsetAt(where);
    anchor_ = anchorEnd_ = offset;
    Select(offset, offset);
  }
  EndMouseSelection();
}

void BTextView::EndMouseSelection()
{
  if (!tracking_)
    return;
  tracking_ = false;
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
  PointAt(document_->SelectionStart(), &line);
  BRect bounds = Bounds();
  float y = std::clamp(bounds.top + dy * 3 * std::max(line, 1.0f), 0.0f,
                       std::max(ScrollLimit(), bounds.top));
  float x = wordWrap_ ? bounds.left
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
    inlineInput_.clear();
    SyncComposition();
    break;
  case B_INPUT_METHOD_CHANGED: {
    std::string text;
    message->FindString(B_INPUT_METHOD_STRING, &text);
    bool confirmed = false;
    message->FindBool(B_INPUT_METHOD_CONFIRMED, &confirmed);
    if (confirmed) {
      // The committed text replaces the selection that the composition stood for.
      inlineInput_.clear();
      SyncComposition();
      if (editable_ && !text.empty())
        TypeBytes(text.data(), static_cast<int32>(text.size()));
    } else {
      inlineInput_ = editable_ ? text : std::string();
      // The caret (or the clause being converted) inside the composition, in bytes;
      // at its end when the input method does not say.
      int32 length = static_cast<int32>(inlineInput_.size());
      int32 start = length, end = length;
      if (message->FindInt32(B_INPUT_METHOD_SELECTION, 0, &start) != B_OK ||
          message->FindInt32(B_INPUT_METHOD_SELECTION, 1, &end) != B_OK)
        start = end = length;
      const char* bytes = inlineInput_.data();
      auto boundary = [&](int32 offset) {
        offset = std::clamp(offset, 0, length);
        while (offset > 0 && offset < length && utf8::IsContinuation(bytes[offset]))
          offset--;
        return offset;
      };
      inlineSelectionStart_ = boundary(std::min(start, end));
      inlineSelectionEnd_ = boundary(std::max(start, end));
      SyncComposition();
      // The composition's caret stays in sight as it grows, also on a tall line.
      if (!inlineInput_.empty())
        ScrollToShown(CompositionCaret());
    }
    ShowCaret(true);
    UpdateInputMethodCaret();
    break;
  }
  case B_INPUT_METHOD_STOPPED:
    // Given up (Escape): what it stood for is shown again, unchanged.
    inlineInput_.clear();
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
    if (editable_)
      Cut(SystemClipboard());
    break;
  case B_COPY:
    Copy(SystemClipboard());
    break;
  case B_PASTE:
    if (editable_)
      Paste(SystemClipboard());
    break;
  case B_SELECT_ALL:
    SelectAll();
    PublishSelection();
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
