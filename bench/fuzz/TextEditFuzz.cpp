// Reads random bytes as a script of edits on a text document with its layout: inserts,
// deletions, selections, style changes over ranges, layout queries and an input
// method's composition over the selection, kept in step as the view keeps it. Nothing
// may fault, and after every step the text as shown, its runs and its lines must agree.
#include <RunArrayFlattener.h>
#include <StyleRunBuffer.h>
#include <TextDocument.h>
#include <TextLayout.h>
#include <Utf8.h>

#include <cstdlib>
#include <string>

namespace {

class Script {
public:
  Script(const uint8_t* data, size_t size) : fData(data), size_(size) {}
  bool More() const { return at_ < size_; }
  uint8_t Byte() { return at_ < size_ ? fData[at_++] : 0; }
  int32 Offset(int32 length) { return length > 0 ? (Byte() << 8 | Byte()) % (length + 1) : 0; }
  std::string Bytes(size_t count)
  {
    std::string bytes;
    while (count-- > 0 && More())
      bytes += static_cast<char>(Byte());
    return bytes;
  }

private:
  const uint8_t* fData;
  size_t size_;
  size_t at_ = 0;
};

void Check(bool condition)
{
  if (!condition)
    std::abort();
}

void CheckRuns(const TextDocument& document)
{
  const StyleRunBuffer& runs = document.Runs();
  Check(runs.TextLength() == document.TextLength());
  if (document.TextLength() == 0)
    return;
  Check(runs.Count() > 0 && runs.RunAt(0).offset == 0);
  for (int32 i = 1; i < runs.Count(); i++) {
    Check(runs.RunAt(i - 1).offset < runs.RunAt(i).offset);
    Check(runs.RunAt(i - 1).style != runs.RunAt(i).style);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Script script(data, size);
  TextDocument document;
  document.SetStylable(true);
  TextLayout layout(document.Buffer(), document.Runs());
  layout.SetWrap(true, 120);
  bool laidOut = false;
  std::string composed;
  while (script.More()) {
    int32 length = document.TextLength();
    switch (script.Byte() % 10) {
    case 0: {
      std::string bytes = script.Bytes(script.Byte() % 16);
      int32 at = script.Offset(length);
      document.Insert(at, bytes.data(), static_cast<int32>(bytes.size()), nullptr);
      if (laidOut)
        layout.TextInserted(at, static_cast<int32>(bytes.size()));
      break;
    }
    case 1: {
      int32 from = script.Offset(length), to = script.Offset(length);
      if (from > to)
        std::swap(from, to);
      document.Delete(from, to);
      if (laidOut)
        layout.TextRemoved(from, to);
      break;
    }
    case 2:
      document.Select(script.Offset(length), script.Offset(length));
      break;
    case 3: {
      BFont font;
      font.SetSize(static_cast<float>(script.Byte() % 40 + 1));
      rgb_color color = {script.Byte(), 0, 0, 0};
      int32 from = script.Offset(length), to = script.Offset(length);
      uint32 modes[] = {B_FONT_ALL, B_FONT_SIZE, B_FONT_FAMILY_AND_STYLE};
      document.SetFontAndColor(std::min(from, to), std::max(from, to), &font,
                               modes[script.Byte() % 3], &color);
      if (laidOut)
        layout.StylesChanged(std::min(from, to), std::max(from, to));
      break;
    }
    case 4: {
      std::string bytes = script.Bytes(script.Byte());
      auto runs = RunArrayFlattener::Unflatten(bytes.data(), bytes.size());
      int32 from = script.Offset(length), to = script.Offset(length);
      document.SetRunArray(std::min(from, to), std::max(from, to), runs.get());
      if (laidOut)
        layout.StylesChanged(std::min(from, to), std::max(from, to));
      break;
    }
    case 5: {
      // Offsets of the text as shown, which a composition lengthens.
      int32 shown = layout.Shown().Length();
      float x = script.Byte(), y = script.Byte();
      int32 offset = layout.OffsetAt(x, y);
      Check(offset >= 0 && offset <= shown);
      laidOut = true;
      TextLine line = layout.LineAt(script.Offset(shown));
      Check(line.start <= line.end && line.end <= shown);
      break;
    }
    case 6: {
      std::string bytes = script.Bytes(script.Byte() % 64);
      document.SetText(bytes.data(), static_cast<int32>(bytes.size()), nullptr);
      layout.Invalidate();
      layout.EndComposition();
      composed.clear();
      laidOut = false;
      break;
    }
    case 7:
      composed = script.Bytes(script.Byte() % 24);
      break;
    case 8:
      composed.clear();
      break;
    default: {
      auto runs = document.RunArray(script.Offset(length), script.Offset(length));
      std::vector<uint8> flat = RunArrayFlattener::Flatten(*runs);
      Check(RunArrayFlattener::Unflatten(flat.data(), flat.size()) != nullptr);
    }
    }
    // The composition stands over the selection, as the view keeps it.
    if (composed.empty())
      layout.EndComposition();
    else
      layout.SetComposition(document.SelectionStart(), document.SelectionEnd(), composed,
                            document.TypedStyleIndex());
    CheckRuns(document);
    if (laidOut) {
      // The lines cover the text as shown in order.
      const ShownText& shown = layout.Shown();
      int32 next = 0;
      for (const TextLine& line : layout.LinesBetween(0, 1e9f)) {
        Check(line.start == next);
        next =
            line.end < shown.Length() && shown.ByteAt(line.end) == '\n' ? line.end + 1 : line.end;
      }
      Check(next == shown.Length());
    }
  }
  // Ending the composition gives back the document's own lines.
  layout.EndComposition();
  if (laidOut) {
    // What the edits left equals a layout made afresh.
    TextLayout fresh(document.Buffer(), document.Runs());
    fresh.SetWrap(true, 120);
    std::vector<TextLine> expected = fresh.LinesBetween(0, 1e9f);
    std::vector<TextLine> kept = layout.LinesBetween(0, 1e9f);
    Check(expected.size() == kept.size());
    for (size_t i = 0; i < expected.size(); i++) {
      Check(expected[i].start == kept[i].start && expected[i].end == kept[i].end);
      Check(expected[i].top == kept[i].top && expected[i].height == kept[i].height);
    }
    // The widest line, kept across the edits, too.
    Check(fresh.Width() == layout.Width());
  }
  return 0;
}
