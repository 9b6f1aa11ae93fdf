/*
 * Keeps a tree in which a menu owns its items, with fMenu and fSuperitem as the links back up.
 * Additions all go through Adopt, which checks everything before it takes ownership. Searches and
 * shortcut matching walk down through the submenus, while the window lookup and change notices
 * climb to the root, the one menu a menu field holds. ItemsChanged follows an insertion or removal
 * so that such a field can update the choice it shows.
 */
#include "Menu.h"

#include <cctype>

#include "Errors.h"
#include "InterfaceDefs.h"
#include "MenuField.h"
#include "MenuItem.h"
#include "SeparatorItem.h"
#include "Window.h"

namespace {
// Modifiers a shortcut is matched on: locks and the left/right variants do not count.
constexpr uint32 kShortcutModifiers = B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY;

// Folds ASCII only, so 'S' (83) and 's' (115) both give 115. Higher codes pass unchanged, because
// tolower is not defined for values beyond an unsigned char.
uint32 FoldCase(uint32 key)
{
  return key < 128 ? static_cast<uint32>(std::tolower(static_cast<int>(key))) : key;
}
} // namespace

BMenu::BMenu(const char* name, menu_layout layout)
    : BView(BRect(0, 0, 0, 0), name, B_FOLLOW_NONE, B_WILL_DRAW), fLayout(layout)
{
}

BMenu::BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags, menu_layout layout)
    : BView(frame, name, resizingMode, flags), fLayout(layout)
{
}

BMenu::~BMenu()
{
  // Items go first: their submenus point back at them.
  fItems.clear();
}

// Ownership passes only on success; after false the item is still the caller's. An item already in
// a menu is refused, since two menus would then delete it. An index equal to the count appends.
bool BMenu::Adopt(BMenuItem* item, int32 index)
{
  if (item == nullptr || item->fMenu != nullptr || index < 0 || index > CountItems())
    return false;
  // A menu cannot hold itself, at any depth.
  for (const BMenu* menu = this; menu != nullptr; menu = menu->Supermenu()) {
    if (menu == item->Submenu())
      return false;
  }
  fItems.insert(fItems.begin() + index, std::unique_ptr<BMenuItem>(item));
  item->fMenu = this;
  // An item that arrives marked takes the mark from the others, which keeps a radio menu to one
  // choice.
  if (item->IsMarked() && fRadioMode)
    ItemMarked(item);
  ItemsChanged();
  return true;
}

bool BMenu::AddItem(BMenuItem* item)
{
  return Adopt(item, CountItems());
}

bool BMenu::AddItem(BMenuItem* item, int32 index)
{
  return Adopt(item, index);
}

bool BMenu::AddItem(BMenu* submenu)
{
  return AddItem(submenu, CountItems());
}

bool BMenu::AddItem(BMenu* submenu, int32 index)
{
  if (submenu == nullptr || submenu->fSuperitem != nullptr || index < 0 || index > CountItems())
    return false;
  // Checked before the item exists: the item would own the submenu at once.
  for (const BMenu* menu = this; menu != nullptr; menu = menu->Supermenu()) {
    if (menu == submenu)
      return false;
  }
  // The index and loop checks above are the same as Adopt's, so the new item is not turned away
  // and left without an owner.
  return Adopt(new BMenuItem(submenu), index);
}

bool BMenu::AddSeparatorItem()
{
  return Adopt(new BSeparatorItem(), CountItems());
}

BMenuItem* BMenu::RemoveItem(int32 index)
{
  if (index < 0 || index >= CountItems())
    return nullptr;
  // Released before the erase, which would otherwise delete the item. The caller owns it from here
  // on.
  BMenuItem* item = fItems[index].release();
  fItems.erase(fItems.begin() + index);
  item->fMenu = nullptr;
  ItemsChanged();
  return item;
}

bool BMenu::RemoveItem(BMenuItem* item)
{
  // An item that is not in this menu has index -1, which the other overload answers with null. A
  // removed item is not deleted: it is the caller's again.
  return RemoveItem(IndexOf(item)) != nullptr;
}

bool BMenu::RemoveItem(BMenu* submenu)
{
  BMenuItem* item = RemoveItem(IndexOf(submenu));
  // The caller never sees this item, so it is deleted here; deleting null does nothing.
  delete item;
  return item != nullptr;
}

BMenuItem* BMenu::ItemAt(int32 index) const
{
  if (index < 0 || index >= CountItems())
    return nullptr;
  return fItems[index].get();
}

BMenu* BMenu::SubmenuAt(int32 index) const
{
  BMenuItem* item = ItemAt(index);
  return item != nullptr ? item->Submenu() : nullptr;
}

int32 BMenu::IndexOf(const BMenuItem* item) const
{
  for (int32 i = 0; i < CountItems(); i++) {
    if (fItems[i].get() == item)
      return i;
  }
  return -1;
}

int32 BMenu::IndexOf(const BMenu* submenu) const
{
  if (submenu == nullptr)
    return -1;
  for (int32 i = 0; i < CountItems(); i++) {
    if (fItems[i]->Submenu() == submenu)
      return i;
  }
  return -1;
}

