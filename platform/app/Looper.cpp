/*
 * Queues messages for a looper, delivers them one by one and keeps the lock under which they are
 * delivered. A post ends in Enqueue, which copies the message under the queue's own mutex and,
 * once the looper runs, asks for a round; _DispatchPending, entered after _TryLockForDispatch,
 * then empties the queue. The looper's recursive lock is tracked by an owner and a level count, so
 * that code can ask who holds it and a modal loop can suspend it. A table of live loopers by
 * serial number, under a third mutex, lets senders reach a looper without trusting an old pointer.
 */
#include "Looper.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>

#include "AppDefs.h"
#include "Dispatcher.h"

namespace {

// Guards the table below. A static inside a function is built on first use, so a looper created
// during static initialization finds it ready.
std::mutex& live_lock()
{
  static std::mutex lock;
  return lock;
}

// The loopers alive now, by serial number.
std::unordered_map<uint64, BLooper*>& live_loopers()
{
  static std::unordered_map<uint64, BLooper*> loopers;
  return loopers;
}

} // namespace

BLooper::BLooper(const char* name) : BHandler(name)
{
  // The looper is its own first handler, so messages addressed to it pass the HasHandler check at
  // delivery.
  AddHandler(this);
  std::lock_guard<std::mutex> guard(live_lock());
  live_loopers().emplace(_Serial(), this);
}

// The table's mutex is let go on return, so the pointer stays good only while something else keeps
// the looper from being deleted.
BLooper* BLooper::_LooperForSerial(uint64 serial)
{
  std::lock_guard<std::mutex> guard(live_lock());
  auto found = live_loopers().find(serial);
  return found != live_loopers().end() ? found->second : nullptr;
}

// The table's mutex is held until the message is queued, and the destructor needs that mutex
// before it can go on. It is not recursive, so nothing called from here may look up a looper by
// serial number.
status_t BLooper::_PostToSerial(uint64 serial, uint64 handlerSerial, const BMessage& message)
{
  std::lock_guard<std::mutex> guard(live_lock());
  auto found = live_loopers().find(serial);
  if (found == live_loopers().end())
    return B_BAD_PORT_ID;
  BLooper* looper = found->second;
  BHandler* handler = nullptr;
  if (handlerSerial != 0) {
    handler = BHandler::_ForSerial(handlerSerial);
    if (handler == nullptr || !looper->HasHandler(handler))
      return B_BAD_PORT_ID;
  }
  return looper->Enqueue(message, handler, handler == nullptr);
}

BLooper::~BLooper()
{
  {
    // Leaving the table comes first, so no sender can find the looper while the rest is taken
    // apart.
    std::lock_guard<std::mutex> guard(live_lock());
    live_loopers().erase(_Serial());
  }
  Dispatcher::Unregister(this);
  // The handlers are only unlinked, not deleted.
  for (BHandler* handler : fHandlers)
    handler->SetLooper(nullptr);
  fHandlers.clear();
}

// Starts no thread; the id is always 1. Messages posted earlier asked for no round, so one is
// requested here. A repeated call changes nothing.
thread_id BLooper::Run()
{
  if (!fRunning) {
    fRunning = true;
    Dispatcher::Register(this);
    Dispatcher::RequestDispatch();
  }
  return 1;
}

// The order matters: fQuitting makes Enqueue refuse new messages and ends the delivery loop after
// the current one, and the lock must be released fully because deletion waits until nobody holds
// it. A second call returns at once.
void BLooper::Quit()
{
  if (fQuitting)
    return;
  fQuitting = true;
  fRunning = false;
  Dispatcher::Unregister(this);
  _UnlockFully();
  Dispatcher::ScheduleDelete(this);
}

bool BLooper::QuitRequested()
{
  return true;
}

status_t BLooper::PostMessage(uint32 command)
{
  BMessage message(command);
  return PostMessage(&message);
}

status_t BLooper::PostMessage(BMessage* message)
{
  if (message == nullptr)
    return B_BAD_VALUE;
  return Enqueue(*message, this, false);
}

status_t BLooper::PostMessage(uint32 command, BHandler* handler, BHandler* replyTo)
{
  BMessage message(command);
  return PostMessage(&message, handler, replyTo);
}

status_t BLooper::PostMessage(BMessage* message, BHandler* handler, BHandler*)
{
  if (message == nullptr)
    return B_BAD_VALUE;
  // A handler of another looper is refused here, since delivery would drop the message anyway.
  if (handler != nullptr && handler->Looper() != this)
    return B_MISMATCHED_VALUES;
  return Enqueue(*message, handler, handler == nullptr);
}

