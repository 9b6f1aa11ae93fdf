// Holds a kit window's lock while a screen reader reads it. Its questions come on the
// UI thread between messages; a window suspended under an alert on this very thread
// is read as it stands (nobody else can hold it then), and one that another thread
// holds for long is reported as empty rather than read while it changes.
#pragma once

#include "Window.h"

class QtAccessibleLock {
public:
  explicit QtAccessibleLock(BWindow* window) : fWindow(window)
  {
    if (window == nullptr)
      return;
    const status_t status = window->LockWithTimeout(kWait);
    fLocked = status == B_OK;
    fReadable = fLocked || status == B_WOULD_BLOCK;
  }
  ~QtAccessibleLock()
  {
    if (fLocked)
      fWindow->Unlock();
  }
  QtAccessibleLock(const QtAccessibleLock&) = delete;
  QtAccessibleLock& operator=(const QtAccessibleLock&) = delete;

  bool IsReadable() const { return fReadable; }

private:
  static constexpr bigtime_t kWait = 100000;
  BWindow* fWindow;
  bool fLocked = false;
  bool fReadable = false;
};
