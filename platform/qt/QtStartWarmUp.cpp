#include "QtStartWarmUp.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// Connecting to a session bus that is not running yet starts one: the bus library forks
// and runs dbus-launch from Qt's bus thread. The C library's allocator is made for a fork
// while other threads allocate; the address sanitizer's is not (the child waits for ever
// on a lock held in the parent), so a sanitizer build connects ahead only to a bus that
// is already there, and otherwise when the first window is shown, as Qt does by itself.
bool MayConnectAhead()
{
#if defined(__SANITIZE_ADDRESS__)
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0')
    return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime != nullptr && ::access((std::string(runtime) + "/bus").c_str(), F_OK) == 0;
#else
  return true;
#endif
}

} // namespace

QtStartWarmUp::~QtStartWarmUp()
{
  for (std::thread* thread : {&fFontConfiguration, &fSessionBus}) {
    if (thread->joinable())
      thread->join();
  }
}

void QtStartWarmUp::BeforeApplication()
{
  // The library's initialisation is safe from any thread; the one that loses a race
  // drops its copy.
  fFontConfiguration = std::thread([] { FcInit(); });
}

void QtStartWarmUp::AfterApplication()
{
  if (fFontConfiguration.joinable())
    fFontConfiguration.join();
  if (QGuiApplication::platformName() == QLatin1String("xcb") && MayConnectAhead())
    fSessionBus = std::thread([] { QDBusConnection::sessionBus(); });
}
