// The desktop's clipboards as the display layer offers them: the clipboard that Copy
// and Paste use, and the selection (X11 PRIMARY) that selecting text sets and a
// middle click pastes. Each B_MIME_TYPE field of a clipboard message is one MIME
// format under the field's name ("text/plain" is what other programs read).
#pragma once

#include "Message.h"

class ClipboardBackend {
public:
  enum Which { kClipboard, kSelection };

  virtual ~ClipboardBackend() = default;
  // False where the desktop has no such clipboard (a selection off X11): the
  // program then keeps its own.
  virtual bool Write(Which which, const BMessage& data) = 0;
  virtual bool Read(Which which, BMessage* data) = 0;
};

// Null: the desktop's clipboards live in this process only.
void set_clipboard_backend(ClipboardBackend* backend);
ClipboardBackend* clipboard_backend();
