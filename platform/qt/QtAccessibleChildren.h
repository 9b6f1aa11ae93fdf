// What every accessible object of the kit answers alike about its children: the index of
// one, and the topmost visible one under a point on screen.
#pragma once

#include <QAccessibleInterface>

inline int IndexOfAccessibleChild(const QAccessibleInterface& parent,
                                  const QAccessibleInterface* child)
{
  const int count = parent.childCount();
  for (int i = 0; i < count; i++) {
    if (parent.child(i) == child)
      return i;
  }
  return -1;
}

inline QAccessibleInterface* AccessibleChildAt(const QAccessibleInterface& parent, int x, int y)
{
  for (int i = parent.childCount() - 1; i >= 0; i--) {
    QAccessibleInterface* candidate = parent.child(i);
    if (candidate != nullptr && !candidate->state().invisible && candidate->rect().contains(x, y))
      return candidate;
  }
  return nullptr;
}
