// Starting the kit headless in a test and running it until everything is done.
//
//   TestApp::Start(BRect(0, 0, 1023, 767));   // an application, offscreen display
//   ... build windows, press keys (TestInput) ...
//   TestApp::PumpUntilIdle();                 // every looper has handled everything
//   TestApp::Stop();
//
// A test of a program's own application class calls Prepare, builds the application
// itself, then StartApplication.
#pragma once

#include "Rect.h"

class BApplication;

class TestApp {
public:
  // Offscreen display and the screen's frame as BScreen reports it.
  static void Prepare(BRect screenFrame = BRect(0, 0, 1023, 767));
  // Prepare, then a plain application, started.
  static BApplication* Start(BRect screenFrame = BRect(0, 0, 1023, 767));
  // Delivers ReadyToRun and what was posted before, as Run() would, without blocking.
  static void StartApplication(BApplication* application);
  // Deletes the application Start made (and with it its windows).
  static void Stop();

  // Handles input and messages until no looper has anything left (or the time is up:
  // false then).
  static bool PumpUntilIdle(bigtime_t timeout = 5000000);
  // Keeps handling for a while (pulses, timers).
  static void PumpFor(bigtime_t duration);

  static void SetScreenFrame(BRect frame);

  static int32 BeepCount();
  static void ResetBeeps();
};
