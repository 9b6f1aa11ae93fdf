/*
 * Reads the monotonic clock, sleeps, and passes bell and modifier requests to hooks held in atomic
 * pointers, so that they can be set on one thread and called on another. Without a hook, beep
 * writes to standard error and modifiers reports 0.
 */
#include "OS.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <unistd.h>

namespace {
std::atomic<beep_hook> sBeepHook{nullptr};
std::atomic<modifiers_hook> sModifiersHook{nullptr};
} // namespace

bigtime_t system_time()
{
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<bigtime_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

status_t snooze(bigtime_t microseconds)
{
  if (microseconds <= 0)
    return B_OK;
  // 2500000 microseconds become 2 s and 500000000 ns.
  timespec wait{static_cast<time_t>(microseconds / 1000000),
                static_cast<long>((microseconds % 1000000) * 1000)};
  if (nanosleep(&wait, nullptr) != 0)
    return status_from_errno(errno);
  return B_OK;
}

status_t beep()
{
  // Loaded once, so the pointer tested is the one called even if it is replaced meanwhile.
  beep_hook hook = sBeepHook.load();
  if (hook != nullptr) {
    hook();
    return B_OK;
  }
  const char bell = '\a';
  return write(STDERR_FILENO, &bell, 1) == 1 ? B_OK : B_ERROR;
}

void set_beep_hook(beep_hook hook)
{
  sBeepHook.store(hook);
}

status_t get_key_info(key_info* info)
{
  if (info == nullptr)
    return B_BAD_VALUE;
  *info = key_info{};
  info->modifiers = modifiers();
  return B_OK;
}

uint32 modifiers()
{
  modifiers_hook hook = sModifiersHook.load();
  return hook != nullptr ? hook() : 0;
}

void set_modifiers_hook(modifiers_hook hook)
{
  sModifiersHook.store(hook);
}

modifiers_hook get_modifiers_hook()
{
  return sModifiersHook.load();
}
