// The open popup menu for tests, reached as a person reaches it: clicks on its items
// and key presses while it is open. Each call handles the input before it returns.
//
//   TestInput::Click(window, titlePoint);   // the menu bar opens the menu
//   TestMenus::PressKey(B_DOWN_ARROW);      // the first item is highlighted
//   TestMenus::PressKey(B_ENTER);           // ... and chosen
#pragma once

#include <string>

#include "Point.h"
#include "SupportDefs.h"

class TestMenus {
public:
  // How many popups are open (a menu and its open submenus).
  static int32 OpenCount();
  // How many items (separators too) the innermost open popup shows.
  static int32 ItemCount();
  // An item of the innermost open popup: its label as it reads, and whether it can be
  // chosen.
  static std::string ItemLabel(int32 index);
  static bool IsItemEnabled(int32 index);
  // Clicks the item at `index` of the innermost open popup; a submenu item opens its
  // submenu. B_NO_INIT when no popup is open, B_BAD_INDEX past its items.
  static status_t ClickItem(int32 index);
  // The pointer moves to a point on the screen (or presses there) while a popup is
  // open: over another title of the menu bar, that title's menu opens.
  static status_t MovePointer(BPoint screenWhere);
  static status_t PressAt(BPoint screenWhere);
  // B_DOWN_ARROW, B_UP_ARROW, B_RIGHT_ARROW (opens a submenu), B_LEFT_ARROW,
  // B_ENTER (chooses), B_ESCAPE (closes), or a printable character.
  static status_t PressKey(uint32 key);
};
