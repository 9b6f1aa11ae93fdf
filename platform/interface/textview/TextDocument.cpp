/*
 * Passes each change of the text through two stages: Insert and Delete clamp it and offer it to
 * the client, whose hook carries it out through PerformInsert or PerformDelete; without a client
 * these run at once. The second stage brings bytes, style runs and selection up to date together
 * and sends its notice last, so a client that reads the document then finds them in step. Runs
 * hold indexes into fStyles. Text that comes without runs takes the typing style at the caret,
 * else the style of a neighbouring byte, else fDefaultStyle.
 */
#include "TextDocument.h"

#include "TextDocumentClient.h"
#include "Utf8.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

TextDocument::TextDocument()
{
  fStyles.Index(fDefaultStyle);
}

void TextDocument::Insert(int32 offset, const char* text, int32 length, const text_run_array* runs)
{
  if (text == nullptr || length <= 0)
    return;
  offset = std::clamp<int32>(offset, 0, TextLength());
  if (fClient != nullptr)
    fClient->InsertText(text, length, offset, runs);
  else
    PerformInsert(text, length, offset, runs);
}

void TextDocument::Delete(int32 start, int32 end)
{
  start = std::clamp<int32>(start, 0, TextLength());
  end = std::clamp<int32>(end, 0, TextLength());
  if (end <= start)
    return;
  if (fClient != nullptr)
    fClient->DeleteText(start, end);
  else
    PerformDelete(start, end);
}

// The typing style is dropped before the insertion, or the new text would take it. The insertion
// pushes a caret at 0 to the end of the new text, so Select brings it back.
void TextDocument::SetText(const char* text, int32 length, const text_run_array* runs)
{
  Delete(0, TextLength());
  fTypingStyle.reset();
  if (text != nullptr && length > 0)
    Insert(0, text, length, runs);
  Select(0, 0);
}

// fAdoptable points to the caller's string only while this call runs. PerformInsert knows the
// string again by its data pointer and size, so a hook that passes on other bytes gets the
// ordinary copy.
void TextDocument::SetText(std::string&& text, const text_run_array* runs)
{
  fAdoptable = &text;
  SetText(text.data(), static_cast<int32>(text.size()), runs);
  fAdoptable = nullptr;
}

void TextDocument::ReplaceSelection(const char* text, int32 length, const text_run_array* runs)
{
  int32 start = fSelStart;
  // The typing style belongs to the caret, and survives the deletion of a selection
  // only when it was set on that caret.
  std::optional<TextStyle> typing = fTypingStyle;
  if (fSelEnd > fSelStart) {
    // Read before the bytes go: afterwards the style at start would be that of the text that
    // followed the selection.
    typing = StyleAt(start);
    Delete(fSelStart, fSelEnd);
  }
  fTypingStyle = typing;
  if (text != nullptr && length > 0)
    Insert(start, text, length, runs);
  // The two edits normally leave the caret here already. With [3, 7) selected and 2 bytes typed,
  // the deletion brings both ends to 3 and the insertion moves them to 5, which equals start +
  // length, so no SelectionChanged is sent. A hook that performed something else is what makes the
  // two differ.
  int32 caret = std::min(start + std::max<int32>(length, 0), TextLength());
  if (fSelStart != caret || fSelEnd != caret) {
    fSelStart = fSelEnd = caret;
    if (fClient != nullptr)
      fClient->SelectionChanged();
  }
}

// An insertion continues the style of the byte before it; at offset 0 there is none, so the first
// byte's style serves. The typing style wins only when the insertion is at the caret it was set
// for, or when there are no runs.
int32 TextDocument::FallbackStyleIndex(int32 offset)
{
  if (fTypingStyle && offset == fSelStart && fSelStart == fSelEnd)
    return fStyles.Index(*fTypingStyle);
  if (fRuns.Count() == 0)
    return fStyles.Index(fTypingStyle ? *fTypingStyle : fDefaultStyle);
  return fRuns.StyleAt(offset > 0 ? offset - 1 : 0);
}

std::vector<StyleRun> TextDocument::ToStyleRuns(const text_run_array* runs, int32 length)
{
  std::vector<StyleRun> converted;
  if (runs == nullptr || !fStylable)
    return converted;
  int32 count = runs->Count();
  converted.reserve(count);
  // Texts switch between a few styles: comparing a run with the last ones met is
  // cheaper than hashing it to look it up in the table.
  constexpr int kRecent = 4;
  // A ring of the last four styles looked up, as pointers into the caller's array. A fifth
  // distinct style overwrites slot 0, the oldest; a null slot matches nothing.
  const text_run* recent[kRecent] = {};
  int32 recentIndex[kRecent] = {};
  int nextRecent = 0;
  for (int32 i = 0; i < count; i++) {
    const text_run& run = runs->runs[i];
    if (run.offset >= length)
      break;
    int hit = 0;
    while (hit < kRecent && !(recent[hit] != nullptr && recent[hit]->font == run.font &&
                              recent[hit]->color == run.color))
      hit++;
    int32 index = 0;
    if (hit < kRecent) {
      index = recentIndex[hit];
    } else {
      index = fStyles.Index(TextStyle{run.font, run.color});
      recent[nextRecent] = &run;
      recentIndex[nextRecent] = index;
      nextRecent = (nextRecent + 1) % kRecent;
    }
    converted.push_back(StyleRun{run.offset, index});
  }
  return converted;
}

