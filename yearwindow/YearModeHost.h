// What the year file window asks of the week window when the user hands editing to
// the year text ("Make Editable"): the shown week goes back into the year text and
// the day panes become read-only. The week window implements it.
//
// The two windows speak by messages here: the week window, which locks the year file
// window whenever it moves the year text, is never locked from the year file window's
// own handler, so the two locks are always taken in one order.
#pragma once

#include <SupportDefs.h>

// Sent to the year file window once the week is back in the year text and the panes
// are read-only: the year text may now be edited.
constexpr uint32 kMsgYearModeGranted = 'edok';

class YearModeHost {
public:
  virtual ~YearModeHost() = default;

  // Asks for the year text to become editable. The answer comes later as
  // kMsgYearModeGranted, or never when the week could not go back (its window busy in
  // an alert, or the year text locked): then the day panes stay as they were and the
  // year text stays read-only.
  virtual void AskForYearMode() = 0;
};
