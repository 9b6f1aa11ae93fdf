#include "text/PnTextView.h"

#include <algorithm>
#include <atomic>

#include <Entry.h>
#include <File.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <OS.h>
#include <StorageDefs.h>
#include <TypeConstants.h>
#include <Utf8.h>
#include <WholeFile.h>

#include "text/UndoClock.h"

#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace {

// An insertion this soon after a deletion replaces what was deleted (typing or
// pasting over a selection).
constexpr bigtime_t kReplacementWindow = 50000;

// Null until the application names a source; views built before then start from be_plain_font.
PnTextView::font_source sFontSource = nullptr;

const BFont* SettingsFont()
{
  const BFont* font = sFontSource != nullptr ? sFontSource() : nullptr;
  return font != nullptr ? font : be_plain_font;
}

bool OptionHeld()
{
  // Reads the keyboard as it is now, not as it was when a message was sent; a failed query counts
  // as not held.
  key_info info;
  return get_key_info(&info) == B_OK && (info.modifiers & B_OPTION_KEY) != 0;
}

} // namespace

void PnTextView::SetSettingsFontSource(font_source source)
{
  sFontSource = source;
}

// The view copies the settings font, so it can delete its own and later changes to the settings do
// not reach it.
PnTextView::PnTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
                       uint32 flags, int32 dayIndex)
    : BTextView(frame, name, textRect, resizingMode, flags), baseFont(new BFont(SettingsFont())),
      lastDeleteTime(ReadUndoClock()), dayIndex(dayIndex)
{
}

PnTextView::~PnTextView()
{
  delete baseFont;
}

void PnTextView::SetBaseFont(BFont* font)
{
  // Without this check, setting the same font again would delete the one being kept.
  if (font == baseFont)
    return;
  delete baseFont;
  baseFont = font;
}

// -- the undo record ---------------------------------------------------------------

namespace {

// Relaxed order is enough, because the number stands alone and no other data is published through
// it.
std::atomic<uint64> sEditCount{0};

} // namespace

uint64 PnTextView::EditCount()
{
  return sEditCount.load(std::memory_order_relaxed);
}

void PnTextView::CountEdit()
{
  sEditCount.fetch_add(1, std::memory_order_relaxed);
}

void PnTextView::HearOwner(bool wholeText)
{
  if (!modified.fWrittenByOwner)
    return;
  modified.fWrittenByOwner = false;
  // A text the owners took is the baseline; one they call changed is changed until
  // they take it again. A whole new text coming in has no use for a copy of the old.
  if (!modified.fValue && !wholeText)
    fBaseline.Take(std::string_view(Text(), static_cast<size_t>(TextLength())));
  else
    fBaseline.Forget();
}

void PnTextView::NoteEdit()
{
  int32 start = 0;
  int32 end = 0;
  if (!fBaseline.MayBeBack(&start, &end))
    return;
  std::string bytes(static_cast<size_t>(end - start) + 1, '\0');
  GetText(start, end - start, bytes.data());
  bytes.pop_back();
  if (fBaseline.IsBack(bytes))
    modified.fValue = false;
}

void PnTextView::DeleteText(int32 start, int32 finish)
{
  const int32 lengthBefore = TextLength();
  HearOwner(start <= 0 && finish >= lengthBefore);
  modified.fValue = true;
  CountEdit();
  lastDeleteTime = ReadUndoClock();
  if (undoKind == kUndoDeletion && finish == deleteStart && finish - start >= 1 &&
      finish - start == utf8::SequenceLength(ByteAt(start))) {
    // Backspace again: the character before the recorded deletion joins it. A
    // character of several bytes counts as one key press, like a single byte.
    std::string character(finish - start + 1, '\0');
    GetText(start, finish - start, character.data());
    undoText.insert(0, character.data(), finish - start);
    deleteStart = start;
  } else {
    undoKind = kUndoDeletion;
    deleteStart = start;
    deleteEnd = finish;
    undoText.assign(std::max<int32>(finish - start, 0) + 1, '\0');
    GetText(start, finish - start, undoText.data());
    undoText.resize(std::max<int32>(finish - start, 0));
  }
  BTextView::DeleteText(start, finish);
  fBaseline.Deleted(start, start + (lengthBefore - TextLength()));
  NoteEdit();
}

