// What a person does and sees, from outside a program: keys and clicks sent as the
// keyboard and mouse send them (XTest), and the moments a window's changed pixels reach
// the screen (XDamage on the window).
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <optional>
#include <vector>

class ScreenWatch {
public:
  using Clock = std::chrono::steady_clock;

  ScreenWatch(Display* display, Window window);
  ~ScreenWatch();
  ScreenWatch(const ScreenWatch&) = delete;
  ScreenWatch& operator=(const ScreenWatch&) = delete;

  // Whether the display offers both extensions.
  bool Usable() const { return fUsable; }

  // Puts the window in front and gives it the keyboard, as a click on it would.
  void Focus();
  // A key pressed and let go, with Control held when asked; the moment it was sent.
  Clock::time_point Key(KeySym key, bool control = false);
  // A click of the first button at a point of the window.
  Clock::time_point Click(int x, int y);

  // The moment the last change of the drawing that follows reached the screen: changes
  // are taken until none has come for `quiet`. A blinking caret's few pixels do not
  // count. Nothing drawn within `patience`: none.
  std::optional<Clock::time_point> LastChange(Clock::duration quiet, Clock::duration patience);
  // The same, once the changes have covered every one of the points (window
  // coordinates): what was drawn before they all had is part of the same drawing.
  std::optional<Clock::time_point> LastChangeCovering(const std::vector<XPoint>& points,
                                                      Clock::duration quiet,
                                                      Clock::duration patience);
  // Forgets what was drawn so far.
  void Forget();

private:
  struct Change {
    Clock::time_point when;
    XRectangle area;
  };
  // Reads the display's events until one of this window's changes that counts has come
  // or the deadline has passed; the changes read.
  std::vector<Change> Read(Clock::time_point deadline);

  Display* fDisplay;
  Window fWindow;
  Damage fDamage = 0;
  int fDamageEvent = 0;
  bool fUsable = false;
};
