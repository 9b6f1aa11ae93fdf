// The kit's cursors as Qt cursor shapes.
#pragma once

#include <QCursor>

class QtCursor {
public:
  // B_HAND_CURSOR was the old platform's ordinary pointer: the arrow here.
  static QCursor Shape(const void* cursor);
};
