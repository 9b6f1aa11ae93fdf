#include "TestApp.h"

#include <atomic>
#include <memory>

#include "Application.h"
#include "Dispatcher.h"
#include "InterfaceBackend.h"
#include "OS.h"
#include "QtEventInjector.h"
#include "TestAlerts.h"
#include "TestDialogs.h"

namespace {

std::unique_ptr<BApplication> sOwned;
std::atomic<int32> sBeeps{0};

void count_beep()
{
  sBeeps++;
}

} // namespace

void TestApp::Prepare(BRect screenFrame)
{
  QtEventInjector::PreferOffscreen();
  SetScreenFrame(screenFrame);
  TestAlerts::Install();
}

BApplication* TestApp::Start(BRect screenFrame)
{
  Prepare(screenFrame);
  if (be_app == nullptr)
    sOwned = std::make_unique<BApplication>("application/x-vnd.pn-kit-test");
  StartApplication(be_app);
  return be_app;
}

void TestApp::StartApplication(BApplication* application)
{
  // The display layer installs its own bell when the application is built; tests count.
  set_beep_hook(&count_beep);
  TestAlerts::Install();
  // The display layer's dialogs came with the application: none opens in a test.
  TestDialogs::Install();
  if (application != nullptr)
    application->_Start();
}

// The last pump gets one second and its result is ignored, so leftover work does not keep the
// application from being deleted.
void TestApp::Stop()
{
  PumpUntilIdle(1000000);
  sOwned.reset();
  set_screen_frame_override(nullptr);
}

bool TestApp::PumpUntilIdle(bigtime_t timeout)
{
  bigtime_t deadline = system_time() + timeout;
  // Quiet rounds in a row: idle, idle, busy starts the count again, and three more idle rounds are
  // needed.
  int32 quietRounds = 0;
  while (system_time() < deadline) {
    QtEventInjector::ProcessEvents();
    Dispatcher::DispatchAll();
    if (Dispatcher::HasWork()) {
      quietRounds = 0;
      continue;
    }
    // Posted input may still be on its way through the display layer.
    if (++quietRounds >= 3)
      return true;
  }
  return false;
}

void TestApp::PumpFor(bigtime_t duration)
{
  bigtime_t deadline = system_time() + duration;
  while (system_time() < deadline) {
    QtEventInjector::ProcessEvents();
    Dispatcher::DispatchAll();
    snooze(1000);
  }
}

void TestApp::SetScreenFrame(BRect frame)
{
  set_screen_frame_override(&frame);
}

int32 TestApp::BeepCount()
{
  return sBeeps.load();
}

void TestApp::ResetBeeps()
{
  sBeeps = 0;
}
