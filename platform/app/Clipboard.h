// A clipboard: a message of data shared by every BClipboard of the same name in the
// program. "system" (be_clipboard) is also the desktop's clipboard, "primary" the
// desktop's selection (X11 PRIMARY: the text last selected, pasted with a middle
// click); other names ("pnclip") are private to the program.
//
//   if (clipboard->Lock()) {
//     clipboard->Clear();
//     clipboard->Data()->AddData("text/plain", B_MIME_TYPE, text, length);
//     clipboard->Commit();
//     clipboard->Unlock();
//   }
#pragma once

#include <memory>
#include <string>

#include "Message.h"

class BClipboard {
public:
  explicit BClipboard(const char* name, bool transient = false);
  virtual ~BClipboard();
  BClipboard(const BClipboard&) = delete;
  BClipboard& operator=(const BClipboard&) = delete;

  const char* Name() const { return fName.c_str(); }

  // Takes the shared lock and brings Data() up to the clipboard's current content.
  bool Lock();
  void Unlock();
  bool IsLocked() const;

  // Changes Data() only; Commit makes the change the clipboard's.
  status_t Clear();
  status_t Commit();
  status_t Revert();
  // The data message, owned by the clipboard; null unless locked.
  BMessage* Data() const;

  // How often the shared content was committed (a changed count means new data).
  uint32 LocalCount() const { return fCount; }
  uint32 SystemCount() const;

private:
  struct Shared;

  std::string fName;
  std::shared_ptr<Shared> fShared;
  std::unique_ptr<BMessage> fData;
  int32 fLocks = 0;
  uint32 fCount = 0;
};

extern BClipboard* be_clipboard;
