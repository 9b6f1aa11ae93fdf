// Time, the bell and the keyboard state.
#pragma once

#include "SupportDefs.h"

// Microseconds on a monotonic clock (never jumps with the wall clock).
bigtime_t system_time();
// Sleeps the calling thread; B_INTERRUPTED when a signal cut it short.
status_t snooze(bigtime_t microseconds);

// Rings the display's bell (through the hook the display layer installs; without one,
// the terminal bell on standard error).
status_t beep();
typedef void (*beep_hook)();
void set_beep_hook(beep_hook hook);

struct key_info {
  uint32 modifiers = 0;
  uint8 key_states[16] = {};
};

// The modifier keys held now (B_SHIFT_KEY, B_COMMAND_KEY, B_OPTION_KEY ...), read from
// the display layer's keyboard state.
status_t get_key_info(key_info* info);
uint32 modifiers();
typedef uint32 (*modifiers_hook)();
void set_modifiers_hook(modifiers_hook hook);
modifiers_hook get_modifiers_hook();
