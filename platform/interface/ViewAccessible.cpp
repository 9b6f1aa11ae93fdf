// BView's description for screen readers: a pane named by its label. View names
// ("scrlFile", "recoverypulse", the kit's own "_VSB_") are the program's words for its
// views and mean nothing to a listener.
#include "View.h"
#include "Window.h"

// Answers a screen reader's questions from the view's present state and reports changes through
// the window's host. DescribeAccessible calls the virtual GetAccessibleDescription first and then
// lays the role from SetAccessibleRole over it, so that role also holds for views that describe
// themselves.
void BView::GetAccessibleDescription(const accessible_path& path,
                                     accessible_description* description) const
{
  // There are no parts here, so the description stays as the caller passed it.
  if (!path.empty())
    return;
  description->role = B_ACCESSIBLE_PANE;
  if (!fAccessibleLabel.empty())
    description->name = fAccessibleLabel;
  description->state = _AccessibleBaseState();
  description->frame = Bounds();
}

int32 BView::CountAccessibleParts(const accessible_path&) const
{
  return 0;
}

bool BView::DoAccessibleAction(const accessible_path&)
{
  return false;
}

void BView::SetAccessibleLabel(const char* label)
{
  std::string text = label != nullptr ? label : "";
  // Setting the same label again announces nothing; null counts as empty.
  if (text == fAccessibleLabel)
    return;
  fAccessibleLabel = text;
  _AccessibleEvent(B_ACCESSIBLE_NAME_CHANGED);
}

void BView::SetAccessibleRole(accessible_role role)
{
  fHasAccessibleRole = true;
  fAccessibleRole = role;
}

void BView::DescribeAccessible(const accessible_path& path,
                               accessible_description* description) const
{
  GetAccessibleDescription(path, description);
  // Applies to the view alone; its parts keep the roles they were given.
  if (path.empty() && fHasAccessibleRole)
    description->role = fAccessibleRole;
}

uint32 BView::_AccessibleBaseState() const
{
  uint32 state = 0;
  if (IsFocus())
    state |= B_ACCESSIBLE_FOCUSED;
  if (Flags() & B_NAVIGABLE)
    state |= B_ACCESSIBLE_FOCUSABLE;
  if (IsHidden())
    state |= B_ACCESSIBLE_HIDDEN;
  return state;
}

void BView::_AccessibleEvent(accessible_event event, int32 start, int32 end) const
{
  // A view without a window or host drops the event.
  if (fWindow != nullptr && fWindow->_Host() != nullptr)
    fWindow->_Host()->AccessibleEvent(this, event, start, end);
}
