/*
 * Owns a page while it moves in and out of a container's child list. fSelected guards Select and
 * Deselect, so repeating either does nothing.
 */
#include "Tab.h"

#include "TabView.h"
#include "View.h"

BTab::BTab(BView* view) : fView(view) {}

BTab::~BTab()
{
  // The page leaves the tree while still whole, so its detach hooks run before its destructor.
  Deselect();
}

void BTab::SetLabel(const char* label)
{
  fHasLabel = label != nullptr;
  fLabel = label != nullptr ? label : "";
  if (fTabView != nullptr)
    fTabView->Invalidate();
}

const char* BTab::Label() const
{
  if (fHasLabel)
    return fLabel.c_str();
  if (fView != nullptr && fView->Name() != nullptr)
    return fView->Name();
  return "";
}

void BTab::SetView(BView* view)
{
  if (view == fView.get())
    return;
  // The container is noted before Deselect clears the parent link, so the new page can go there.
  BView* owner = nullptr;
  if (fSelected && fView != nullptr)
    owner = fView->Parent();
  Deselect();
  fView.reset(view);
  if (owner != nullptr)
    Select(owner);
}

void BTab::SetEnabled(bool enabled)
{
  fEnabled = enabled;
  if (fTabView != nullptr)
    fTabView->Invalidate();
}

void BTab::Select(BView* owner)
{
  if (fSelected || owner == nullptr)
    return;
  fSelected = true;
  if (fView != nullptr)
    owner->AddChild(fView.get());
}

void BTab::Deselect()
{
  if (!fSelected)
    return;
  fSelected = false;
  if (fView != nullptr && fView->Parent() != nullptr)
    fView->Parent()->RemoveChild(fView.get());
}
