#include "TextDocument.h"

#include "TextDocumentClient.h"
#include "Utf8.h"

#include <algorithm>
#include <unordered_map>

TextDocument::TextDocument()
{
  styles_.Index(defaultStyle_);
}

void TextDocument::Insert(int32 offset, const char* text, int32 length, const text_run_array* runs)
{
  if (text == nullptr || length <= 0)
    return;
  offset = std::clamp<int32>(offset, 0, TextLength());
  if (client_ != nullptr)
    client_->InsertText(text, length, offset, runs);
  else
    PerformInsert(text, length, offset, runs);
}

void TextDocument::Delete(int32 start, int32 end)
{
  start = std::clamp<int32>(start, 0, TextLength());
  end = std::clamp<int32>(end, 0, TextLength());
  if (end <= start)
    return;
  if (client_ != nullptr)
    client_->DeleteText(start, end);
  else
    PerformDelete(start, end);
}

void TextDocument::SetText(const char* text, int32 length, const text_run_array* runs)
{
  Delete(0, TextLength());
  typingStyle_.reset();
  if (text != nullptr && length > 0)
    Insert(0, text, length, runs);
  Select(0, 0);
}

void TextDocument::ReplaceSelection(const char* text, int32 length, const text_run_array* runs)
{
  int32 start = selStart_;
  // The typing style belongs to the caret, and survives the deletion of a selection
  // only when it was set on that caret.
  std::optional<TextStyle> typing = typingStyle_;
  if (selEnd_ > selStart_) {
    typing = StyleAt(start);
    Delete(selStart_, selEnd_);
  }
  typingStyle_ = typing;
  if (text != nullptr && length > 0)
    Insert(start, text, length, runs);
  int32 caret = std::min(start + std::max<int32>(length, 0), TextLength());
  if (selStart_ != caret || selEnd_ != caret) {
    selStart_ = selEnd_ = caret;
    if (client_ != nullptr)
      client_->SelectionChanged();
  }
}

int32 TextDocument::FallbackStyleIndex(int32 offset)
{
  if (typingStyle_ && offset == selStart_ && selStart_ == selEnd_)
    return styles_.Index(*typingStyle_);
  if (runs_.Count() == 0)
    return styles_.Index(typingStyle_ ? *typingStyle_ : defaultStyle_);
  return runs_.StyleAt(offset > 0 ? offset - 1 : 0);
}

std::vector<StyleRun> TextDocument::ToStyleRuns(const text_run_array* runs, int32 length)
{
  std::vector<StyleRun> converted;
  if (runs == nullptr || !stylable_)
    return converted;
  int32 count = runs->Count();
  converted.reserve(count);
  for (int32 i = 0; i < count; i++) {
    const text_run& run = runs->runs[i];
    if (run.offset >= length)
      break;
    converted.push_back(StyleRun{run.offset, styles_.Index(TextStyle{run.font, run.color})});
  }
  return converted;
}

void TextDocument::PerformInsert(const char* text, int32 length, int32 offset,
                                 const text_run_array* runs)
{
  if (text == nullptr || length <= 0)
    return;
  offset = std::clamp<int32>(offset, 0, TextLength());
  int32 fallback = FallbackStyleIndex(offset);
  if (!stylable_ && runs_.Count() > 0)
    fallback = runs_.StyleAt(0);
  buffer_.Insert(offset, text, length);
  runs_.Inserted(offset, length, ToStyleRuns(runs, length), fallback);
  if (selStart_ >= offset)
    selStart_ += length;
  if (selEnd_ >= offset)
    selEnd_ += length;
  if (client_ != nullptr)
    client_->TextInserted(offset, length);
}

void TextDocument::PerformDelete(int32 start, int32 end)
{
  start = std::clamp<int32>(start, 0, TextLength());
  end = std::clamp<int32>(end, 0, TextLength());
  if (end <= start)
    return;
  if (runs_.Count() > 0 && end - start == TextLength())
    defaultStyle_ = styles_.At(runs_.StyleAt(0));
  buffer_.Remove(start, end);
  runs_.Removed(start, end);
  auto adjust = [start, end](int32 at) {
    if (at >= end)
      return at - (end - start);
    return at > start ? start : at;
  };
  selStart_ = adjust(selStart_);
  selEnd_ = adjust(selEnd_);
  if (client_ != nullptr)
    client_->TextRemoved(start, end);
}

