// The model of a text view as plain C++: UTF-8 bytes, style runs over a shared style
// table, the selection and the typing style, all offsets in bytes. Tests drive it
// without a window; the view registers as its client.
#pragma once

#include <Font.h>
#include <GraphicsDefs.h>
#include <SupportDefs.h>

#include "StyleRunBuffer.h"
#include "StyleTable.h"
#include "TextBuffer.h"
#include "TextRun.h"
#include "TextSnapshot.h"

#include <memory>
#include <optional>
#include <string>

class TextDocumentClient;

class TextDocument {
public:
  TextDocument();

  void SetClient(TextDocumentClient* client) { fClient = client; }

  // Reading.
  const char* Text() const { return fBuffer.Text(); }
  int32 TextLength() const { return fBuffer.Length(); }
  void GetText(int32 offset, int32 length, char* out) const
  {
    fBuffer.GetText(offset, length, out);
  }
  char ByteAt(int32 offset) const { return fBuffer.ByteAt(offset); }
  const TextBuffer& Buffer() const { return fBuffer; }
  const StyleRunBuffer& Runs() const { return fRuns; }
  const StyleTable& Styles() const { return fStyles; }

  // Editing through the client's hooks. Offsets are clamped to the text.
  void Insert(int32 offset, const char* text, int32 length, const text_run_array* runs);
  void Delete(int32 start, int32 end);
  // Replaces the whole text (a deletion, then an insertion).
  void SetText(const char* text, int32 length, const text_run_array* runs);
  // The same with a text the document may keep as it is, without copying its bytes; the
  // hooks see the insertion as any other.
  void SetText(std::string&& text, const text_run_array* runs);
  // Replaces the selection, as typing and pasting do, and leaves the caret after it.
  void ReplaceSelection(const char* text, int32 length, const text_run_array* runs);

  // What the hooks' base versions do.
  void PerformInsert(const char* text, int32 length, int32 offset, const text_run_array* runs);
  void PerformDelete(int32 start, int32 end);

  // Selection; an empty range is a caret.
  void Select(int32 start, int32 end);
  int32 SelectionStart() const { return fSelStart; }
  int32 SelectionEnd() const { return fSelEnd; }

  // Styles.
  void SetStylable(bool stylable) { fStylable = stylable; }
  bool IsStylable() const { return fStylable; }
  // Applies font (the properties in mode; none for a null font) and color (none when
  // null) to the selection, or to the typing style when nothing is selected.
  void SetFontAndColor(const BFont* font, uint32 mode, const rgb_color* color);
  void SetFontAndColor(int32 start, int32 end, const BFont* font, uint32 mode,
                       const rgb_color* color);
  void GetFontAndColor(int32 offset, BFont* font, rgb_color* color) const;
  // The style new text at the caret takes.
  TextStyle InsertionStyle() const;
  // The index in the style table of InsertionStyle().
  int32 InsertionStyleIndex() { return fStyles.Index(InsertionStyle()); }
  // The style typed text takes: the insertion style at a caret, the style of the
  // selection's first byte over a selection (which the typing replaces).
  TextStyle TypedStyle() const;
  int32 TypedStyleIndex() { return fStyles.Index(TypedStyle()); }
  // The runs of [start, end), offsets from start; an empty range gives the one run
  // in force there.
  std::unique_ptr<text_run_array> RunArray(int32 start, int32 end) const;
  // The text and its runs as they are now, for another thread to read (TextSnapshot).
  TextSnapshot Snapshot() const;
  void SetRunArray(int32 start, int32 end, const text_run_array* runs);
  // The style of an empty text and of text inserted into one.
  void SetDefaultStyle(const TextStyle& style);
  const TextStyle& DefaultStyle() const { return fDefaultStyle; }
  const TextStyle& StyleAt(int32 offset) const;

  size_t MemoryUsed() const { return fBuffer.Capacity() + fRuns.Capacity(); }

private:
  std::vector<StyleRun> ToStyleRuns(const text_run_array* runs, int32 length);
  int32 FallbackStyleIndex(int32 offset);
  static TextStyle Merge(const TextStyle& style, const BFont* font, uint32 mode,
                         const rgb_color* color);

  TextDocumentClient* fClient = nullptr;
  TextBuffer fBuffer;
  StyleTable fStyles;
  StyleRunBuffer fRuns;
  TextStyle fDefaultStyle;
  std::optional<TextStyle> fTypingStyle;
  bool fStylable = false;
  int32 fSelStart = 0;
  int32 fSelEnd = 0;
  // The string a whole-text insertion under way may take over (SetText's).
  std::string* fAdoptable = nullptr;
};
