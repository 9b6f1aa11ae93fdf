/*
 * Creates the Qt windows and reports the primary screen's size, with the origin always at 0, 0.
 */
#include "QtInterfaceBackend.h"

#include <QGuiApplication>
#include <QScreen>

#include "QtHostWindow.h"

std::unique_ptr<HostWindow> QtInterfaceBackend::CreateHostWindow(HostWindowClient* client)
{
  return std::make_unique<QtHostWindow>(client);
}

BRect QtInterfaceBackend::ScreenFrame()
{
  QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen, a 1024 x 768 one is assumed.
  if (screen == nullptr)
    return BRect(0, 0, 1023, 767);
  QRect geometry = screen->geometry();
  // A BRect includes its last pixel: a width of 1920 gives right 1919.
  return BRect(0, 0, static_cast<float>(geometry.width() - 1),
               static_cast<float>(geometry.height() - 1));
}