void TextDocument::Select(int32 start, int32 end)
{
  int32 length = TextLength();
  start = std::clamp<int32>(start, 0, length);
  end = std::clamp<int32>(end, 0, length);
  if (end < start)
    std::swap(start, end);
  if (start == selStart_ && end == selEnd_)
    return;
  selStart_ = start;
  selEnd_ = end;
  typingStyle_.reset();
  if (client_ != nullptr)
    client_->SelectionChanged();
}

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
  if (!stylable_ || TextLength() == 0) {
    // One style for all the text: it and the style of text to come change together.
    defaultStyle_ = Merge(runs_.Count() > 0 ? StyleAt(0) : defaultStyle_, font, mode, color);
    typingStyle_.reset();
    SetFontAndColor(0, TextLength(), font, mode, color);
    return;
  }
  if (selStart_ == selEnd_) {
    typingStyle_ = Merge(InsertionStyle(), font, mode, color);
    return;
  }
  SetFontAndColor(selStart_, selEnd_, font, mode, color);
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
  runs_.Modify(start, end, [&](int32 style) {
    auto found = merged.find(style);
    if (found != merged.end())
      return found->second;
    int32 index = styles_.Index(Merge(styles_.At(style), font, mode, color));
    merged.emplace(style, index);
    return index;
  });
  if (client_ != nullptr)
    client_->StylesChanged(start, end);
}

const TextStyle& TextDocument::StyleAt(int32 offset) const
{
  if (runs_.Count() == 0)
    return defaultStyle_;
  return styles_.At(runs_.StyleAt(offset));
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
  if (typingStyle_ && selStart_ == selEnd_)
    return *typingStyle_;
  if (runs_.Count() == 0)
    return defaultStyle_;
  return StyleAt(selStart_ > 0 ? selStart_ - 1 : 0);
}

TextStyle TextDocument::TypedStyle() const
{
  return selStart_ < selEnd_ ? StyleAt(selStart_) : InsertionStyle();
}

std::unique_ptr<text_run_array> TextDocument::RunArray(int32 start, int32 end) const
{
  start = std::clamp<int32>(start, 0, TextLength());
  end = std::clamp<int32>(end, 0, TextLength());
  std::vector<StyleRun> slice = runs_.Slice(start, end);
  if (slice.empty()) {
    // An empty range still tells its style, as one run.
    slice.push_back(StyleRun{0, -1});
  }
  auto array = std::make_unique<text_run_array>(static_cast<int32>(slice.size()));
  for (size_t i = 0; i < slice.size(); i++) {
    const TextStyle& style = slice[i].style >= 0 ? styles_.At(slice[i].style) : StyleAt(start);
    array->runs[i] = text_run{slice[i].offset, style.font, style.color};
  }
  return array;
}

void TextDocument::SetRunArray(int32 start, int32 end, const text_run_array* runs)
{
  start = std::clamp<int32>(start, 0, TextLength());
  end = std::clamp<int32>(end, 0, TextLength());
  if (runs == nullptr || end <= start || runs->Count() == 0)
    return;
  if (!stylable_) {
    const text_run& first = runs->runs[0];
    SetFontAndColor(&first.font, B_FONT_ALL, &first.color);
    return;
  }
  // Each run is applied over its own stretch, which keeps this to one pass.
  int32 count = runs->Count();
  for (int32 i = 0; i < count; i++) {
    int32 from = start + std::max<int32>(i == 0 ? 0 : runs->runs[i].offset, 0);
    int32 to = i + 1 < count ? start + runs->runs[i + 1].offset : end;
    to = std::min(to, end);
    if (from >= to)
      continue;
    runs_.Apply(from, to, styles_.Index(TextStyle{runs->runs[i].font, runs->runs[i].color}));
  }
  if (client_ != nullptr)
    client_->StylesChanged(start, end);
}

void TextDocument::SetDefaultStyle(const TextStyle& style)
{
  defaultStyle_ = style;
}
