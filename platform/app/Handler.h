// Something that receives messages inside a looper. A handler belongs to at most one
// looper; messages it does not handle go on to its next handler. Every handler has a
// serial number of its own, never given to another one, by which messengers name it.
#pragma once

#include <string>

#include "SupportDefs.h"

class BLooper;
class BMessage;

class BHandler {
public:
  explicit BHandler(const char* name = nullptr);
  virtual ~BHandler();
  BHandler(const BHandler&) = delete;
  BHandler& operator=(const BHandler&) = delete;

  virtual void MessageReceived(BMessage* message);

  BLooper* Looper() const { return fLooper; }
  void SetName(const char* name);
  const char* Name() const { return fName.empty() && !fHasName ? nullptr : fName.c_str(); }
  void SetNextHandler(BHandler* handler) { fNextHandler = handler; }
  BHandler* NextHandler() const { return fNextHandler; }

  bool LockLooper();
  void UnlockLooper();

  // Kit internals: the serial number, and the handler that has it (null once that
  // handler is gone).
  uint64 _Serial() const { return fSerial; }
  static BHandler* _ForSerial(uint64 serial);

private:
  friend class BLooper;
  void SetLooper(BLooper* looper) { fLooper = looper; }

  std::string fName;
  bool fHasName = false;
  BLooper* fLooper = nullptr;
  BHandler* fNextHandler = nullptr;
  const uint64 fSerial;
};
