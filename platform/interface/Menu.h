// A list of menu items, shown as a column when it opens. The model is the truth:
// marks, radio mode and enabled state live here and the open popup is built from it.
#pragma once

#include <memory>
#include <vector>

#include "SupportDefs.h"
#include "View.h"

class BMenuItem;
class BWindow;

enum menu_layout {
  B_ITEMS_IN_ROW = 0,
  B_ITEMS_IN_COLUMN,
  B_ITEMS_IN_MATRIX,
};

class BMenu : public BView {
public:
  explicit BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
  ~BMenu() override;

  // Items are owned by the menu once added. An item that already belongs to a menu,
  // or a position past the end, is refused (false) and stays the caller's.
  bool AddItem(BMenuItem* item);
  bool AddItem(BMenuItem* item, int32 index);
  // Adds an item that opens `submenu`, labelled with the submenu's name.
  bool AddItem(BMenu* submenu);
  bool AddItem(BMenu* submenu, int32 index);
  bool AddSeparatorItem();
  // Takes the item out and hands it back to the caller.
  BMenuItem* RemoveItem(int32 index);
  bool RemoveItem(BMenuItem* item);
  // Takes the submenu's item out and deletes it, and the submenu with it.
  bool RemoveItem(BMenu* submenu);

  BMenuItem* ItemAt(int32 index) const;
  BMenu* SubmenuAt(int32 index) const;
  int32 CountItems() const { return static_cast<int32>(fItems.size()); }
  // Position of the item (or of the submenu's item) in this menu; -1 when not here.
  int32 IndexOf(const BMenuItem* item) const;
  int32 IndexOf(const BMenu* submenu) const;

  // The first item with this label (or command), in this menu or, depth first, in
  // its submenus.
  BMenuItem* FindItem(const char* label) const;
  BMenuItem* FindItem(uint32 command) const;
  // The first marked item of this menu.
  BMenuItem* FindMarked() const;

  // The item that opens this menu and the menu that holds that item.
  BMenuItem* Superitem() const { return fSuperitem; }
  BMenu* Supermenu() const;

  // In radio mode exactly one item is marked once the user has chosen one: choosing
  // (or marking) an item unmarks the others.
  virtual void SetRadioMode(bool on);
  bool IsRadioMode() const { return fRadioMode; }

  virtual void SetEnabled(bool enabled);
  bool IsEnabled() const;

  // Sets the target of every item of this menu (not of its submenus).
  status_t SetTargetForItems(BHandler* target);

  menu_layout Layout() const { return fLayout; }

  // The window whose menu bar (or menu field) holds this menu, through its
  // supermenus; null while it is not shown in one.
  BWindow* MenuWindow() const;
  // True when the item is this menu's or, at any depth, one of its submenus'.
  bool HoldsItem(const BMenuItem* item) const;
  // The shortcut's enabled item, depth first, or null. `key` is the character typed
  // with the modifiers; letters match in either case.
  BMenuItem* FindShortcut(uint32 key, uint32 modifiers) const;
  // True when any item has the shortcut, enabled or not.
  bool HasShortcut(uint32 key, uint32 modifiers) const;

protected:
  // For menus that are views of their own in a window (the menu bar).
  BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags, menu_layout layout);

  // Called after the item list or an item's label, mark or state changed, so that
  // menus that are drawn can redraw.
  virtual void ItemsChanged();

private:
  friend class BMenuItem;
  friend class BMenuField;

  void ItemMarked(BMenuItem* item);
  BMenuItem* MatchShortcut(uint32 key, uint32 modifiers, bool enabledOnly) const;
  bool Adopt(BMenuItem* item, int32 index);

  std::vector<std::unique_ptr<BMenuItem>> fItems;
  BMenuItem* fSuperitem = nullptr;
  // The menu field that shows this menu, if it is a field's.
  BView* fField = nullptr;
  menu_layout fLayout;
  bool fRadioMode = false;
  bool fEnabled = true;
};
