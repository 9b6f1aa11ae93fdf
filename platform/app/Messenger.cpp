/*
 * Turns a handler or looper into a pair of serial numbers, and back into live objects when the
 * target is asked for. The constructor reads the serials once; IsValid and Target look them up
 * again on each call, so their answer follows the target's life. SendMessage does no lookup itself
 * and hands both serials to the looper's posting code.
 */
#include "Messenger.h"

#include "Handler.h"
#include "Looper.h"
#include "Message.h"

BMessenger::BMessenger(const BHandler* handler, const BLooper* looper, status_t* result)
{
  // Each failing branch below leaves both serials 0, so the messenger is invalid even when the
  // caller passes no result.
  status_t status = B_OK;
  if (handler != nullptr) {
    BLooper* owner = handler->Looper();
    if (owner == nullptr)
      status = B_MISMATCHED_VALUES;
    else if (looper != nullptr && looper != owner)
      status = B_MISMATCHED_VALUES;
    else {
      fLooperSerial = owner->_Serial();
      fHandlerSerial = handler->_Serial();
    }
  } else if (looper != nullptr) {
    fLooperSerial = looper->_Serial();
  } else {
    status = B_BAD_VALUE;
  }
  if (result != nullptr)
    *result = status;
}

BLooper* BMessenger::ResolveLooper() const
{
  return fLooperSerial != 0 ? BLooper::_LooperForSerial(fLooperSerial) : nullptr;
}

BHandler* BMessenger::ResolveHandler(BLooper* looper) const
{
  if (looper == nullptr || fHandlerSerial == 0)
    return nullptr;
  BHandler* handler = BHandler::_ForSerial(fHandlerSerial);
  // A handler that lives on but has left this looper counts as gone.
  return handler != nullptr && looper->HasHandler(handler) ? handler : nullptr;
}

bool BMessenger::IsValid() const
{
  BLooper* looper = ResolveLooper();
  return looper != nullptr && (fHandlerSerial == 0 || ResolveHandler(looper) != nullptr);
}

BHandler* BMessenger::Target(BLooper** looper) const
{
  BLooper* owner = ResolveLooper();
  BHandler* handler = ResolveHandler(owner);
  bool valid = owner != nullptr && (fHandlerSerial == 0 || handler != nullptr);
  if (looper != nullptr)
    *looper = valid ? owner : nullptr;
  // Null together with a looper set means the target is the preferred handler.
  return handler;
}

bool BMessenger::LockTarget() const
{
  BLooper* looper = nullptr;
  Target(&looper);
  return looper != nullptr && looper->Lock();
}

status_t BMessenger::SendMessage(uint32 command, BHandler* replyTo) const
{
  BMessage message(command);
  return SendMessage(&message, replyTo);
}

status_t BMessenger::SendMessage(BMessage* message, BHandler*) const
{
  if (message == nullptr)
    return B_BAD_VALUE;
  if (fLooperSerial == 0)
    return B_BAD_PORT_ID;
  return BLooper::_PostToSerial(fLooperSerial, fHandlerSerial, *message);
}
