// The system clipboard as the display layer offers it. Each B_MIME_TYPE field of a
// clipboard message is one MIME format of the system clipboard under the field's
// name ("text/plain" is what other programs read).
#pragma once

#include "Message.h"

class ClipboardBackend {
public:
  virtual ~ClipboardBackend() = default;
  virtual void Write(const BMessage& data) = 0;
  virtual void Read(BMessage* data) = 0;
};

// Null: the system clipboard lives in this process only.
void set_clipboard_backend(ClipboardBackend* backend);
ClipboardBackend* clipboard_backend();
