#include "Dispatcher.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "AppBackend.h"
#include "Looper.h"

namespace {

// Loopers are registered and served on the UI thread, but PostMessage from other
// threads asks for rounds, so the list has a lock of its own.
std::recursive_mutex& registry_lock()
{
  static std::recursive_mutex lock;
  return lock;
}

std::vector<BLooper*>& loopers()
{
  static std::vector<BLooper*> list;
  return list;
}

std::vector<BLooper*>& graveyard()
{
  static std::vector<BLooper*> list;
  return list;
}

int32 sDepth = 0;

} // namespace

void Dispatcher::Register(BLooper* looper)
{
  std::lock_guard<std::recursive_mutex> lock(registry_lock());
  if (std::find(loopers().begin(), loopers().end(), looper) == loopers().end())
    loopers().push_back(looper);
}

void Dispatcher::Unregister(BLooper* looper)
{
  std::lock_guard<std::recursive_mutex> lock(registry_lock());
  auto& list = loopers();
  list.erase(std::remove(list.begin(), list.end(), looper), list.end());
}

bool Dispatcher::IsRegistered(const BLooper* looper)
{
  std::lock_guard<std::recursive_mutex> lock(registry_lock());
  return std::find(loopers().begin(), loopers().end(), looper) != loopers().end();
}

void Dispatcher::DispatchAll()
{
  sDepth++;
  std::vector<BLooper*> snapshot;
  {
    std::lock_guard<std::recursive_mutex> lock(registry_lock());
    snapshot = loopers();
  }
  bool busyElsewhere = false;
  for (BLooper* looper : snapshot) {
    if (!IsRegistered(looper))
      continue;
    if (!looper->_TryLockForDispatch()) {
      // Held by another thread: try again shortly. Held further up this thread's
      // stack: the outer dispatch picks the messages up when it resumes; one that
      // waits for an alert keeps its look meanwhile.
      if (!looper->_IsHeldHere())
        busyElsewhere = busyElsewhere || looper->CountMessages() > 0 || looper->_HasIdleWork();
      else if (looper->_IsSuspended())
        looper->_SuspendedIdle();
      continue;
    }
    looper->_DispatchPending();
    looper->Unlock();
  }
  // Then the drawing, the newest first: a window shown last is in front, and is on the
  // screen before those it covers are drawn.
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    BLooper* looper = *it;
    if (!IsRegistered(looper) || looper->_IsQuitting())
      continue;
    if (!looper->_TryLockForDispatch()) {
      // Taken by another thread since its messages were served: its drawing waits for
      // the next round.
      if (!looper->_IsHeldHere())
        busyElsewhere = busyElsewhere || looper->_HasIdleWork();
      continue;
    }
    looper->_Idle();
    looper->Unlock();
  }
  sDepth--;
  if (sDepth == 0)
    CollectGarbage();
  if (busyElsewhere)
    RequestDispatch(2000);
}

void Dispatcher::RequestDispatch(bigtime_t delay)
{
  if (AppBackend* backend = app_backend())
    backend->WakeUp(delay);
}

void Dispatcher::ScheduleDelete(BLooper* looper)
{
  {
    std::lock_guard<std::recursive_mutex> lock(registry_lock());
    auto& dead = graveyard();
    if (std::find(dead.begin(), dead.end(), looper) == dead.end())
      dead.push_back(looper);
  }
  RequestDispatch();
}

void Dispatcher::CollectGarbage()
{
  for (;;) {
    BLooper* victim = nullptr;
    {
      std::lock_guard<std::recursive_mutex> lock(registry_lock());
      auto& dead = graveyard();
      auto found = std::find_if(dead.begin(), dead.end(),
                                [](BLooper* looper) { return looper->CountLocks() == 0; });
      if (found == dead.end())
        return;
      victim = *found;
      dead.erase(found);
    }
    delete victim;
  }
}

bool Dispatcher::HasWork()
{
  std::vector<BLooper*> snapshot;
  {
    std::lock_guard<std::recursive_mutex> lock(registry_lock());
    snapshot = loopers();
    for (BLooper* dead : graveyard()) {
      if (dead->CountLocks() == 0)
        return true;
    }
  }
  for (BLooper* looper : snapshot) {
    if (looper->CountLocks() > 0) {
      if (looper->_IsHeldHere() && looper->_IsSuspended() && looper->_HasSuspendedIdleWork())
        return true;
      continue;
    }
    if (looper->CountMessages() > 0 || looper->_HasIdleWork())
      return true;
  }
  return false;
}

int32 Dispatcher::Depth()
{
  return sDepth;
}