status_t BLooper::_PostAtFront(const BMessage& message)
{
  return Enqueue(message, this, false, true);
}

// A preferred message carries no target: the handler is looked up at delivery, so a preference
// changed in the meantime counts. The queue's mutex covers only the insertion, not the request for
// a round.
status_t BLooper::Enqueue(const BMessage& message, BHandler* target, bool preferred, bool atFront)
{
  if (fQuitting)
    return B_BAD_VALUE;
  {
    std::lock_guard<std::mutex> lock(fQueueLock);
    Envelope envelope{std::make_unique<BMessage>(message), target, preferred};
    if (atFront)
      fQueue.push_front(std::move(envelope));
    else
      fQueue.push_back(std::move(envelope));
  }
  if (fRunning)
    Dispatcher::RequestDispatch();
  return B_OK;
}

int32 BLooper::CountMessages() const
{
  std::lock_guard<std::mutex> lock(fQueueLock);
  return static_cast<int32>(fQueue.size());
}

void BLooper::DispatchMessage(BMessage* message, BHandler* handler)
{
  if (message == nullptr || handler == nullptr)
    return;
  // A quit request to the looper itself is used up here, whatever QuitRequested answers. Sent to
  // another handler, it is an ordinary message.
  if (message->what == B_QUIT_REQUESTED && handler == this) {
    if (QuitRequested())
      Quit();
    return;
  }
  handler->MessageReceived(message);
}

void BLooper::MessageReceived(BMessage* message)
{
  BHandler::MessageReceived(message);
}

// Ownership sits in fDetached during delivery; releasing it keeps _DispatchPending from freeing
// the message. A second call for the same message gives null.
BMessage* BLooper::DetachCurrentMessage()
{
  if (fCurrentMessage == nullptr || fCurrentDetached)
    return nullptr;
  fCurrentDetached = true;
  return fDetached.release();
}

void BLooper::AddHandler(BHandler* handler)
{
  if (handler == nullptr || HasHandler(handler))
    return;
  if (handler->Looper() != nullptr && handler->Looper() != this)
    handler->Looper()->RemoveHandler(handler);
  handler->SetLooper(this);
  fHandlers.push_back(handler);
  // The looper is left out, or it would become its own next handler and the chain would never end.
  if (handler != this && handler->NextHandler() == nullptr)
    handler->SetNextHandler(this);
}

bool BLooper::RemoveHandler(BHandler* handler)
{
  if (handler == nullptr || handler == this)
    return false;
  auto found = std::find(fHandlers.begin(), fHandlers.end(), handler);
  if (found == fHandlers.end())
    return false;
  fHandlers.erase(found);
  handler->SetLooper(nullptr);
  if (handler->NextHandler() == this)
    handler->SetNextHandler(nullptr);
  if (fPreferred == handler)
    fPreferred = nullptr;
  // Handlers that passed messages on to the removed one now pass them to the looper, so no link to
  // it remains here.
  for (BHandler* other : fHandlers) {
    if (other->NextHandler() == handler)
      other->SetNextHandler(this);
  }
  // Messages already queued for the handler are dropped when their turn comes.
  return true;
}

BHandler* BLooper::HandlerAt(int32 index) const
{
  if (index < 0 || index >= CountHandlers())
    return nullptr;
  return fHandlers[index];
}

int32 BLooper::IndexOf(BHandler* handler) const
{
  auto found = std::find(fHandlers.begin(), fHandlers.end(), handler);
  return found == fHandlers.end() ? -1 : static_cast<int32>(found - fHandlers.begin());
}

bool BLooper::HasHandler(const BHandler* handler) const
{
  return std::find(fHandlers.begin(), fHandlers.end(), handler) != fHandlers.end();
}

void BLooper::SetPreferredHandler(BHandler* handler)
{
  fPreferred = handler != nullptr && HasHandler(handler) ? handler : nullptr;
}

BHandler* BLooper::ResolvePreferred()
{
  return fPreferred != nullptr ? fPreferred : this;
}

bool BLooper::Lock()
{
  // The mutex is recursive and would let this thread straight in, so the suspended case has to be
  // refused before it is tried.
  if (IsSuspendedHere())
    return false;
  fLock.lock();
  fOwner.store(std::this_thread::get_id());
  fLockCount++;
  return true;
}

void BLooper::Unlock()
{
  if (fOwner.load() != std::this_thread::get_id() || fLockCount.load() <= 0 || _IsSuspended())
    return;
  // The owner is cleared while the mutex is still held; done later, it could wipe out the next
  // holder's id. After two Lock calls the first Unlock takes the count from 2 to 1 and keeps the
  // owner.
  if (--fLockCount == 0)
    fOwner.store(std::thread::id());
  fLock.unlock();
}

