// A text view's text and style runs as they were at one moment, to be read on another
// thread while the view goes on changing: what a writing thread takes instead of a
// copy. The bytes are not copied but lent (TextBuffer's LentText): a change the view
// makes while they are lent goes to a copy of its own, so a snapshot never sees it,
// and one taken while nothing changes costs no copy at all. The runs are copied in
// their small form (an offset and a style number, 8 bytes each).
//
//   TextSnapshot snapshot = view->Snapshot();   // on the view's thread, under its lock
//   ... on another thread:
//   std::string text = snapshot.Text();
//   std::vector<text_run> runs = snapshot.Runs();
//   snapshot.Release();                         // the view changes in place again
#pragma once

#include <SupportDefs.h>

#include "StyleRunBuffer.h"
#include "TextBuffer.h"
#include "TextRun.h"
#include "TextStyle.h"

#include <string>
#include <vector>

class TextSnapshot {
public:
  TextSnapshot() = default;
  TextSnapshot(TextSnapshot&&) noexcept = default;
  TextSnapshot& operator=(TextSnapshot&&) noexcept = default;

  int32 Length() const { return fText.Length(); }
  // The text, copied on the caller's thread.
  std::string Text() const;
  // Appends the text to out.
  void AppendText(std::string* out) const;
  // The runs as the view's RunArray(0, TextLength()) gave them then: an empty text
  // has one run, in the style it would give new text.
  std::vector<text_run> Runs() const;
  // Lets go of the view's bytes; the snapshot is empty afterwards.
  void Release();

private:
  friend class TextDocument;
  LentText fText;
  std::vector<StyleRun> fRuns;
  // The view's style table as the runs number it.
  std::vector<TextStyle> fStyles;
  // The style of the text's first byte, or of new text in an empty one.
  TextStyle fFirstStyle;
};
