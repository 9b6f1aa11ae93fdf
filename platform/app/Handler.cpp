#include "Handler.h"

#include "Looper.h"
#include "Message.h"

BHandler::BHandler(const char* name)
{
  SetName(name);
}

BHandler::~BHandler()
{
  if (fLooper != nullptr)
    fLooper->RemoveHandler(this);
}

void BHandler::MessageReceived(BMessage* message)
{
  if (fNextHandler != nullptr && fNextHandler != this)
    fNextHandler->MessageReceived(message);
}

void BHandler::SetName(const char* name)
{
  fHasName = name != nullptr;
  fName = name != nullptr ? name : "";
}

bool BHandler::LockLooper()
{
  BLooper* looper = fLooper;
  return looper != nullptr && looper->Lock();
}

void BHandler::UnlockLooper()
{
  if (fLooper != nullptr)
    fLooper->Unlock();
}
