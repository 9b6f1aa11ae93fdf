// The popup menus of the Qt layer: a real QMenu built from a kit menu each time one
// opens. The header stays free of Qt so that the testing support can reach the open
// popup the way a person does, by clicks and key presses.
#pragma once

#include <string>

#include "PopupMenuHost.h"
#include "SupportDefs.h"

namespace pn_qt {

// The host the Qt layer installs (set_popup_menu_host) when the application starts.
PopupMenuHost* qt_popup_menu_host();

// How many popups are open now (a menu and its open submenus).
int32 open_popup_count();
// How many items (separators included) the innermost open popup shows.
int32 open_popup_item_count();
// The label of an item of the innermost open popup as a person reads it (its letter
// not marked, its shortcut not shown), and whether it can be chosen.
std::string open_popup_item_label(int32 index);
bool open_popup_item_enabled(int32 index);
// Clicks the item at `index` of the innermost open popup with real mouse events; a
// submenu item opens its submenu. B_BAD_INDEX past its items, B_NO_INIT when none is open.
status_t click_open_popup_item(int32 index);
// The pointer moved to (or, with `press`, pressed and released at) a point on the
// screen, as the innermost open popup gets it while it holds the mouse.
status_t pointer_in_open_popup(BPoint screenWhere, bool press);
// Sends a key press (B_DOWN_ARROW, B_UP_ARROW, B_RIGHT_ARROW, B_LEFT_ARROW, B_ENTER,
// B_ESCAPE, or a printable character) to the innermost open popup.
status_t press_key_in_open_popup(uint32 key);

} // namespace pn_qt
