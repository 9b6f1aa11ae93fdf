// What a screen reader is told about a view: its role, name and state, and the parts
// it draws itself (a tab view's tabs, a menu bar's menus and their items). Views
// describe themselves; the display layer turns the description into the desktop's
// accessibility objects, and builds them only when an assistive technology asks.
#pragma once

#include <string>
#include <vector>

#include "Rect.h"
#include "SupportDefs.h"

enum accessible_role : uint32 {
  B_ACCESSIBLE_PANE = 0,
  B_ACCESSIBLE_TEXT,
  B_ACCESSIBLE_PUSH_BUTTON,
  B_ACCESSIBLE_CHECK_BOX,
  B_ACCESSIBLE_LABEL,
  B_ACCESSIBLE_PANEL,
  B_ACCESSIBLE_PAGE_TAB_LIST,
  B_ACCESSIBLE_PAGE_TAB,
  B_ACCESSIBLE_SCROLL_BAR,
  B_ACCESSIBLE_MENU_BAR,
  B_ACCESSIBLE_MENU,
  B_ACCESSIBLE_MENU_ITEM,
  B_ACCESSIBLE_SEPARATOR,
  B_ACCESSIBLE_COMBO_BOX,
  B_ACCESSIBLE_ALERT,
  // A grid of cells (a month calendar), its cells and the headers of its columns.
  B_ACCESSIBLE_TABLE,
  B_ACCESSIBLE_TABLE_CELL,
  B_ACCESSIBLE_COLUMN_HEADER,
  // One of a group of which exactly one is on.
  B_ACCESSIBLE_RADIO_BUTTON,
  // A text that tells how something stands (the number of matches): its changes are
  // announced.
  B_ACCESSIBLE_STATUS,
  B_ACCESSIBLE_LIST,
  B_ACCESSIBLE_LIST_ITEM,
};

enum accessible_state : uint32 {
  B_ACCESSIBLE_FOCUSED = 0x0001,
  B_ACCESSIBLE_FOCUSABLE = 0x0002,
  B_ACCESSIBLE_DISABLED = 0x0004,
  B_ACCESSIBLE_CHECKABLE = 0x0008,
  B_ACCESSIBLE_CHECKED = 0x0010,
  B_ACCESSIBLE_READ_ONLY = 0x0020,
  B_ACCESSIBLE_SELECTABLE = 0x0040,
  B_ACCESSIBLE_SELECTED = 0x0080,
  B_ACCESSIBLE_HIDDEN = 0x0100,
  B_ACCESSIBLE_HAS_POPUP = 0x0200,
  // The button Enter presses.
  B_ACCESSIBLE_DEFAULT = 0x0400,
};

// A part of a view by its indexes: {2} is a menu bar's third menu, {2, 0} that
// menu's first item. The empty path is the view itself.
using accessible_path = std::vector<int32>;

struct accessible_description {
  accessible_role role = B_ACCESSIBLE_PANE;
  std::string name;
  // Said after the name: an alert's text, a menu field's choice.
  std::string description;
  uint32 state = 0;
  // A menu item's shortcut as a person types it ("Ctrl+S").
  std::string keyBinding;
  // Where a part stands, in the view's coordinates (a view's own is its bounds).
  BRect frame;
  // A table's rows and columns, and where a cell or a column header stands in it
  // (headers in row -1).
  int32 rowCount = 0;
  int32 columnCount = 0;
  int32 row = -1;
  int32 column = -1;
};

// What the view tells the display layer; the layer announces it when anyone listens.
enum accessible_event : uint32 {
  B_ACCESSIBLE_FOCUS_CHANGED = 0,
  B_ACCESSIBLE_NAME_CHANGED,
  B_ACCESSIBLE_DESCRIPTION_CHANGED,
  B_ACCESSIBLE_VALUE_CHANGED,
  B_ACCESSIBLE_STATE_CHANGED,
  // start and end are byte offsets; a removal is told before the bytes go.
  B_ACCESSIBLE_TEXT_INSERTED,
  B_ACCESSIBLE_TEXT_REMOVING,
  B_ACCESSIBLE_CARET_MOVED,
  B_ACCESSIBLE_SELECTION_CHANGED,
  // The focus moved to a part the view draws itself (an alert's button): start is the
  // part's index.
  B_ACCESSIBLE_PART_FOCUSED,
};
