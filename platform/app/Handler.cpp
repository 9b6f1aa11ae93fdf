/*
 * Keeps a process-wide map from serial number to living handler and passes unhandled messages
 * along the chain of next handlers. The constructor enters the handler and the destructor takes it
 * out, both under one mutex, so _ForSerial gives null for a handler that is gone instead of a
 * stale pointer.
 */
#include "Handler.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "Looper.h"
#include "Message.h"

namespace {

std::mutex& registry_lock()
{
  static std::mutex lock;
  return lock;
}

std::unordered_map<uint64, BHandler*>& registry()
{
  static std::unordered_map<uint64, BHandler*> handlers;
  return handlers;
}

uint64 next_serial()
{
  // Counts up from 1 for the life of the process: 0 names nothing.
  static std::atomic<uint64> last{0};
  return ++last;
}

} // namespace

BHandler::BHandler(const char* name) : fSerial(next_serial())
{
  SetName(name);
  std::lock_guard<std::mutex> guard(registry_lock());
  registry().emplace(fSerial, this);
}

BHandler::~BHandler()
{
  {
    std::lock_guard<std::mutex> guard(registry_lock());
    registry().erase(fSerial);
  }
  // For a looper the pointer to itself is already null here, cleared by ~BLooper.
  if (fLooper != nullptr)
    fLooper->RemoveHandler(this);
}

void BHandler::MessageReceived(BMessage* message)
{
  // A looper can become its own next handler through RemoveHandler; the second test stops it from
  // calling itself forever.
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

BHandler* BHandler::_ForSerial(uint64 serial)
{
  std::lock_guard<std::mutex> guard(registry_lock());
  auto found = registry().find(serial);
  return found != registry().end() ? found->second : nullptr;
}
