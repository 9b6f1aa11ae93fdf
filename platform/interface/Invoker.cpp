/*
 * Keeps an owned message and unowned pointers to a target, and posts stamped copies of the
 * message. Invoke makes the copy and passes it to Deliver, which tries the handler, then the
 * looper, then the caller's fallback.
 */
#include "Invoker.h"

#include "Errors.h"
#include "Handler.h"
#include "Looper.h"
#include "OS.h"

BInvoker::BInvoker() = default;

BInvoker::BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper)
    : fMessage(message)
{
  SetTarget(handler, looper);
}

BInvoker::~BInvoker() = default;

status_t BInvoker::SetMessage(BMessage* message)
{
  // Resetting to the pointer already held would delete the message and keep a dangling pointer.
  if (message != fMessage.get())
    fMessage.reset(message);
  return B_OK;
}

status_t BInvoker::SetTarget(const BHandler* handler, const BLooper* looper)
{
  fHandler = const_cast<BHandler*>(handler);
  // With a handler set, the looper is looked up at each delivery instead of stored, so the handler
  // may be attached later.
  fLooper = handler != nullptr ? nullptr : const_cast<BLooper*>(looper);
  return B_OK;
}

BHandler* BInvoker::Target(BLooper** looper) const
{
  // TargetLooper dereferences fHandler, so it is called only when a handler is set.
  if (looper != nullptr)
    *looper = fHandler != nullptr ? TargetLooper() : fLooper;
  return fHandler;
}

BLooper* BInvoker::TargetLooper() const
{
  // A looper given as the handler is its own looper, attached or not.
  if (auto* looper = dynamic_cast<BLooper*>(fHandler))
    return looper;
  return fHandler->Looper();
}

status_t BInvoker::Invoke(BMessage* message)
{
  const BMessage* base = message != nullptr ? message : fMessage.get();
  if (base == nullptr)
    return B_BAD_VALUE;
  // The fields go on a copy, so repeated calls don't pile them up on the stored message.
  BMessage copy(*base);
  copy.AddInt64("when", system_time());
  copy.AddPointer("source", this);
  return Deliver(copy, nullptr);
}

status_t BInvoker::Deliver(BMessage& message, BLooper* fallback) const
{
  if (fHandler != nullptr) {
    BLooper* looper = TargetLooper();
    if (looper == nullptr)
      return B_BAD_VALUE;
    return looper->PostMessage(&message, fHandler);
  }
  if (fLooper != nullptr)
    return fLooper->PostMessage(&message, nullptr);
  if (fallback != nullptr)
    return fallback->PostMessage(&message, fallback);
  return B_BAD_VALUE;
}
