// The text as its owner last took it (loaded, written back, saved), and where the text
// has been changed since, so that a text edited back to it (an undo, a letter typed and
// rubbed out) is known to be that text again. Each edit costs a few comparisons; only
// when the length is the baseline's again are the bytes of the changed stretch
// compared, never the whole text.
#pragma once

#include <string>
#include <string_view>

#include <SupportDefs.h>

class TextBaseline {
public:
  // From now on edits are measured against text.
  void Take(std::string_view text);
  // Nothing to compare with until the next Take: the text counts as changed.
  void Forget();
  bool Known() const { return fKnown; }

  // The text changed: [start, end) went, or length bytes came in at offset.
  void Deleted(int32 start, int32 end);
  void Inserted(int32 offset, int32 length);

  // Whether the text might be the baseline again: known, and as long as it. Then only
  // the bytes of [*start, *end) of the text can differ from it.
  bool MayBeBack(int32* start, int32* end) const;
  // Whether bytes, the text's [start, end) of MayBeBack, are the baseline's there; when
  // they are, the text is the baseline and the changed stretch starts afresh.
  bool IsBack(std::string_view bytes);

private:
  std::string fText;
  bool fKnown = false;
  // Nothing changed since Take, or since the text came back to it.
  bool fUnchanged = true;
  // Before fStart and from fEnd on (in the text's offsets) the text is the baseline's,
  // and the text is fDelta bytes longer than it.
  int32 fStart = 0;
  int32 fEnd = 0;
  int64 fDelta = 0;
};
