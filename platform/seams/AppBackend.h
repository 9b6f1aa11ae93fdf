// What the kit's loopers need from the platform below: an event loop that the one UI
// thread runs, that any thread can wake, and that can run nested (a modal alert, a
// held mouse button). The display layer installs its own when the application is
// built; without one the kit uses a plain loop that serves messages only.
#pragma once

#include <functional>
#include <memory>

#include "SupportDefs.h"

class AppBackend {
public:
  virtual ~AppBackend() = default;

  // Runs until Quit(); calls Dispatcher::DispatchAll whenever woken.
  virtual void Run() = 0;
  virtual void Quit() = 0;
  // Runs events (and the loopers' messages) until `done` is true.
  virtual void RunUntil(const std::function<bool()>& done) = 0;
  // Handles what is pending now, without waiting.
  virtual void ProcessPending() = 0;
  // Asks the UI thread to dispatch soon; safe from any thread. A delay asks for a
  // round at that time (pulses, retries).
  virtual void WakeUp(bigtime_t delay = 0) = 0;
  virtual void SetCursor(const void* cursor) = 0;
};

typedef std::unique_ptr<AppBackend> (*app_backend_factory)();

// The display layer registers its factory at start-up; BApplication calls it.
void set_app_backend_factory(app_backend_factory factory);
app_backend_factory get_app_backend_factory();

// The backend in use, or null before an application exists.
AppBackend* app_backend();
void set_app_backend(AppBackend* backend);

// A loop without a display, for programs and tests that only pass messages.
std::unique_ptr<AppBackend> make_basic_app_backend();
