#include "QtAppBackend.h"

#include <QApplication>
#include <QThread>
#include <cerrno>
#include <string>

#include "Alert.h"
#include "AppDefs.h"
#include "Application.h"
#include "ClipboardBackend.h"
#include "Dispatcher.h"
#include "FontEngine.h"
#include "OS.h"
#include "PopupMenuHost.h"
#include "QtAccessibleWindow.h"
#include "QtClipboard.h"
#include "QtDesktopDialogs.h"
#include "QtFontEngine.h"
#include "QtInput.h"
#include "QtInterfaceBackend.h"
#include "QtPopupMenu.h"
#include "QtStartWarmUp.h"
#include "QtTextBoundaries.h"
#include "QtTranslations.h"
#include "TextBoundaries.h"

namespace {

// Qt keeps the arguments it was made with for as long as it lives.
int sArgc = 1;
std::string sProgram;
char* sArgv[] = {nullptr, nullptr};

void qt_beep()
{
  QApplication::beep();
}

// An alert's lines break where the text view's do.
void qt_alert_line_breaks(const std::string& paragraph, std::vector<int32>* breaks)
{
  text_boundaries()->LineBreaks(paragraph.data(), static_cast<int32>(paragraph.size()), breaks);
}

uint32 qt_modifiers()
{
  return QtInput::Modifiers(QGuiApplication::queryKeyboardModifiers());
}

} // namespace

QtAppBackend::QtAppBackend()
{
  if (QApplication::instance() == nullptr) {
    fWarmUp = std::make_unique<QtStartWarmUp>();
    fWarmUp->BeforeApplication();
    // The desktop (window list, dock, screen readers) knows the program by this name:
    // the desktop id where the program said one, the command's name otherwise. Both
    // halves of the X window class come from it (the instance from the first argument,
    // the class from the application name), Wayland's app id from the desktop file name.
    const std::string desktopId = app_desktop_id();
    sProgram = desktopId.empty() ? program_invocation_short_name : desktopId;
    sArgv[0] = sProgram.data();
    fOwnedApplication = std::make_unique<QApplication>(sArgc, sArgv);
    fWarmUp->AfterApplication();
    QApplication::setApplicationName(QString::fromLocal8Bit(sProgram.c_str()));
    if (!desktopId.empty())
      QGuiApplication::setDesktopFileName(QString::fromUtf8(desktopId.c_str()));
  }
  QApplication::setQuitOnLastWindowClosed(false);
  fTranslations = std::make_unique<QtTranslations>();
  fTranslations->Load();
  QtAccessibleWindow::InstallFactory();
  fReceiver = std::make_unique<QObject>();
  fTimer = std::make_unique<QTimer>();
  fTimer->setSingleShot(true);
  fTimer->setTimerType(Qt::PreciseTimer);
  QObject::connect(fTimer.get(), &QTimer::timeout, fReceiver.get(),
                   [] { Dispatcher::DispatchAll(); });

  fFonts = std::make_unique<QtFontEngine>();
  set_font_engine(fFonts.get());
  fBoundaries = std::make_unique<QtTextBoundaries>();
  set_text_boundaries(fBoundaries.get());
  set_alert_line_breaks(&qt_alert_line_breaks);
  fInterface = std::make_unique<QtInterfaceBackend>();
  set_interface_backend(fInterface.get());
  set_popup_menu_host(pn_qt::qt_popup_menu_host());
  fDialogs = std::make_unique<QtDesktopDialogs>();
  set_dialog_backend(fDialogs.get());
  set_beep_hook(&qt_beep);
  set_modifiers_hook(&qt_modifiers);
  fClipboard = std::make_unique<QtClipboard>();
  set_clipboard_backend(fClipboard.get());
}

QtAppBackend::~QtAppBackend()
{
  set_clipboard_backend(nullptr);
  set_modifiers_hook(nullptr);
  set_beep_hook(nullptr);
  // A stand-in put in front of the dialogs (tests) goes with them.
  set_dialog_backend(nullptr);
  set_popup_menu_host(nullptr);
  set_interface_backend(nullptr);
  set_alert_line_breaks(nullptr);
  set_text_boundaries(nullptr);
  set_font_engine(nullptr);
  fTimer.reset();
  fReceiver.reset();
  fTranslations.reset();
  // A QApplication made here goes too; one the program made stays its own.
  fWarmUp.reset();
  fOwnedApplication.reset();
}

void QtAppBackend::Run()
{
  // Clears an earlier Quit, so that Run can be entered again.
  fQuit = false;
  RunUntil([this] { return fQuit.load(); });
}

void QtAppBackend::Quit()
{
  fQuit = true;
  // The loop may be asleep waiting for events and would not see the flag until one came.
  WakeUp(0);
}

// The condition is tested between rounds of events, so a change made elsewhere is noticed only
// once some event wakes the loop.
void QtAppBackend::RunUntil(const std::function<bool()>& done)
{
  while (!done())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtAppBackend::ProcessPending()
{
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  Dispatcher::DispatchAll();
}

void QtAppBackend::WakeUp(bigtime_t delay)
{
  if (delay > 0) {
    // A QTimer may only be started in its own thread, so the request goes through the receiver's
    // queue.
    QMetaObject::invokeMethod(
        fReceiver.get(), [this, delay] { ScheduleTimer(delay); }, Qt::QueuedConnection);
    return;
  }
  // One queued round at a time; a post during the round asks for the next.
  if (fDispatchQueued.exchange(true))
    return;
  QMetaObject::invokeMethod(
      fReceiver.get(),
      [this] {
        // Cleared before the round: a post made while DispatchAll runs then queues another round
        // instead of being lost.
        fDispatchQueued = false;
        Dispatcher::DispatchAll();
      },
      Qt::QueuedConnection);
}

void QtAppBackend::ScheduleTimer(bigtime_t delay)
{
  // Rounded up, so the timer is not asked to fire early: 1500 microseconds give 2499 / 1000 = 2
  // ms, and 1 gives 1 ms.
  int milliseconds = static_cast<int>(std::max<bigtime_t>(1, (delay + 999) / 1000));
  // The earliest request wins: with 5 ms left, a request for 20 changes nothing, while one for 2
  // restarts the timer.
  if (fTimer->isActive() && fTimer->remainingTime() <= milliseconds)
    return;
  fTimer->start(milliseconds);
}

void QtAppBackend::SetCursor(const void*)
{
  // Each window shows the application's cursor itself (BWindow::_UpdateCursor), so
  // that a view's own cursor still wins inside that view.
}
