#include "text/UndoClock.h"

#include <atomic>

#include <OS.h>

namespace {

// Views live on the UI thread, tests step the clock from theirs.
std::atomic<bool> sFixed{false};
std::atomic<bigtime_t> sFixedTime{0};

} // namespace

void FixUndoClock(bigtime_t now)
{
  sFixedTime = now;
  sFixed = true;
}

void AdvanceUndoClock(bigtime_t microseconds)
{
  sFixedTime += microseconds;
}

void ReleaseUndoClock()
{
  sFixed = false;
}

bigtime_t ReadUndoClock()
{
  return sFixed ? sFixedTime.load() : system_time();
}