void PnTextView::InsertText(const char* text, int32 length, int32 offset,
                            const text_run_array* runs)
{
  const int32 lengthBefore = TextLength();
  HearOwner(false);
  modified.fValue = true;
  CountEdit();
  if (undoKind == kUndoInsertion && offset == insertEnd && length >= 1 &&
      length == utf8::SequenceLength(text[0])) {
    // One more typed character, of one byte or several, joins the insertion.
    insertEnd = offset + length;
  } else {
    undoKind = kUndoInsertion;
    insertStart = offset;
    insertEnd = offset + length;
  }
  if (ReadUndoClock() - lastDeleteTime < kReplacementWindow)
    undoKind = kUndoReplacement;
  BTextView::InsertText(text, length, offset, runs);
  fBaseline.Inserted(offset, TextLength() - lengthBefore);
  NoteEdit();
}

void PnTextView::Undo(BClipboard*)
{
  Undo();
}

undo_state PnTextView::UndoState(bool* isRedo) const
{
  if (isRedo != nullptr)
    *isRedo = false;
  return undoKind == 2 ? B_UNDO_UNAVAILABLE : B_UNDO_TYPING;
}

void PnTextView::Undo()
{
  switch (undoKind) {
  case kUndoDeletion: {
    int32 end = deleteEnd;
    std::string bytes = undoText.substr(0, std::max<int32>(deleteEnd - deleteStart, 0));
    int32 start = deleteStart;
    Insert(deleteStart, bytes.data(), static_cast<int32>(bytes.size()), nullptr);
    Select(end, end);
    // What came back is shown with the caret after it.
    ScrollToOffset(start);
    break;
  }
  case kUndoInsertion: {
    int32 start = insertStart;
    Delete(insertStart, insertEnd);
    Select(start, start);
    break;
  }
  case kUndoReplacement: {
    // The deletion below overwrites the record, so what it must restore is kept here.
    std::string scratch = undoText.substr(0, std::max<int32>(deleteEnd - deleteStart, 0));
    int32 start = deleteStart;
    Delete(insertStart, insertEnd);
    Insert(start, scratch.data(), static_cast<int32>(scratch.size()), nullptr);
    Select(insertStart, insertEnd);
    break;
  }
  default:
    beep();
    return;
  }
  ScrollToSelection();
}

// -- the clipboard -----------------------------------------------------------------

void PnTextView::Cut(BClipboard* clipboard)
{
  int32 start = 0, end = 0;
  GetSelection(&start, &end);
  // Returning here leaves the clipboard's contents as they were.
  if (start == end)
    return;
  BTextView::Cut(clipboard);
}

void PnTextView::Copy(BClipboard* clipboard)
{
  int32 start = 0, end = 0;
  GetSelection(&start, &end);
  if (start == end)
    return;
  BTextView::Copy(clipboard);
}

void PnTextView::Paste(BClipboard* clipboard)
{
  BTextView::Paste(clipboard);
}

// -- drops -------------------------------------------------------------------------

void PnTextView::MessageReceived(BMessage* message)
{
  int32 refs = 0;
  if (message->WasDropped() &&
      message->GetInfo(B_REF_TYPE, 0, static_cast<char**>(nullptr), nullptr, &refs) == B_OK &&
      refs > 0) {
    FileDropped(message);
  }
  BTextView::MessageReceived(message);
}

void PnTextView::MouseDown(BPoint where)
{
  // An empty day is its one line feed: a click anywhere in it is a click on its first
  // line, where what is typed belongs, not after the line feed.
  if (TextLength() == 1 && ByteAt(0) == '\n') {
    float height = 0;
    const BPoint first = PointAt(0, &height);
    where.y = std::min(where.y, first.y + height / 2);
  }
  BTextView::MouseDown(where);
}