// The timeout is in microseconds; zero or less only tries the lock.
status_t BLooper::LockWithTimeout(bigtime_t timeout)
{
  if (IsSuspendedHere())
    return B_WOULD_BLOCK;
  // A deadline on the system clock waits in pthread_mutex_timedlock, which every checker
  // of locks understands; the steady clock's wait would go through pthread_mutex_clocklock,
  // which ThreadSanitizer does not see, so that it then took the unlock for a fault.
  const auto deadline =
      std::chrono::system_clock::now() + std::chrono::microseconds(std::max<bigtime_t>(timeout, 0));
  if (!fLock.try_lock() && !fLock.try_lock_until(deadline))
    return B_TIMED_OUT;
  fOwner.store(std::this_thread::get_id());
  fLockCount++;
  return B_OK;
}

bool BLooper::IsLocked() const
{
  return _IsHeldHere() && !_IsSuspended();
}

bool BLooper::_IsHeldHere() const
{
  return fLockCount.load() > 0 && fOwner.load() == std::this_thread::get_id();
}

// A count, not a flag: a looper held through two nested alerts goes to 2, and each _ResumeLoopers
// takes off one. Serial numbers are returned because a looper may be gone by then.
std::vector<uint64> BLooper::_SuspendHeldLoopers()
{
  std::vector<uint64> serials;
  std::lock_guard<std::mutex> guard(live_lock());
  for (const auto& [serial, looper] : live_loopers()) {
    if (looper->_IsHeldHere()) {
      looper->fSuspended++;
      serials.push_back(serial);
    }
  }
  return serials;
}

void BLooper::_ResumeLoopers(const std::vector<uint64>& serials)
{
  for (uint64 serial : serials) {
    if (BLooper* looper = _LooperForSerial(serial))
      looper->fSuspended--;
  }
}

void BLooper::_UnlockFully()
{
  // IsLocked is false for a suspended looper, which ends the loop; Unlock would do nothing there
  // and testing _IsHeldHere would spin forever.
  while (IsLocked())
    Unlock();
}

bool BLooper::_TryLockForDispatch()
{
  // The recursive mutex would grant try_lock to a thread that already holds it, so the count is
  // what keeps a nested round out of a looper busy further up the stack.
  if (fLockCount.load() > 0)
    return false;
  if (!fLock.try_lock())
    return false;
  if (fLockCount.load() > 0) {
    fLock.unlock();
    return false;
  }
  fOwner.store(std::this_thread::get_id());
  fLockCount++;
  return true;
}

// The queue's mutex is free while a handler runs, so the handler may post to this looper; such a
// message is delivered in this same call.
void BLooper::_DispatchPending()
{
  while (fRunning && !fQuitting) {
    Envelope envelope;
    {
      std::lock_guard<std::mutex> lock(fQueueLock);
      if (fQueue.empty())
        return;
      envelope = std::move(fQueue.front());
      fQueue.pop_front();
    }
    BHandler* target = envelope.preferred ? ResolvePreferred() : envelope.target;
    // The target may have left the looper while the message waited.
    if (target == nullptr || !HasHandler(target))
      continue;
    // The outer delivery's message is kept aside and put back afterwards, so a delivery nested
    // inside a handler does not lose it.
    BMessage* previous = fCurrentMessage;
    std::unique_ptr<BMessage> previousDetached = std::move(fDetached);
    bool previousFlag = fCurrentDetached;
    fDetached = std::move(envelope.message);
    fCurrentMessage = fDetached.get();
    fCurrentDetached = false;
    DispatchMessage(fCurrentMessage, target);
    // Frees the delivered message unless the handler detached it.
    fDetached = std::move(previousDetached);
    fCurrentMessage = previous;
    fCurrentDetached = previousFlag;
  }
}

bool BLooper::_HasQueued(uint32 what) const
{
  std::lock_guard<std::mutex> lock(fQueueLock);
  return std::any_of(fQueue.begin(), fQueue.end(),
                     [what](const Envelope& e) { return e.message->what == what; });
}

// The message being delivered has already left the queue and is not affected; the others keep
// their order.
void BLooper::_RemoveMessages(uint32 what)
{
  std::lock_guard<std::mutex> lock(fQueueLock);
  fQueue.erase(std::remove_if(fQueue.begin(), fQueue.end(),
                              [what](const Envelope& e) { return e.message->what == what; }),
               fQueue.end());
}
