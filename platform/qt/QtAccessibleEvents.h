// Where the kit's accessibility events go: to Qt, which hands them to the desktop's
// bridge while an assistive technology listens. A test listens in Qt's place (Qt's
// headless display has no bridge, so Qt itself would drop them).
#pragma once

class QAccessibleEvent;

namespace qt_accessible_events {

using Listener = void (*)(QAccessibleEvent* event);

// True while anyone listens: only then are events worked out at all.
bool Wanted();
void Send(QAccessibleEvent* event);
// Null gives the events back to Qt.
void SetListener(Listener listener);

} // namespace qt_accessible_events
