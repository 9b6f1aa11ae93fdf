// Drag data between the kit's messages and Qt's MIME data: files as "refs",
// text as "text/plain" (B_MIME_TYPE data, UTF-8 without a terminating null), and,
// inside the program, the whole dragged message.
#pragma once

#include <QMimeData>

#include "Message.h"

class QtDragData {
public:
  static QMimeData* FromMessage(const BMessage& message);
  static BMessage ToMessage(const QMimeData* data);
  static bool IsOurs(const QMimeData* data);
  static void DragEnded();
  // The message of the drag this program started, while one lasts.
  static bool HasCurrent();
  static BMessage Current();
};
