#include "text/UndoClock.h"

#include <atomic>

#include <OS.h>

namespace {

// Views live on the UI thread, tests step the clock from theirs.
std::atomic<bool> sFixed{false};
std::atomic<bigtime_t> sFixedTime{0};

} // namespace

void fixUndoClock(bigtime_t now)
{
  sFixedTime = now;
  sFixed = true;
}

void advanceUndoClock(bigtime_t microseconds)
{
  sFixedTime += microseconds;
}

void releaseUndoClock()
{
  sFixed = false;
}

bigtime_t readUndoClock()
{
  return sFixed ? sFixedTime.load() : system_time();
}
