/*
 * Hands each accessibility event to the installed listener, or to Qt without one; Wanted lets
 * callers skip the work when neither is active.
 */
#include "QtAccessibleEvents.h"

#include <QAccessible>

namespace qt_accessible_events {

namespace {
Listener sListener = nullptr;
}

bool Wanted()
{
  return sListener != nullptr || QAccessible::isActive();
}

void Send(QAccessibleEvent* event)
{
  if (sListener != nullptr)
    sListener(event);
  else
    QAccessible::updateAccessibility(event);
}

void SetListener(Listener listener)
{
  sListener = listener;
}

} // namespace qt_accessible_events
