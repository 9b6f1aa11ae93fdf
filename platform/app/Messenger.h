// An address for messages: a handler in a looper, or a looper's preferred handler.
// It names them by their serial numbers, which are never reused, so it stays safe to
// use after its target is gone: it is then invalid and sending fails with
// B_BAD_PORT_ID, even when a new looper or handler sits at the old one's address.
// Sending is safe from any thread, also while the target's own thread deletes it.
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
  // The looper and handler the serials name now, or null when gone.
  BLooper* ResolveLooper() const;
  BHandler* ResolveHandler(BLooper* looper) const;

  uint64 fLooperSerial = 0;
  // 0 for the looper's preferred handler.
  uint64 fHandlerSerial = 0;
};
