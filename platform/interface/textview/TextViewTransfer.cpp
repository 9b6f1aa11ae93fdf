// Moving text in and out of a BTextView: the data that the clipboard and drags carry,
// dragging the selection and dropping text onto the view.
#include "TextView.h"

#include "RunArrayFlattener.h"
#include "TextDocument.h"
#include "TextLayout.h"

#include <AppDefs.h>
#include <Message.h>
#include <OS.h>
#include <TypeConstants.h>
#include <Window.h>

#include <algorithm>

namespace {
// Text for every program, and the style runs beside it for our own views.
constexpr const char* kPlainTextType = "text/plain";
constexpr const char* kRunsType = "application/x-vnd.pn-text-runs";
// Marks a drag that this view started, and what it carried.
constexpr const char* kDragSource = "pn:text_source";
constexpr const char* kDragStart = "pn:text_start";
constexpr const char* kDragEnd = "pn:text_end";
} // namespace

void BTextView::AddTransferData(BMessage* data, int32 start, int32 end) const
{
  std::string text(std::max<int32>(end - start, 0) + 1, '\0');
  GetText(start, end - start, text.data());
  text.resize(end - start);
  data->AddData(kPlainTextType, B_MIME_TYPE, text.data(), static_cast<ssize_t>(text.size()));
  if (IsStylable()) {
    std::vector<uint8> flat = RunArrayFlattener::Flatten(*fDocument->RunArray(start, end));
    data->AddData(kRunsType, B_MIME_TYPE, flat.data(), static_cast<ssize_t>(flat.size()));
  }
}

bool BTextView::ReadTransferData(const BMessage* data, std::string* text,
                                 std::unique_ptr<text_run_array>* runs)
{
  const void* bytes = nullptr;
  ssize_t length = 0;
  if (data == nullptr || data->FindData(kPlainTextType, B_MIME_TYPE, &bytes, &length) != B_OK ||
      length <= 0)
    return false;
  text->assign(static_cast<const char*>(bytes), static_cast<size_t>(length));
  const void* flat = nullptr;
  ssize_t flatLength = 0;
  if (runs != nullptr && data->FindData(kRunsType, B_MIME_TYPE, &flat, &flatLength) == B_OK &&
      flatLength > 0)
    *runs = RunArrayFlattener::Unflatten(flat, static_cast<size_t>(flatLength));
  return true;
}

bool BTextView::AcceptsDrop(const BMessage* message)
{
  if (!fEditable || message == nullptr)
    return false;
  type_code type = 0;
  return message->GetInfo(kPlainTextType, &type) == B_OK;
}

void BTextView::StartDrag(BPoint)
{
  int32 start = fDocument->SelectionStart();
  int32 end = fDocument->SelectionEnd();
  if (start >= end)
    return;
  BMessage drag(B_MIME_DATA);
  AddTransferData(&drag, start, end);
  drag.AddPointer(kDragSource, this);
  drag.AddInt32(kDragStart, start);
  drag.AddInt32(kDragEnd, end);
  // The outline of the dragged lines.
  float height = 0;
  BPoint top = PointAt(start, &height);
  BPoint bottom = PointAt(end, &height);
  BRect outline(fTextRect.left, top.y, fTextRect.right, bottom.y + height - 1);
  DragMessage(&drag, outline, this);
}

void BTextView::TrackDrop(BPoint where, const BMessage* dragMessage, uint32 transit)
{
  int32 offset = transit == B_EXITED_VIEW || !AcceptsDrop(dragMessage) ? -1 : OffsetAt(where);
  if (offset != fDropOffset) {
    fDropOffset = offset;
    InvalidateAll();
  }
}

void BTextView::HandleDrop(BMessage* message)
{
  // As a click does, a drop first commits what is being composed.
  CommitComposition();
  std::string text;
  std::unique_ptr<text_run_array> runs;
  fDropOffset = -1;
  if (!ReadTransferData(message, &text, &runs)) {
    InvalidateAll();
    return;
  }
  BPoint where = ConvertFromScreen(message->DropPoint());
  int32 offset = OffsetAt(where);

  // A drag of our own selection moves it, unless Option asks for a copy.
  void* source = nullptr;
  int32 from = 0, to = 0;
  bool own = message->FindPointer(kDragSource, &source) == B_OK && source == this &&
             message->FindInt32(kDragStart, &from) == B_OK &&
             message->FindInt32(kDragEnd, &to) == B_OK;
  if (own && offset >= from && offset <= to) {
    InvalidateAll();
    return; // dropped onto itself
  }
  if (own && !(modifiers() & B_OPTION_KEY)) {
    Delete(from, to);
    if (offset > to)
      offset -= to - from;
  }
  Insert(offset, text.data(), static_cast<int32>(text.size()), runs.get());
  Select(offset, offset + static_cast<int32>(text.size()));
  if (!IsFocus())
    MakeFocus(true);
  ScrollToSelection();
}
