// Holds a looper's lock on a thread of its own for as long as it lives, as a window busy
// elsewhere would.
#pragma once

#include <future>
#include <thread>

#include <Looper.h>

class LockHolder {
public:
  explicit LockHolder(BLooper* window)
  {
    std::promise<void> held;
    fThread = std::thread([window, &held, this] {
      window->Lock();
      held.set_value();
      fRelease.get_future().wait();
      window->Unlock();
    });
    held.get_future().wait();
  }
  ~LockHolder()
  {
    fRelease.set_value();
    fThread.join();
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

private:
  std::promise<void> fRelease;
  std::thread fThread;
};
