// What the accessibility tests share: a kit window's accessibility object, found as a
// screen reader finds it, and the events Qt would send out, recorded.
#pragma once

#include <QAccessible>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QtAccessibleEvents.h>
#include <QtHostWindow.h>
#include <TestApp.h>
#include <Window.h>

namespace accessibility_fixture {

// One recorded event. The position stays -1 and the text and states stay empty for event types
// that carry none.
struct Told {
  QAccessible::Event type;
  QAccessibleInterface* node;
  int position = -1;
  QString text;
  QAccessible::State changed;
};

// A static inside an inline function gives all files that include this header the same list, kept
// in the order the events were sent.
inline std::vector<Told>& Recorded()
{
  static std::vector<Told> recorded;
  return recorded;
}

inline void RecordEvent(QAccessibleEvent* event)
{
  Told told{event->type(), event->accessibleInterface(), -1, QString(), QAccessible::State()};
  if (event->type() == QAccessible::TextInserted) {
    auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
    told.position = inserted->changePosition();
    told.text = inserted->textInserted();
  } else if (event->type() == QAccessible::TextRemoved) {
    auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
    told.position = removed->changePosition();
    told.text = removed->textRemoved();
  } else if (event->type() == QAccessible::TextCaretMoved) {
    told.position = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
  } else if (event->type() == QAccessible::StateChanged) {
    told.changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
  }
  Recorded().push_back(told);
}

// Every test listens, as a screen reader would.
class Listening : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Derived fixtures call this before they build a window, so what the building announces is
    // recorded too.
    qt_accessible_events::SetListener(&RecordEvent);
    Recorded().clear();
  }
  void TearDown() override
  {
    // Derived fixtures close their window before this, and clearing the list then drops node
    // pointers that would outlive it.
    qt_accessible_events::SetListener(nullptr);
    Recorded().clear();
  }
};

// Null when the window's host is not a QtHostWindow; Find accepts that null, so the two can be
// chained.
inline QAccessibleInterface* WindowNode(BWindow* window)
{
  auto* host = dynamic_cast<QtHostWindow*>(window->_Host());
  return host != nullptr ? QAccessible::queryAccessibleInterface(host) : nullptr;
}

// The first node below `from` (depth first) with this role and name.
inline QAccessibleInterface* Find(QAccessibleInterface* from, QAccessible::Role role,
                                  const QString& name)
{
  if (from == nullptr)
    return nullptr;
  // The starting node is itself a candidate, tried before its children.
  if (from->role() == role && from->text(QAccessible::Name) == name)
    return from;
  for (int i = 0; i < from->childCount(); i++) {
    if (QAccessibleInterface* found = Find(from->child(i), role, name))
      return found;
  }
  return nullptr;
}

// The first node below `from` with this name, whatever its role.
inline QAccessibleInterface* FindNamed(QAccessibleInterface* from, const QString& name)
{
  if (from == nullptr)
    return nullptr;
  if (from->text(QAccessible::Name) == name)
    return from;
  for (int i = 0; i < from->childCount(); i++) {
    if (QAccessibleInterface* found = FindNamed(from->child(i), name))
      return found;
  }
  return nullptr;
}

// Nodes are compared by address, so the caller passes the same object that Find returned.
inline int CountTold(QAccessible::Event type, QAccessibleInterface* node)
{
  int count = 0;
  for (const Told& told : Recorded())
    count += told.type == type && told.node == node;
  return count;
}

} // namespace accessibility_fixture