// Goes depth first: an item's submenu is searched before the items after it, so the first match in
// that order wins when labels repeat.
BMenuItem* BMenu::FindItem(const char* label) const
{
  if (label == nullptr)
    return nullptr;
  for (const auto& item : fItems) {
    if (!item->IsSeparator() && item->fLabel == label)
      return item.get();
    if (item->Submenu() != nullptr) {
      if (BMenuItem* found = item->Submenu()->FindItem(label))
        return found;
    }
  }
  return nullptr;
}

BMenuItem* BMenu::FindItem(uint32 command) const
{
  for (const auto& item : fItems) {
    // Command() gives 0 for an item without a message, so without the first test a search for 0
    // would find such items.
    if (item->Message() != nullptr && item->Command() == command)
      return item.get();
    if (item->Submenu() != nullptr) {
      if (BMenuItem* found = item->Submenu()->FindItem(command))
        return found;
    }
  }
  return nullptr;
}

// Looks at this menu's own items only, not into submenus.
BMenuItem* BMenu::FindMarked() const
{
  for (const auto& item : fItems) {
    if (item->IsMarked())
      return item.get();
  }
  return nullptr;
}

BMenu* BMenu::Supermenu() const
{
  return fSuperitem != nullptr ? fSuperitem->Menu() : nullptr;
}

void BMenu::SetRadioMode(bool on)
{
  // Marks already set stay as they are; the mode acts when an item is next added or marked.
  fRadioMode = on;
}

void BMenu::SetEnabled(bool enabled)
{
  if (fEnabled == enabled)
    return;
  fEnabled = enabled;
  ItemsChanged();
  if (BMenu* super = Supermenu())
    super->ItemsChanged();
}

bool BMenu::IsEnabled() const
{
  // One disabled menu anywhere above disables all the menus below it.
  if (!fEnabled)
    return false;
  const BMenu* super = Supermenu();
  return super == nullptr || super->IsEnabled();
}

status_t BMenu::SetTargetForItems(BHandler* target)
{
  for (const auto& item : fItems) {
    // Stops at the first failure, with the items before it already changed. Items inside submenus
    // are not reached.
    status_t status = item->SetTarget(target);
    if (status != B_OK)
      return status;
  }
  return B_OK;
}

BWindow* BMenu::MenuWindow() const
{
  const BMenu* root = this;
  while (root->Supermenu() != nullptr)
    root = root->Supermenu();
  // A menu that belongs to a field is found in the field's window rather than its own.
  if (root->fField != nullptr)
    return root->fField->Window();
  return root->Window();
}

// The pointer is only compared and never followed, so the question can be asked about an item that
// may be gone.
bool BMenu::HoldsItem(const BMenuItem* item) const
{
  for (const auto& own : fItems) {
    if (own.get() == item)
      return true;
    if (own->Submenu() != nullptr && own->Submenu()->HoldsItem(item))
      return true;
  }
  return false;
}

BMenuItem* BMenu::FindShortcut(uint32 key, uint32 modifiers) const
{
  return MatchShortcut(key, modifiers, true);
}

bool BMenu::HasShortcut(uint32 key, uint32 modifiers) const
{
  // Disabled items count here, so this can be true where FindShortcut gives null.
  return MatchShortcut(key, modifiers, false) != nullptr;
}

BMenuItem* BMenu::MatchShortcut(uint32 key, uint32 modifiers, bool enabledOnly) const
{
  // Drops the locks and the left and right variants: Command with Caps Lock, 0x02 | 0x08 = 0x0a,
  // becomes 0x02 and still matches a plain Command shortcut.
  const uint32 pressed = modifiers & kShortcutModifiers;
  for (const auto& item : fItems) {
    if (item->Submenu() != nullptr) {
      if (BMenuItem* found = item->Submenu()->MatchShortcut(key, modifiers, enabledOnly))
        return found;
      // An item that opens a submenu is not matched on a shortcut of its own.
      continue;
    }
    uint32 needed = 0;
    const char shortcut = item->Shortcut(&needed);
    if (shortcut == 0 || (needed & kShortcutModifiers) != pressed)
      continue;
    // The uint8 cast keeps a char above 127 from being sign-extended into a huge key. A disabled
    // match is passed over and the search goes on, so a later enabled item with the same shortcut
    // can still be found.
    if (FoldCase(static_cast<uint8>(shortcut)) == FoldCase(key) &&
        (!enabledOnly || item->IsEnabled()))
      return item.get();
  }
  return nullptr;
}

void BMenu::ItemsChanged()
{
  // A menu field shows and tells its menu's choice, at any depth.
  const BMenu* root = this;
  while (root->Supermenu() != nullptr)
    root = root->Supermenu();
  // A root without a menu field gives null here, and nobody is told.
  if (auto* field = dynamic_cast<BMenuField*>(root->fField))
    field->_ChoiceChanged();
}

void BMenu::ItemMarked(BMenuItem* item)
{
  if (!fRadioMode)
    return;
  for (const auto& other : fItems) {
    // Clears the flag directly and sends no notice; Adopt calls ItemsChanged once afterwards.
    if (other.get() != item)
      other->fMarked = false;
  }
}
