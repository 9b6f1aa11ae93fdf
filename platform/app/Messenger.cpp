#include "Messenger.h"

#include "Handler.h"
#include "Looper.h"
#include "Message.h"

BMessenger::BMessenger(const BHandler* handler, const BLooper* looper, status_t* result)
{
  status_t status = B_OK;
  if (handler != nullptr) {
    BLooper* owner = handler->Looper();
    if (owner == nullptr)
      status = B_MISMATCHED_VALUES;
    else if (looper != nullptr && looper != owner)
      status = B_MISMATCHED_VALUES;
    else {
      fLooper = owner;
      fHandler = const_cast<BHandler*>(handler);
    }
  } else if (looper != nullptr) {
    fLooper = const_cast<BLooper*>(looper);
    fPreferred = true;
  } else {
    status = B_BAD_VALUE;
  }
  if (result != nullptr)
    *result = status;
}

bool BMessenger::IsValid() const
{
  if (fLooper == nullptr || !BLooper::_IsAlive(fLooper))
    return false;
  return fPreferred || fLooper->HasHandler(fHandler);
}

BHandler* BMessenger::Target(BLooper** looper) const
{
  bool valid = IsValid();
  if (looper != nullptr)
    *looper = valid ? fLooper : nullptr;
  return valid && !fPreferred ? fHandler : nullptr;
}

bool BMessenger::LockTarget() const
{
  return IsValid() && fLooper->Lock();
}

status_t BMessenger::SendMessage(uint32 command, BHandler* replyTo) const
{
  BMessage message(command);
  return SendMessage(&message, replyTo);
}

status_t BMessenger::SendMessage(BMessage* message, BHandler* replyTo) const
{
  if (message == nullptr)
    return B_BAD_VALUE;
  if (!IsValid())
    return B_BAD_PORT_ID;
  return fLooper->PostMessage(message, fPreferred ? nullptr : fHandler, replyTo);
}
