// What the kit asks of the platform below it to show an open menu: a real popup
// built from a BMenu (labels, marks, enabled state, submenus, shortcuts). The Qt layer
// installs its host when the application starts; until then menus do not open.
#pragma once

#include "Point.h"
#include "SupportDefs.h"

class BMenu;
class BMenuItem;
class BWindow;

// Who opened a popup: told about the user's choice and about the popup closing.
class PopupMenuClient {
public:
  virtual ~PopupMenuClient() = default;
  // The user chose `item`. Called on the UI thread with no looper locked; the item is
  // the one the popup was built from and may have left the menu since.
  virtual void PopupItemChosen(BMenuItem* item) = 0;
  // The popup closed (after PopupItemChosen when something was chosen).
  virtual void PopupClosed() = 0;
  // Left (-1) or Right (+1) in the top level of the open popup: a menu bar opens its
  // neighbour's menu. Called like PopupItemChosen; the popup is still open.
  virtual void PopupMoveRequested(int32 direction) { (void)direction; }
  // The pointer moved or was pressed at a point on the screen outside every menu of
  // the popup. True when the client took it (a menu bar opening another title's
  // menu); otherwise a press closes the popup. Called while the popup is open.
  virtual bool PopupPointerOutside(BPoint screenWhere, bool pressed)
  {
    (void)screenWhere;
    (void)pressed;
    return false;
  }
};

class PopupMenuHost {
public:
  virtual ~PopupMenuHost() = default;
  // Opens `menu` with its top left corner at a point on the screen, over `window`.
  // Returns at once; one popup is open at a time, so an open one closes first (its
  // client is told, unless it is the one opening the next).
  virtual status_t Open(BMenu* menu, BPoint screenWhere, BWindow* window,
                        PopupMenuClient* client) = 0;
  // Closes the client's popup, if any, without a choice and without calling it back
  // (the client is going away).
  virtual void Close(PopupMenuClient* client) = 0;
};

// The host in use, or null. The caller keeps ownership of what it installs.
PopupMenuHost* popup_menu_host();
void set_popup_menu_host(PopupMenuHost* host);
