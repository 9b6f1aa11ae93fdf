// The text as a view lays it out and draws it: the document's bytes and style runs,
// and while an input method composes, the composition in place of the range that its
// commit will replace (the caret, or the selection), in the style it will be typed in.
// Offsets here count bytes of the text as shown; without a composition they are the
// document's.
#pragma once

#include <SupportDefs.h>

#include "StyleRunBuffer.h"
#include "TextBuffer.h"

#include <string>

class ShownText {
public:
  ShownText(const TextBuffer& text, const StyleRunBuffer& runs) : fText(text), fRuns(runs) {}

  // The composition stands in for [from, to) of the document.
  void Compose(int32 from, int32 to, const std::string& text, int32 style);
  void EndComposition() { fComposing = false; }
  bool IsComposing() const { return fComposing; }
  // Where the composition starts, the document's range it stands in for, and what it
  // holds.
  int32 CompositionStart() const { return fFrom; }
  int32 ReplacedEnd() const { return fTo; }
  const std::string& Composition() const { return fComposition; }
  int32 CompositionStyle() const { return fStyle; }

  int32 Length() const
  {
    return fComposing ? fText.Length() - (fTo - fFrom) + Composed() : fText.Length();
  }
  // 0 outside the text.
  char ByteAt(int32 offset) const
  {
    return fComposing ? ComposedByteAt(offset) : fText.ByteAt(offset);
  }
  // As TextBuffer::GetText: out holds length + 1 bytes; returns the bytes copied.
  int32 GetText(int32 offset, int32 length, char* out) const
  {
    return fComposing ? ComposedGetText(offset, length, out) : fText.GetText(offset, length, out);
  }
  // The first line feed at or after from; Length() when there is none.
  int32 LineFeedFrom(int32 from) const;

  // The runs over the text as shown, as StyleRunBuffer gives them (neighbours may
  // share a style around the composition).
  int32 RunCount() const { return fComposing ? ComposedRunCount() : fRuns.Count(); }
  StyleRun RunAt(int32 index) const
  {
    return fComposing ? ComposedRunAt(index) : fRuns.RunAt(index);
  }
  // The run in force at offset, or -1 when there are none.
  int32 RunIndexAt(int32 offset) const
  {
    return fComposing ? ComposedRunIndexAt(offset) : fRuns.IndexAt(offset);
  }

  // A document offset as shown: one inside the replaced range, or at its start, is
  // where the composition starts.
  int32 ToShown(int32 offset) const;
  // A shown offset in the document: one inside the composition is where it goes.
  int32 ToDocument(int32 offset) const;

private:
  // The same while composing.
  char ComposedByteAt(int32 offset) const;
  int32 ComposedGetText(int32 offset, int32 length, char* out) const;
  int32 ComposedRunCount() const;
  StyleRun ComposedRunAt(int32 index) const;
  int32 ComposedRunIndexAt(int32 offset) const;

  int32 Composed() const { return static_cast<int32>(fComposition.size()); }
  // How far the text after the composition lies from where it lies in the document.
  int32 Shift() const { return Composed() - (fTo - fFrom); }
  // Shown runs: those before the composition, the composition's, the one in force at
  // the end of the replaced range, and the document's after it.
  int32 RunsBefore() const;
  bool HasResumedRun() const { return fTo < fText.Length() && fRuns.Count() > 0; }

  const TextBuffer& fText;
  const StyleRunBuffer& fRuns;
  bool fComposing = false;
  int32 fFrom = 0;
  int32 fTo = 0;
  std::string fComposition;
  int32 fStyle = 0;
};
