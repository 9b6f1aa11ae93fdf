#include "QtStartWarmUp.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <fontconfig/fontconfig.h>

QtStartWarmUp::~QtStartWarmUp()
{
  Finish();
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
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    fSessionBus = std::thread([] { QDBusConnection::sessionBus(); });
}

void QtStartWarmUp::Finish()
{
  if (fFontConfiguration.joinable())
    fFontConfiguration.join();
  if (fSessionBus.joinable())
    fSessionBus.join();
}
