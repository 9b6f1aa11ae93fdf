// The bytes of a text view: UTF-8 kept in a gap buffer, so that typing at one place
// moves no more than the bytes between the last edit and this one. The bytes can be
// lent to a reader on another thread without a copy (LentText): while they are lent,
// a change is made to a copy the buffer takes for itself, so the reader never sees it.
#pragma once

#include <SupportDefs.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

// The buffer's bytes and how many loans hold them.
struct LentBytes {
  std::string bytes;
  std::atomic<int32> loans{0};
};

// The bytes of a text buffer as they were when it lent them, to be read on any thread
// while the buffer goes on changing. Moving passes the loan on; the loan ends with
// Return or when the last holder goes.
class LentText {
public:
  LentText() = default;
  LentText(LentText&& other) noexcept;
  LentText& operator=(LentText&& other) noexcept;
  LentText(const LentText&) = delete;
  LentText& operator=(const LentText&) = delete;
  ~LentText() { Return(); }

  int32 Length() const { return fLength; }
  // The text in two parts: the bytes before the buffer's gap and those after it.
  std::string_view Head() const;
  std::string_view Tail() const;
  // Ends the loan: the buffer changes its bytes in place again.
  void Return();

private:
  friend class TextBuffer;
  std::shared_ptr<LentBytes> fBytes;
  int32 fGapStart = 0;
  int32 fGapEnd = 0;
  int32 fLength = 0;
};

class TextBuffer {
public:
  TextBuffer();
  // One buffer's bytes are never shared with another's.
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;
  TextBuffer(TextBuffer&&) = default;
  TextBuffer& operator=(TextBuffer&&) = default;

  int32 Length() const { return static_cast<int32>(fStore->bytes.size()) - GapLength(); }

  // Offsets are clamped to [0, Length()]; a negative length inserts nothing.
  void Insert(int32 offset, const char* bytes, int32 length);
  void Remove(int32 from, int32 to);
  void SetText(const char* bytes, int32 length);
  // Takes these bytes as the whole text, without copying them when the string has room
  // for the gap beyond its length (a text read from a file, made for it).
  void Adopt(std::string&& bytes);

  // 0 for an offset outside the text.
  char ByteAt(int32 offset) const;
  // The first offset in [from, to) that holds byte, or to when none does; the gap
  // stays where it is.
  int32 Find(char byte, int32 from, int32 to) const;

  // The whole text as one NUL-terminated buffer, valid until the next change.
  const char* Text() const;

  // Copies [offset, offset + length) clamped to the text into out and NUL-terminates
  // it; out must hold length + 1 bytes. Returns the bytes copied.
  int32 GetText(int32 offset, int32 length, char* out) const;

  // The bytes as they are now, lent without a copy.
  LentText Lend() const;

  // Bytes that are kept allocated, for the memory figures of the benchmark.
  size_t Capacity() const { return fStore->bytes.capacity(); }

private:
  int32 GapLength() const { return fGapEnd - fGapStart; }
  int32 Clamp(int32 offset) const;
  void MoveGapTo(int32 offset) const;
  void MakeGap(int32 needed);
  // The gap a text of this length is given when it is set or grows.
  static int32 GapFor(int32 length);
  // Before the bytes change: bytes out on loan are copied first, and the copy changes.
  void Own() const;
  // Before all of the bytes are replaced: nothing to copy.
  void Renew();
  bool IsLent() const;

  // The gap moves on reads of Text(), which leave the text unchanged.
  mutable std::shared_ptr<LentBytes> fStore = std::make_shared<LentBytes>();
  mutable int32 fGapStart = 0;
  mutable int32 fGapEnd = 0;
};
