// The desktop's clipboard and selection through Qt: "text/plain" as text for every
// program, the kit's other B_MIME_TYPE fields under their own MIME names.
#pragma once

#include "ClipboardBackend.h"

class QtClipboard : public ClipboardBackend {
public:
  bool Write(Which which, const BMessage& data) override;
  bool Read(Which which, BMessage* data) override;
};
