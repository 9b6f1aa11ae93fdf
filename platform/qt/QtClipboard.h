// The desktop's clipboard through Qt: "text/plain" as text for every program, the
// kit's other B_MIME_TYPE fields under their own MIME names.
#pragma once

#include "ClipboardBackend.h"

class QtClipboard : public ClipboardBackend {
public:
  void Write(const BMessage& data) override;
  void Read(BMessage* data) override;
};
