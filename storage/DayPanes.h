// Moving a day's text with its style runs between text views (the year text and a
// week pane, a week pane and the pane of a single-day window) through the private
// clipboard "pnclip", as the text view's own copy and paste move text and runs.
#pragma once

#include <GraphicsDefs.h>
#include <SupportDefs.h>

class BClipboard;
class PnTextView;

namespace day_panes {

// The year text's colour while the day panes edit, and the panes' while it does;
// white for the one that edits.
extern const rgb_color kReadOnlyColor;
extern const rgb_color kEditableColor;

// Each transfer creates the private clipboard anew and deletes it when it is done.
inline constexpr char kClipboardName[] = "pnclip";

// After a load: nothing to undo and nothing to write back. An undo then beeps
// instead of taking back the load.
void ForgetEdits(PnTextView* view);

// Replaces [toStart, toEnd) of to with [start, end) of from, runs included. An empty
// range of from leaves the range of to empty: the clipboard's older content never
// stands in for it.
void Transfer(PnTextView* from, int32 start, int32 end, PnTextView* to, int32 toStart, int32 toEnd,
              BClipboard* clipboard);

// Replaces the whole text of to with [start, end) of from; to comes out unmodified
// with nothing to undo.
void Load(PnTextView* from, int32 start, int32 end, PnTextView* to, BClipboard* clipboard);

// A single-day window is built: its pane takes the week pane's text.
void CopyToSingle(PnTextView* weekPane, PnTextView* singlePane);

// A single-day window closes, on its own or closed by the week window: the week pane
// is editable again and, when the single-day window's pane was changed, takes its
// text and counts as changed, so that the next write-back carries it into the year.
void TakeBack(PnTextView* singlePane, PnTextView* weekPane);

} // namespace day_panes