void TextDocument::PerformInsert(const char* text, int32 length, int32 offset,
                                 const text_run_array* runs)
{
  if (text == nullptr || length <= 0)
    return;
  offset = std::clamp<int32>(offset, 0, TextLength());
  // Settled before the buffer and the selection change, since it compares offset with the caret
  // and reads the runs as they were.
  int32 fallback = FallbackStyleIndex(offset);
  if (!fStylable && fRuns.Count() > 0)
    fallback = fRuns.StyleAt(0);
  // The string is taken over only if the hook handed on the very same bytes and the text is empty,
  // so that they become the whole of it. After Adopt the text pointer must not be read again; the
  // lines below need only its length.
  if (fAdoptable != nullptr && text == fAdoptable->data() && TextLength() == 0 &&
      static_cast<size_t>(length) == fAdoptable->size()) {
    fBuffer.Adopt(std::move(*fAdoptable));
    fAdoptable = nullptr;
  } else {
    fBuffer.Insert(offset, text, length);
  }
  fRuns.Inserted(offset, length, ToStyleRuns(runs, length), fallback);
  // Both ends move for an insertion exactly at them: a caret at 5 goes to 8 after 3 bytes at 5,
  // and [5, 9) becomes [8, 12), still over the same bytes.
  if (fSelStart >= offset)
    fSelStart += length;
  if (fSelEnd >= offset)
    fSelEnd += length;
  if (fClient != nullptr)
    fClient->TextInserted(offset, length);
}

void TextDocument::PerformDelete(int32 start, int32 end)
{
  start = std::clamp<int32>(start, 0, TextLength());
  end = std::clamp<int32>(end, 0, TextLength());
  if (end <= start)
    return;
  // Once the text is empty there are no runs to tell a style, so the first byte's style is kept as
  // the default for what is typed next.
  if (fRuns.Count() > 0 && end - start == TextLength())
    fDefaultStyle = fStyles.At(fRuns.StyleAt(0));
  fBuffer.Remove(start, end);
  fRuns.Removed(start, end);
  // Deleting [4, 10) moves an offset of 12 to 6, brings 7 to 4 and leaves 2 alone.
  auto adjust = [start, end](int32 at) {
    if (at >= end)
      return at - (end - start);
    return at > start ? start : at;
  };
  fSelStart = adjust(fSelStart);
  fSelEnd = adjust(fSelEnd);
  if (fClient != nullptr)
    fClient->TextRemoved(start, end);
}

void TextDocument::Select(int32 start, int32 end)
{
  int32 length = TextLength();
  start = std::clamp<int32>(start, 0, length);
  end = std::clamp<int32>(end, 0, length);
  if (end < start)
    std::swap(start, end);
  // Selecting the same range again changes nothing, which also keeps a typing style set at this
  // caret.
  if (start == fSelStart && end == fSelEnd)
    return;
  fSelStart = start;
  fSelEnd = end;
  fTypingStyle.reset();
  if (fClient != nullptr)
    fClient->SelectionChanged();
}

// Works on a copy, so a property whose bit is not in mode keeps the value it had in style. The
// face comes along with family and style, and is set by itself only when those are not asked for.
TextStyle TextDocument::Merge(const TextStyle& style, const BFont* font, uint32 mode,
                              const rgb_color* color)
{
  TextStyle merged = style;
  if (font != nullptr) {
    if ((mode & B_FONT_ALL) == B_FONT_ALL) {
      merged.font = *font;
    } else {
      if (mode & B_FONT_FAMILY_AND_STYLE) {
        merged.font.SetFamilyAndStyle(font->FamilyName(), font->StyleName());
        merged.font.SetFace(font->Face());
      }
      if (mode & B_FONT_SIZE)
        merged.font.SetSize(font->Size());
      if (mode & B_FONT_SHEAR)
        merged.font.SetShear(font->Shear());
      if (mode & B_FONT_ROTATION)
        merged.font.SetRotation(font->Rotation());
      if (mode & B_FONT_SPACING)
        merged.font.SetSpacing(font->Spacing());
      if ((mode & B_FONT_FACE) && !(mode & B_FONT_FAMILY_AND_STYLE))
        merged.font.SetFace(font->Face());
      if (mode & B_FONT_FLAGS)
        merged.font.SetFlags(font->Flags());
    }
  }
  if (color != nullptr)
    merged.color = *color;
  return merged;
}

