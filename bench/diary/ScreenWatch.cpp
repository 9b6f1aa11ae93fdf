/*
 * Sends synthetic keys and clicks to one window and finds when the drawing they cause has ended.
 * Key and Click return the moment of sending; the LastChange calls then take damage events through
 * Read and return a moment on the same clock, so the two can be subtracted. Read discards the
 * other events it meets, so nothing else can wait for events on this connection.
 */
#include "bench/diary/ScreenWatch.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>

#include <ctime>

namespace {

// A blinking caret is a few pixels wide; what a key or a step changes is wider.
bool Counts(const XRectangle& area)
{
  // One side is enough: 17 x 1 counts and so does 2 x 41, while 16 x 40 is dropped.
  return area.width > 16 || area.height > 40;
}

bool Inside(const XPoint& point, const XRectangle& area)
{
  return point.x >= area.x && point.x < area.x + area.width && point.y >= area.y &&
         point.y < area.y + area.height;
}

} // namespace
#include <cstdio>
#include <cstdlib>

ScreenWatch::ScreenWatch(Display* display, Window window) : fDisplay(display), fWindow(window)
{
  int damageError = 0;
  int major = 0;
  int minor = 0;
  int testEvent = 0;
  int testError = 0;
  if (!XDamageQueryExtension(fDisplay, &fDamageEvent, &damageError) ||
      !XTestQueryExtension(fDisplay, &testEvent, &testError, &major, &minor))
    return;
  // Raw rectangles bring an event for each drawing, so the damage need not be subtracted before
  // the next one is reported.
  fDamage = XDamageCreate(fDisplay, fWindow, XDamageReportRawRectangles);
  fUsable = fDamage != 0;
  Forget();
}

ScreenWatch::~ScreenWatch()
{
  if (fDamage != 0)
    XDamageDestroy(fDisplay, fDamage);
  XSync(fDisplay, False);
}

void ScreenWatch::Focus()
{
  XRaiseWindow(fDisplay, fWindow);
  XSetInputFocus(fDisplay, fWindow, RevertToParent, CurrentTime);
  XSync(fDisplay, False);
}

ScreenWatch::Clock::time_point ScreenWatch::Key(KeySym key, bool control)
{
  const KeyCode code = XKeysymToKeycode(fDisplay, key);
  const KeyCode controlCode = XKeysymToKeycode(fDisplay, XK_Control_L);
  if (control)
    XTestFakeKeyEvent(fDisplay, controlCode, True, CurrentTime);
  XTestFakeKeyEvent(fDisplay, code, True, CurrentTime);
  XTestFakeKeyEvent(fDisplay, code, False, CurrentTime);
  if (control)
    XTestFakeKeyEvent(fDisplay, controlCode, False, CurrentTime);
  // Taken before the flush, so that handing the requests to the server is part of the measured
  // time.
  const Clock::time_point sent = Clock::now();
  XFlush(fDisplay);
  if (std::getenv("PN_TRACE"))
    std::fprintf(stderr, "key %lu %.3f\n", key,
                 std::chrono::duration<double>(sent.time_since_epoch()).count() * 1e3);
  return sent;
}

ScreenWatch::Clock::time_point ScreenWatch::Click(int x, int y)
{
  int screenX = x;
  int screenY = y;
  Window child = 0;
  XTranslateCoordinates(fDisplay, fWindow, DefaultRootWindow(fDisplay), x, y, &screenX, &screenY,
                        &child);
  XTestFakeMotionEvent(fDisplay, DefaultScreen(fDisplay), screenX, screenY, CurrentTime);
  XTestFakeButtonEvent(fDisplay, 1, True, CurrentTime);
  XTestFakeButtonEvent(fDisplay, 1, False, CurrentTime);
  const Clock::time_point sent = Clock::now();
  XFlush(fDisplay);
  return sent;
}

std::vector<ScreenWatch::Change> ScreenWatch::Read(Clock::time_point deadline)
{
  for (;;) {
    std::vector<Change> changes;
    // The queue must be empty before the sleep below: events Xlib has already read from the socket
    // would not wake ppoll.
    while (XPending(fDisplay) > 0) {
      XEvent event;
      XNextEvent(fDisplay, &event);
      if (event.type != fDamageEvent + XDamageNotify)
        continue;
      const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
      if (damage.damage == fDamage && Counts(damage.area))
        changes.push_back({Clock::now(), damage.area});
    }
    if (!changes.empty())
      return changes;
    const Clock::time_point now = Clock::now();
    // Tested only after the queue was emptied, so a deadline already past still yields what is
    // waiting; Forget relies on this.
    if (now >= deadline)
      return changes;
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now);
    const timespec timeout = {static_cast<time_t>(left.count() / 1000000000),
                              static_cast<long>(left.count() % 1000000000)};
    pollfd connection = {ConnectionNumber(fDisplay), POLLIN, 0};
    ::ppoll(&connection, 1, &timeout, nullptr);
  }
}

std::optional<ScreenWatch::Clock::time_point> ScreenWatch::LastChange(Clock::duration quiet,
                                                                      Clock::duration patience)
{
  // With no points nothing is left to cover, so the first change already replaces patience by
  // quiet.
  return LastChangeCovering({}, quiet, patience);
}

std::optional<ScreenWatch::Clock::time_point>
ScreenWatch::LastChangeCovering(const std::vector<XPoint>& points, Clock::duration quiet,
                                Clock::duration patience)
{
  std::vector<bool> covered(points.size(), false);
  size_t uncovered = points.size();
  std::optional<Clock::time_point> last;
  // The deadline stays at the patience until the last point is covered, then moves with each
  // batch. With a quiet of 30 ms, points all covered at 12 ms and a further change at 20 ms, it
  // goes from 42 to 50 ms and the answer is 20 ms.
  Clock::time_point deadline = Clock::now() + patience;
  for (;;) {
    const std::vector<Change> changes = Read(deadline);
    if (changes.empty())
      break;
    for (const Change& change : changes) {
      last = change.when;
      for (size_t i = 0; i < points.size(); i++) {
        if (!covered[i] && Inside(points[i], change.area)) {
          covered[i] = true;
          uncovered--;
        }
      }
    }
    if (uncovered == 0)
      deadline = *last + quiet;
  }
  return uncovered == 0 ? last : std::nullopt;
}

void ScreenWatch::Forget()
{
  // The round trip brings in the events of all drawing the server has done so far; the loop then
  // takes them without waiting.
  XSync(fDisplay, False);
  while (!Read(Clock::now()).empty()) {
  }
}
