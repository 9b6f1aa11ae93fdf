// Moving a day's text with its style runs between text views: a week pane and the
// pane of a single-day window, or the year text and a week pane.
#pragma once

#include <GraphicsDefs.h>
#include <SupportDefs.h>

class PnTextView;

namespace day_panes {

// The year text's colour while the day panes edit, and the panes' while it does;
// white for the one that edits.
extern const rgb_color kReadOnlyColor;
extern const rgb_color kEditableColor;

// After a load: nothing to undo and nothing to write back. An undo then beeps
// instead of taking back the load.
void ForgetEdits(PnTextView* view);

// Replaces the whole text of to with [start, end) of from, runs included. Loading
// leaves to unmodified with nothing to undo.
void Load(const PnTextView* from, int32 start, int32 end, PnTextView* to);

// A single-day window is built: its pane takes the week pane's text.
void CopyToSingle(const PnTextView* weekPane, PnTextView* singlePane);

// A single-day window closes, on its own or closed by the week window: the week pane
// is editable again and, when the single-day window's pane was changed, takes its
// text and counts as changed, so that the next write-back carries it into the year.
void TakeBack(PnTextView* singlePane, PnTextView* weekPane);

} // namespace day_panes
