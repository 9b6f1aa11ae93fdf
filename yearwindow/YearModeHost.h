// What the year file window asks of the week window when the user hands editing to
// the year text ("Make Editable"): the shown week goes back into the year text and
// the day panes become read-only. The week window implements it.
#pragma once

class YearModeHost {
public:
  virtual ~YearModeHost() = default;

  // False when the week could not go back (its window busy in an alert, or the year
  // text locked): then the day panes stay as they were and the year text stays
  // read-only.
  virtual bool LeaveWeekMode() = 0;
};