void PnTextView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
  if (dragMessage != nullptr && IsEditable()) {
    entry_ref ref;
    const char* text = nullptr;
    if (dragMessage->FindRef("refs", &ref) == B_OK ||
        dragMessage->FindString("text/plain", &text) == B_OK || OptionHeld()) {
      // The caret follows the drag to show where the drop would land.
      int32 offset = OffsetAt(where);
      Select(offset, offset);
    }
  }
  BTextView::MouseMoved(where, transit, dragMessage);
}

void PnTextView::FileDropped(BMessage* message)
{
  // A view that cannot be edited takes no files.
  if (!IsEditable())
    return;
  bool names = OptionHeld();
  int32 count = 0;
  if (message->GetInfo(B_REF_TYPE, 0, static_cast<char**>(nullptr), nullptr, &count) != B_OK)
    return;
  BPoint dropPoint;
  if (message->FindPoint("_drop_point_", &dropPoint) != B_OK)
    dropPoint = message->DropPoint();
  // The drop point is in screen coordinates, while OffsetAt expects the view's own.
  int32 offset = OffsetAt(ConvertFromScreen(dropPoint));

  for (int32 i = 0; i < count; i++) {
    entry_ref ref;
    if (message->FindRef("refs", i, &ref) != B_OK)
      continue;
    if (names) {
      // Links are not followed, so a dropped link gives its own name and not its target's.
      BEntry entry(&ref, false);
      char name[B_FILE_NAME_LENGTH] = {};
      if (entry.GetName(name) != B_OK)
        continue;
      int32 length = static_cast<int32>(std::strlen(name));
      Insert(offset, name, length, nullptr);
      Select(offset, offset + length);
    } else {
      InsertDroppedFile(ref, offset);
    }
  }
}

void PnTextView::InsertDroppedFile(const entry_ref& ref, int32 offset)
{
  BFile file(&ref, B_READ_ONLY);
  if (file.InitCheck() != B_OK)
    return;
  // Kept as off_t so that the limit is tested before any narrowing to int32. With 100 bytes
  // already in the view, a file of 2147483547 bytes or more is refused.
  off_t size = 0;
  // A file that cannot be measured, or one larger than a text can hold, is refused.
  if (file.GetSize(&size) != B_OK || size <= 0 ||
      size >= std::numeric_limits<int32>::max() - TextLength()) {
    beep();
    return;
  }
  // The extra byte holds the terminator that the conversion and strlen rely on; nothrow turns a
  // failed allocation into a beep.
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(size) + 1]);
  if (buffer == nullptr) {
    beep();
    return;
  }
  file.Lock();
  // Short reads are carried on; an error anywhere gives nothing.
  size_t done = 0;
  bool failed = read_all(file, buffer.get(), static_cast<size_t>(size), &done) != B_OK;
  // Unlocked before the result is examined, so no early return leaves the file locked.
  file.Unlock();
  if (failed || done == 0) {
    beep();
    return;
  }
  buffer[done] = '\0';
  ConvertReturnsToLF(buffer.get());
  // Measured again because each CR LF pair has shrunk to one byte. The text ends at the first zero
  // byte, so a file that begins with one is refused.
  int32 length = static_cast<int32>(std::strlen(buffer.get()));
  if (length == 0) {
    beep();
    return;
  }
  Insert(offset, buffer.get(), length, nullptr);
  Select(offset, offset + length);
}

// Works in place because out never gets ahead of in: "a\r\nb\rc" becomes "a\nb\nc". The terminator
// is copied before the loop ends, so the shorter text is closed properly.
void PnTextView::ConvertReturnsToLF(char* text)
{
  if (text == nullptr)
    return;
  char* out = text;
  for (const char* in = text;; in++) {
    if (*in == '\r') {
      *out++ = '\n';
      // Looking one byte ahead stays within the string, since a CR is followed at least by the
      // terminator.
      if (in[1] == '\n')
        in++;
      continue;
    }
    *out++ = *in;
    if (*in == '\0')
      break;
  }
}
