// What a TextDocument asks of the view it belongs to. Every change of the text is
// first offered to the two hooks, which record what they like and then perform it
// through TextDocument::PerformInsert / PerformDelete; the notices follow each
// performed change.
#pragma once

#include <SupportDefs.h>

struct text_run_array;

class TextDocumentClient {
public:
  virtual ~TextDocumentClient() = default;

  virtual void InsertText(const char* text, int32 length, int32 offset,
                          const text_run_array* runs) = 0;
  virtual void DeleteText(int32 start, int32 end) = 0;

  virtual void TextInserted(int32 /*offset*/, int32 /*length*/) {}
  virtual void TextRemoved(int32 /*from*/, int32 /*to*/) {}
  virtual void StylesChanged(int32 /*from*/, int32 /*to*/) {}
  virtual void SelectionChanged() {}
};
