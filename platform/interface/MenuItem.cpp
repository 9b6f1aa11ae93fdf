/*
 * Holds one menu entry's state and sends its message when it is chosen. Changes are stored first
 * and then reported to the owning menu through ItemsChanged, so a drawn menu repaints from the new
 * values. An item outside a menu works too, with nothing to notify.
 */
#include "MenuItem.h"

#include <cctype>

#include "Errors.h"
#include "InterfaceDefs.h"
#include "Menu.h"
#include "OS.h"
#include "Window.h"

BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
    : BInvoker(message, nullptr), fLabel(label != nullptr ? label : ""), fShortcut(shortcut),
      fModifiers(modifiers)
{
}

BMenuItem::BMenuItem(BMenu* submenu, BMessage* message) : BInvoker(message, nullptr)
{
  // A submenu that already has its item stays with it.
  if (submenu != nullptr && submenu->fSuperitem == nullptr) {
    fSubmenu.reset(submenu);
    if (submenu->Name() != nullptr)
      fLabel = submenu->Name();
    submenu->fSuperitem = this;
  }
}

// Defined here because the header only declares BMenu, and deleting fSubmenu needs the whole
// class.
BMenuItem::~BMenuItem() = default;

void BMenuItem::SetLabel(const char* label)
{
  fLabel = label != nullptr ? label : "";
  if (fMenu != nullptr)
    fMenu->ItemsChanged();
}

void BMenuItem::SetEnabled(bool enabled)
{
  if (fSubmenu != nullptr)
    fSubmenu->SetEnabled(enabled);
  fEnabled = enabled;
  if (fMenu != nullptr)
    fMenu->ItemsChanged();
}

bool BMenuItem::IsEnabled() const
{
  // The submenu's state decides alone; fEnabled is not consulted.
  if (fSubmenu != nullptr)
    return fSubmenu->IsEnabled();
  if (!fEnabled)
    return false;
  return fMenu == nullptr || fMenu->IsEnabled();
}

void BMenuItem::SetMarked(bool marked)
{
  fMarked = marked;
  if (fMenu == nullptr)
    return;
  // The other marks are settled before ItemsChanged, so a redraw sees the final state.
  if (marked)
    fMenu->ItemMarked(this);
  fMenu->ItemsChanged();
}

void BMenuItem::SetShortcut(char shortcut, uint32 modifiers)
{
  fShortcut = shortcut;
  fModifiers = modifiers;
  if (fMenu != nullptr)
    fMenu->ItemsChanged();
}

char BMenuItem::Shortcut(uint32* modifiers) const
{
  if (modifiers != nullptr)
    *modifiers = fShortcut != 0 ? (fModifiers | B_COMMAND_KEY) : 0;
  return fShortcut;
}

BWindow* BMenuItem::Window() const
{
  return fMenu != nullptr ? fMenu->MenuWindow() : nullptr;
}

status_t BMenuItem::Invoke(BMessage* message)
{
  if (!IsEnabled() || IsSeparator())
    return B_NOT_ALLOWED;
  // Marking comes before the message is looked up, so a radio item without a message is still
  // marked although B_BAD_VALUE is returned.
  if (fMenu != nullptr && fMenu->IsRadioMode() && fSubmenu == nullptr)
    SetMarked(true);
  const BMessage* base = message != nullptr ? message : Message();
  if (base == nullptr)
    return B_BAD_VALUE;
  // The fields go into a copy; added to the stored message, they would pile up with each call.
  BMessage copy(*base);
  copy.AddInt64("when", system_time());
  copy.AddPointer("source", this);
  copy.AddInt32("index", fMenu != nullptr ? fMenu->IndexOf(this) : -1);
  return Deliver(copy, Window());
}
