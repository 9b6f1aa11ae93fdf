#include "TextBuffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
// A gap at least this large is opened on growth, so that typing reallocates rarely.
constexpr int32 kMinimumGap = 256;
} // namespace

LentText::LentText(LentText&& other) noexcept
    : fBytes(std::move(other.fBytes)), fGapStart(other.fGapStart), fGapEnd(other.fGapEnd),
      fLength(other.fLength)
{
  other.fLength = 0;
}

LentText& LentText::operator=(LentText&& other) noexcept
{
  if (this != &other) {
    Return();
    fBytes = std::move(other.fBytes);
    fGapStart = other.fGapStart;
    fGapEnd = other.fGapEnd;
    fLength = other.fLength;
    other.fLength = 0;
  }
  return *this;
}

std::string_view LentText::Head() const
{
  if (fBytes == nullptr)
    return {};
  return std::string_view(fBytes->bytes.data(), static_cast<size_t>(fGapStart));
}

std::string_view LentText::Tail() const
{
  if (fBytes == nullptr)
    return {};
  return std::string_view(fBytes->bytes.data() + fGapEnd, static_cast<size_t>(fLength - fGapStart));
}

void LentText::Return()
{
  if (fBytes == nullptr)
    return;
  // Releases what this thread read to the buffer's next change (Own).
  fBytes->loans.fetch_sub(1, std::memory_order_release);
  fBytes.reset();
  fLength = 0;
}

TextBuffer::TextBuffer()
{
  // One byte stays beyond the text for the NUL that Text() writes.
  fStore->bytes.assign(kMinimumGap + 1, '\0');
  fGapEnd = kMinimumGap + 1;
}

void TextBuffer::Own() const
{
  if (!IsLent())
    return;
  // The loan keeps the old bytes; the buffer goes on with a copy.
  auto own = std::make_shared<LentBytes>();
  own->bytes = fStore->bytes;
  fStore = std::move(own);
}

bool TextBuffer::IsLent() const
{
  return fStore->loans.load(std::memory_order_acquire) != 0;
}

void TextBuffer::Renew()
{
  if (IsLent())
    fStore = std::make_shared<LentBytes>();
}

LentText TextBuffer::Lend() const
{
  LentText lent;
  fStore->loans.fetch_add(1, std::memory_order_relaxed);
  lent.fBytes = fStore;
  lent.fGapStart = fGapStart;
  lent.fGapEnd = fGapEnd;
  lent.fLength = Length();
  return lent;
}

int32 TextBuffer::Clamp(int32 offset) const
{
  return std::clamp<int32>(offset, 0, Length());
}

void TextBuffer::MoveGapTo(int32 offset) const
{
  if (offset == fGapStart)
    return;
  Own();
  char* data = fStore->bytes.data();
  if (offset < fGapStart) {
    int32 count = fGapStart - offset;
    std::memmove(data + fGapEnd - count, data + offset, count);
    fGapStart -= count;
    fGapEnd -= count;
  } else {
    int32 count = offset - fGapStart;
    std::memmove(data + fGapStart, data + fGapEnd, count);
    fGapStart += count;
    fGapEnd += count;
  }
}

int32 TextBuffer::GapFor(int32 length)
{
  // An eighth of the text: typing into a long text grows it rarely.
  return std::max<int32>(kMinimumGap, length / 8);
}

void TextBuffer::MakeGap(int32 needed)
{
  // The gap keeps one spare byte for Text()'s terminator.
  if (GapLength() > needed)
    return;
  int32 length = Length();
  // Room for what comes, and a gap as large as the longer text has.
  int32 grow = needed + 1 + GapFor(length + needed);
  int32 tail = static_cast<int32>(fStore->bytes.size()) - fGapEnd;
  // Room the bytes were given beyond their length (a text read from a file, made for
  // this) takes the gap without a copy of the text: only what follows it moves. Lent
  // bytes are never changed in place.
  const size_t spare = fStore->bytes.capacity() - fStore->bytes.size();
  if (!IsLent() && spare > static_cast<size_t>(needed)) {
    grow = static_cast<int32>(std::min<size_t>(spare, static_cast<size_t>(grow)));
    fStore->bytes.resize(fStore->bytes.size() + grow);
    char* data = fStore->bytes.data();
    std::memmove(data + fGapEnd + grow, data + fGapEnd, tail);
    fGapEnd += grow;
    return;
  }
  // Each byte of the new buffer written once: the text before the gap, the gap, the
  // text after it.
  const std::string& bytes = fStore->bytes;
  std::string bigger;
  bigger.reserve(static_cast<size_t>(length) + grow);
  bigger.append(bytes.data(), fGapStart);
  bigger.resize(static_cast<size_t>(fGapStart) + grow);
  bigger.append(bytes.data() + fGapEnd, tail);
  fGapEnd = fGapStart + grow;
  // Lent bytes stay as they are; the bigger ones are the buffer's own.
  Renew();
  fStore->bytes.swap(bigger);
}

