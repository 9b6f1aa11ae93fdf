// The kit's event loop on Qt: the QApplication's loop on the UI thread, woken by
// queued calls from any thread, with timers for pulses and retries. It also installs
// the display's window, font, text boundary, bell and keyboard services into
// the kit.
#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <memory>

#include "AppBackend.h"

class QApplication;
class QtClipboard;
class QtDesktopDialogs;
class QtFontEngine;
class QtInterfaceBackend;
class QtTextBoundaries;
class QtTranslations;
class QtStartWarmUp;

class QtAppBackend : public AppBackend {
public:
  QtAppBackend();
  ~QtAppBackend() override;

  void Run() override;
  void Quit() override;
  void RunUntil(const std::function<bool()>& done) override;
  void ProcessPending() override;
  void WakeUp(bigtime_t delay) override;
  void SetCursor(const void* cursor) override;

private:
  void ScheduleTimer(bigtime_t delay);

  std::unique_ptr<QtStartWarmUp> fWarmUp;
  std::unique_ptr<QApplication> fOwnedApplication;
  std::unique_ptr<QObject> fReceiver;
  std::unique_ptr<QTimer> fTimer;
  std::unique_ptr<QtFontEngine> fFonts;
  std::unique_ptr<QtTextBoundaries> fBoundaries;
  std::unique_ptr<QtClipboard> fClipboard;
  std::unique_ptr<QtInterfaceBackend> fInterface;
  std::unique_ptr<QtDesktopDialogs> fDialogs;
  std::unique_ptr<QtTranslations> fTranslations;
  std::atomic<bool> fDispatchQueued{false};
  std::atomic<bool> fQuit{false};
};
