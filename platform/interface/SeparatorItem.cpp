/*
 * Disables the item through the base class, since this class's own setters ignore calls and Invoke
 * refuses.
 */
#include "SeparatorItem.h"

#include "Errors.h"

BSeparatorItem::BSeparatorItem() : BMenuItem("", nullptr)
{
  BMenuItem::SetEnabled(false);
}

BSeparatorItem::~BSeparatorItem() = default;

void BSeparatorItem::SetEnabled(bool) {}

void BSeparatorItem::SetMarked(bool) {}

status_t BSeparatorItem::Invoke(BMessage*)
{
  return B_NOT_ALLOWED;
}
