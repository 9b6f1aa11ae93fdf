// Moving a day's text with its style runs between text views (the year text and a
// week pane, a week pane and the pane of a single-day window) through the private
// clipboard "pnclip", as the text view's own copy and paste move text and runs.
#pragma once

#include <GraphicsDefs.h>
#include <SupportDefs.h>

class BClipboard;
class BLooper;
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

// A single-day window is built (GetSingle): its pane takes the week pane's text. The
// week window builds it while it handles a message; the new window has handled
// nothing yet.
void CopyToSingle(PnTextView* weekPane, PnTextView* singlePane);

// A single-day window closes, on its own or closed by the week window: the week pane
// is editable again and, when the single-day window's pane was changed, takes its
// text and counts as changed, so that the next write-back carries it into the year.
// Both windows must be locked.
void TakeBack(PnTextView* singlePane, PnTextView* weekPane);

// How long a hand-over waits for the other window's lock when another thread holds it.
// On the UI thread, where every window runs, the lock of a window suspended in an
// alert fails at once.
inline constexpr bigtime_t kHandOverWait = 2000000;

// PutSingle: the single-day window that closes on its own (it holds its own lock while
// it handles the message) hands its day back with the week window locked. When the week window
// cannot be locked (it is asking a question in an alert, or busy beyond wait), nothing moves: the
// text stays in the single-day window, which must stay open, the week pane stays read-only, and the
// lock's status is returned.
status_t PutSingle(BLooper* weekWindow, PnTextView* weekPane, PnTextView* singlePane,
                   bigtime_t wait = kHandOverWait);

// GetViewBack: the week window (holding its own lock) takes a day back from
// a single-day window it is closing, with that window locked around the copy. When it
// cannot be locked, nothing moves and the lock's status is returned: the single-day
// window keeps its text and must not be closed.
status_t GetViewBack(BLooper* singleWindow, PnTextView* singlePane, PnTextView* weekPane,
                     bigtime_t wait = kHandOverWait);

} // namespace day_panes
