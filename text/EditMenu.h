// The Edit menu of the week window, the single-day windows and the year file window:
// "Make Editable", "Undo", "Cut", "Copy", "Paste" and "Select All", every item sent to
// the window's focused view and on to the window, and what its commands do to a text
// view.
#pragma once

class BMenu;
class BMessage;
class BWindow;
class PnTextView;

BMenu* BuildEditMenu(BWindow* window);

// The window's text edits (or not): "Make Editable" marked and "Undo", "Cut" and
// "Paste" enabled (or unmarked and disabled). "Copy" and "Select All" always work.
void SetEditMenuState(BMenu* editMenu, bool editing);

// B_CUT, B_COPY and B_PASTE with the system clipboard, B_SELECT_ALL and "Undo" on
// view; false when the message is none of them.
bool ApplyEditCommand(PnTextView* view, BMessage* message);