void TextDocument::SetFontAndColor(const BFont* font, uint32 mode, const rgb_color* color)
{
  if (!fStylable || TextLength() == 0) {
    // One style for all the text: it and the style of text to come change together.
    fDefaultStyle = Merge(fRuns.Count() > 0 ? StyleAt(0) : fDefaultStyle, font, mode, color);
    fTypingStyle.reset();
    // On an empty text this returns at once and sends no notice: only the default style has
    // changed.
    SetFontAndColor(0, TextLength(), font, mode, color);
    return;
  }
  if (fSelStart == fSelEnd) {
    fTypingStyle = Merge(InsertionStyle(), font, mode, color);
    return;
  }
  SetFontAndColor(fSelStart, fSelEnd, font, mode, color);
}

void TextDocument::SetFontAndColor(int32 start, int32 end, const BFont* font, uint32 mode,
                                   const rgb_color* color)
{
  start = std::clamp<int32>(start, 0, TextLength());
  end = std::clamp<int32>(end, 0, TextLength());
  if (end <= start)
    return;
  // Each distinct style is merged once, however many runs use it.
  std::unordered_map<int32, int32> merged;
  fRuns.Modify(start, end, [&](int32 style) {
    auto found = merged.find(style);
    if (found != merged.end())
      return found->second;
    int32 index = fStyles.Index(Merge(fStyles.At(style), font, mode, color));
    merged.emplace(style, index);
    return index;
  });
  if (fClient != nullptr)
    fClient->StylesChanged(start, end);
}

const TextStyle& TextDocument::StyleAt(int32 offset) const
{
  if (fRuns.Count() == 0)
    return fDefaultStyle;
  return fStyles.At(fRuns.StyleAt(offset));
}

void TextDocument::GetFontAndColor(int32 offset, BFont* font, rgb_color* color) const
{
  const TextStyle& style = StyleAt(offset);
  if (font != nullptr)
    *font = style.font;
  if (color != nullptr)
    *color = style.color;
}

TextStyle TextDocument::InsertionStyle() const
{
  if (fTypingStyle && fSelStart == fSelEnd)
    return *fTypingStyle;
  if (fRuns.Count() == 0)
    return fDefaultStyle;
  return StyleAt(fSelStart > 0 ? fSelStart - 1 : 0);
}

TextStyle TextDocument::TypedStyle() const
{
  return fSelStart < fSelEnd ? StyleAt(fSelStart) : InsertionStyle();
}

std::unique_ptr<text_run_array> TextDocument::RunArray(int32 start, int32 end) const
{
  start = std::clamp<int32>(start, 0, TextLength());
  end = std::clamp<int32>(end, 0, TextLength());
  std::vector<StyleRun> slice = fRuns.Slice(start, end);
  if (slice.empty()) {
    // An empty range still tells its style, as one run.
    slice.push_back(StyleRun{0, -1});
  }
  auto array = std::make_unique<text_run_array>(static_cast<int32>(slice.size()));
  for (size_t i = 0; i < slice.size(); i++) {
    // The -1 stands for no table index and sends the lookup to StyleAt, which also copes with a
    // text that has no runs.
    const TextStyle& style = slice[i].style >= 0 ? fStyles.At(slice[i].style) : StyleAt(start);
    array->runs[i] = text_run{slice[i].offset, style.font, style.color};
  }
  return array;
}

TextSnapshot TextDocument::Snapshot() const
{
  TextSnapshot snapshot;
  snapshot.fText = fBuffer.Lend();
  snapshot.fRuns = fRuns.All();
  snapshot.fStyles = fStyles.All();
  snapshot.fFirstStyle = StyleAt(0);
  return snapshot;
}

void TextDocument::SetRunArray(int32 start, int32 end, const text_run_array* runs)
{
  start = std::clamp<int32>(start, 0, TextLength());
  end = std::clamp<int32>(end, 0, TextLength());
  if (runs == nullptr || end <= start || runs->Count() == 0)
    return;
  if (!fStylable) {
    const text_run& first = runs->runs[0];
    SetFontAndColor(&first.font, B_FONT_ALL, &first.color);
    return;
  }
  // Each run is applied over its own stretch, which keeps this to one pass.
  int32 count = runs->Count();
  // A run reaches to the next one's offset, the last to end, and the first covers from start
  // whatever its offset. With [10, 30) and offsets 0, 5 and 50, the first run gets [10, 15), the
  // second [15, 30) after clamping, and the third, which would begin at 60, is skipped.
  for (int32 i = 0; i < count; i++) {
    int32 from = start + std::max<int32>(i == 0 ? 0 : runs->runs[i].offset, 0);
    int32 to = i + 1 < count ? start + runs->runs[i + 1].offset : end;
    to = std::min(to, end);
    if (from >= to)
      continue;
    fRuns.Apply(from, to, fStyles.Index(TextStyle{runs->runs[i].font, runs->runs[i].color}));
  }
  if (fClient != nullptr)
    fClient->StylesChanged(start, end);
}

// Text that is already there keeps its runs and no notice is sent. Deleting the whole of a text
// that has runs replaces this value.
void TextDocument::SetDefaultStyle(const TextStyle& style)
{
  fDefaultStyle = style;
}
