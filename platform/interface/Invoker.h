// What menu items and controls share: a message, a target, and Invoke, which sends a
// copy of the message there with the fields that say who sent it and when.
#pragma once

#include <memory>

#include "Message.h"
#include "SupportDefs.h"

class BHandler;
class BLooper;

class BInvoker {
public:
  BInvoker();
  // Takes ownership of the message (which may be null).
  BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper = nullptr);
  BInvoker(const BInvoker&) = delete;
  BInvoker& operator=(const BInvoker&) = delete;
  virtual ~BInvoker();

  // Replaces (and deletes) the message; takes ownership of the new one.
  virtual status_t SetMessage(BMessage* message);
  BMessage* Message() const { return fMessage.get(); }
  uint32 Command() const { return fMessage ? fMessage->what : 0; }

  // A handler: the message goes to that handler in its looper. No handler but a
  // looper: it goes to that looper's preferred handler. Neither: no target is set
  // and the owner's default applies (a menu item's or a control's window).
  virtual status_t SetTarget(const BHandler* handler, const BLooper* looper = nullptr);
  BHandler* Target(BLooper** looper = nullptr) const;
  bool IsTargetLocal() const { return true; }
  bool HasTarget() const { return fHandler != nullptr || fLooper != nullptr; }

  // Sends a copy of `message` (the invoker's own when null) to the target.
  virtual status_t Invoke(BMessage* message = nullptr);

protected:
  // Delivers `message` as it stands to the target, or to `fallback` itself when no
  // target is set. B_BAD_VALUE when there is nowhere to send it.
  status_t Deliver(BMessage& message, BLooper* fallback) const;

private:
  BLooper* TargetLooper() const;

  std::unique_ptr<BMessage> fMessage;
  BHandler* fHandler = nullptr;
  BLooper* fLooper = nullptr;
};