void TextBuffer::Insert(int32 offset, const char* bytes, int32 length)
{
  if (bytes == nullptr || length <= 0)
    return;
  offset = Clamp(offset);
  MakeGap(length);
  MoveGapTo(offset);
  Own();
  std::memcpy(fStore->bytes.data() + fGapStart, bytes, length);
  fGapStart += length;
}

void TextBuffer::Remove(int32 from, int32 to)
{
  from = Clamp(from);
  to = Clamp(to);
  if (to <= from)
    return;
  MoveGapTo(from);
  fGapEnd += to - from;
}

void TextBuffer::SetText(const char* bytes, int32 length)
{
  if (bytes == nullptr || length < 0)
    length = 0;
  // The text and a gap after it, each byte written once.
  std::string fresh;
  fresh.reserve(static_cast<size_t>(length) + GapFor(length) + 1);
  if (length > 0)
    fresh.append(bytes, length);
  fresh.resize(static_cast<size_t>(length) + GapFor(length) + 1);
  Renew();
  fStore->bytes.swap(fresh);
  fGapStart = length;
  fGapEnd = static_cast<int32>(fStore->bytes.size());
}

void TextBuffer::Adopt(std::string&& bytes)
{
  const auto length = static_cast<int32>(bytes.size());
  bytes.resize(bytes.size() + kMinimumGap + 1);
  Renew();
  fStore->bytes = std::move(bytes);
  fGapStart = length;
  fGapEnd = static_cast<int32>(fStore->bytes.size());
}

char TextBuffer::ByteAt(int32 offset) const
{
  if (offset < 0 || offset >= Length())
    return 0;
  const std::string& bytes = fStore->bytes;
  return offset < fGapStart ? bytes[offset] : bytes[offset + GapLength()];
}

int32 TextBuffer::Find(char byte, int32 from, int32 to) const
{
  from = Clamp(from);
  to = Clamp(to);
  const char* data = fStore->bytes.data();
  // Before the gap, then after it.
  if (from < fGapStart) {
    const int32 end = std::min(to, fGapStart);
    if (const void* found = std::memchr(data + from, byte, end - from))
      return static_cast<int32>(static_cast<const char*>(found) - data);
    from = end;
  }
  if (from < to) {
    const int32 gap = GapLength();
    if (const void* found = std::memchr(data + from + gap, byte, to - from))
      return static_cast<int32>(static_cast<const char*>(found) - data) - gap;
  }
  return to;
}

const char* TextBuffer::Text() const
{
  int32 length = Length();
  MoveGapTo(length);
  // Written only when it is not there yet: lent bytes are not touched.
  if (fStore->bytes[length] != '\0') {
    Own();
    fStore->bytes[length] = '\0';
  }
  return fStore->bytes.data();
}

int32 TextBuffer::GetText(int32 offset, int32 length, char* out) const
{
  if (out == nullptr)
    return 0;
  int32 from = Clamp(offset);
  int32 to = length > 0 ? Clamp(from + std::min(length, Length() - from)) : from;
  int32 copied = 0;
  const char* data = fStore->bytes.data();
  if (from < fGapStart) {
    int32 first = std::min(to, fGapStart) - from;
    std::memcpy(out, data + from, first);
    copied = first;
  }
  if (to > fGapStart) {
    int32 start = std::max(from, fGapStart);
    std::memcpy(out + copied, data + start + GapLength(), to - start);
    copied += to - start;
  }
  out[copied] = '\0';
  return copied;
}
