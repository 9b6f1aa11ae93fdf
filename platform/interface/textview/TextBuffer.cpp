#include "TextBuffer.h"

#include <algorithm>
#include <cstring>

namespace {
// A gap at least this large is opened on growth, so that typing reallocates rarely.
constexpr int32 kMinimumGap = 256;
} // namespace

TextBuffer::TextBuffer()
{
  // One byte stays beyond the text for the NUL that Text() writes.
  bytes_.assign(kMinimumGap + 1, '\0');
  gapEnd_ = kMinimumGap + 1;
}

int32 TextBuffer::Clamp(int32 offset) const
{
  return std::clamp<int32>(offset, 0, Length());
}

void TextBuffer::MoveGapTo(int32 offset) const
{
  if (offset == gapStart_)
    return;
  char* data = bytes_.data();
  if (offset < gapStart_) {
    int32 count = gapStart_ - offset;
    std::memmove(data + gapEnd_ - count, data + offset, count);
    gapStart_ -= count;
    gapEnd_ -= count;
  } else {
    int32 count = offset - gapStart_;
    std::memmove(data + gapStart_, data + gapEnd_, count);
    gapStart_ += count;
    gapEnd_ += count;
  }
}

void TextBuffer::MakeGap(int32 needed)
{
  // The gap keeps one spare byte for Text()'s terminator.
  if (GapLength() > needed)
    return;
  int32 length = Length();
  int32 grow = std::max<int32>({needed + 1, kMinimumGap, length / 8});
  int32 tail = static_cast<int32>(bytes_.size()) - gapEnd_;
  std::vector<char> bigger(static_cast<size_t>(length) + grow);
  std::memcpy(bigger.data(), bytes_.data(), gapStart_);
  std::memcpy(bigger.data() + bigger.size() - tail, bytes_.data() + gapEnd_, tail);
  gapEnd_ = static_cast<int32>(bigger.size()) - tail;
  bytes_.swap(bigger);
}

void TextBuffer::Insert(int32 offset, const char* bytes, int32 length)
{
  if (bytes == nullptr || length <= 0)
    return;
  offset = Clamp(offset);
  MakeGap(length);
  MoveGapTo(offset);
  std::memcpy(bytes_.data() + gapStart_, bytes, length);
  gapStart_ += length;
}

void TextBuffer::Remove(int32 from, int32 to)
{
  from = Clamp(from);
  to = Clamp(to);
  if (to <= from)
    return;
  MoveGapTo(from);
  gapEnd_ += to - from;
}

void TextBuffer::SetText(const char* bytes, int32 length)
{
  if (bytes == nullptr || length < 0)
    length = 0;
  std::vector<char> fresh(static_cast<size_t>(length) + kMinimumGap + 1);
  if (length > 0)
    std::memcpy(fresh.data(), bytes, length);
  bytes_.swap(fresh);
  gapStart_ = length;
  gapEnd_ = static_cast<int32>(bytes_.size());
}

char TextBuffer::ByteAt(int32 offset) const
{
  if (offset < 0 || offset >= Length())
    return 0;
  return offset < gapStart_ ? bytes_[offset] : bytes_[offset + GapLength()];
}

const char* TextBuffer::Text() const
{
  int32 length = Length();
  MoveGapTo(length);
  bytes_[length] = '\0';
  return bytes_.data();
}

int32 TextBuffer::GetText(int32 offset, int32 length, char* out) const
{
  if (out == nullptr)
    return 0;
  int32 from = Clamp(offset);
  int32 to = length > 0 ? Clamp(from + std::min(length, Length() - from)) : from;
  int32 copied = 0;
  if (from < gapStart_) {
    int32 first = std::min(to, gapStart_) - from;
    std::memcpy(out, bytes_.data() + from, first);
    copied = first;
  }
  if (to > gapStart_) {
    int32 start = std::max(from, gapStart_);
    std::memcpy(out + copied, bytes_.data() + start + GapLength(), to - start);
    copied += to - start;
  }
  out[copied] = '\0';
  return copied;
}
