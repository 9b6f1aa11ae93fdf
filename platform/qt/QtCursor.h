// The kit's cursors as Qt cursor shapes.
#pragma once

#include <QCursor>

class QtCursor {
public:
  // B_HAND_CURSOR is the system's ordinary pointer: the arrow on this desktop.
  static QCursor Shape(const void* cursor);
};
