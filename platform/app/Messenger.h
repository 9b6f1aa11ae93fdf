// An address for messages: a handler in a looper, or a looper's preferred handler.
// A messenger stays safe to use after its target is gone: it is then invalid and
// sending fails with B_BAD_PORT_ID.
#pragma once

#include "SupportDefs.h"

class BHandler;
class BLooper;
class BMessage;

class BMessenger {
public:
  BMessenger() = default;
  // With a handler: that handler (its looper must be the one given, if any). With
  // only a looper: its preferred handler.
  explicit BMessenger(const BHandler* handler, const BLooper* looper = nullptr,
                      status_t* result = nullptr);
  BMessenger(const BMessenger& other) = default;
  BMessenger& operator=(const BMessenger& other) = default;

  bool IsValid() const;
  bool IsTargetLocal() const { return true; }
  BHandler* Target(BLooper** looper) const;
  bool LockTarget() const;

  // Posts a copy of the message; a reply is not waited for.
  status_t SendMessage(uint32 command, BHandler* replyTo = nullptr) const;
  status_t SendMessage(BMessage* message, BHandler* replyTo = nullptr) const;

  bool operator==(const BMessenger& other) const = default;

private:
  BLooper* fLooper = nullptr;
  BHandler* fHandler = nullptr;
  bool fPreferred = false;
};
