// The one UI thread's round over every running looper: each looper whose lock is free
// gets its queued messages, then its idle work (a window's drawing). A looper whose
// lock is held, by another thread or by the UI thread itself further up the stack (a
// modal alert inside one of its handlers), is skipped: its messages wait. One that is
// suspended in an alert still draws (Looper.h).
#pragma once

#include "SupportDefs.h"

class BLooper;

class Dispatcher {
public:
  static void Register(BLooper* looper);
  static void Unregister(BLooper* looper);
  static bool IsRegistered(const BLooper* looper);

  static void DispatchAll();
  // Asks the backend for a round soon (any thread).
  static void RequestDispatch(bigtime_t delay = 0);

  // A looper that quit is deleted once nobody holds its lock and no round is running.
  static void ScheduleDelete(BLooper* looper);
  static void CollectGarbage();

  // True while some looper has messages or idle work that a round could deliver now.
  static bool HasWork();
  // Depth of nested rounds (0 outside any).
  static int32 Depth();
};
