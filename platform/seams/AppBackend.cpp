/*
 * Holds the process's backend pointer and factory, and implements a loop that passes messages
 * without a display. WakeUp records an immediate or a timed wake under the mutex; RunUntil sleeps
 * until one is due, clears it and dispatches on its own thread.
 */
#include "AppBackend.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "Dispatcher.h"
#include "OS.h"

namespace {

// Zero-initialised, so registration from a static constructor in any order works.
app_backend_factory sFactory = nullptr;
std::atomic<AppBackend*> sBackend{nullptr};

class BasicAppBackend : public AppBackend {
public:
  void Run() override
  {
    fQuit = false;
    RunUntil([this] { return fQuit.load(); });
  }

  void Quit() override
  {
    // Set before the wake: a loop woken first could find the flag still false and go back to
    // sleep.
    fQuit = true;
    WakeUp(0);
  }

  void RunUntil(const std::function<bool()>& done) override
  {
    while (!done()) {
      {
        std::unique_lock<std::mutex> lock(fMutex);
        bigtime_t now = system_time();
        if (!fWoken && fWakeAt == kNever)
          fCondition.wait(lock, [this] { return fWoken || fWakeAt != kNever; });
        now = system_time();
        if (!fWoken && fWakeAt > now) {
          fCondition.wait_for(lock, std::chrono::microseconds(fWakeAt - now),
                              [this] { return fWoken; });
        }
        // Cleared before dispatching, so a WakeUp(0) that arrives during DispatchAll stays set and
        // brings another round.
        fWoken = false;
        fWakeAt = kNever;
      }
      Dispatcher::DispatchAll();
    }
  }

  void ProcessPending() override
  {
    {
      std::lock_guard<std::mutex> lock(fMutex);
      fWoken = false;
    }
    Dispatcher::DispatchAll();
  }

  void WakeUp(bigtime_t delay) override
  {
    std::lock_guard<std::mutex> lock(fMutex);
    // The earliest timed wake wins: with one due at 5000, a call at 4000 with a delay of 3000
    // (7000) changes nothing.
    if (delay <= 0)
      fWoken = true;
    else
      fWakeAt = std::min(fWakeAt, system_time() + delay);
    fCondition.notify_all();
  }

  void SetCursor(const void*) override {}

private:
  static constexpr bigtime_t kNever = INT64_MAX / 2;
  std::mutex fMutex;
  std::condition_variable fCondition;
  bool fWoken = false;
  bigtime_t fWakeAt = kNever;
  std::atomic<bool> fQuit{false};
};

} // namespace

void set_app_backend_factory(app_backend_factory factory)
{
  sFactory = factory;
}

app_backend_factory get_app_backend_factory()
{
  return sFactory;
}

AppBackend* app_backend()
{
  return sBackend.load();
}

void set_app_backend(AppBackend* backend)
{
  sBackend.store(backend);
}

std::unique_ptr<AppBackend> make_basic_app_backend()
{
  return std::make_unique<BasicAppBackend>();
}
