#include "DemoWindow.h"

#include <Alert.h>
#include <AppDefs.h>
#include <Application.h>
#include <Screen.h>
#include <cstdio>

#include "ArrowView.h"
#include "EchoView.h"
#include "SwatchView.h"

namespace {
const uint32 kShowInfo = 'info';
} // namespace

DemoWindow::DemoWindow(BRect frame) : BWindow(frame, "Kit Demo", B_TITLED_WINDOW, 0)
{
  BRect bounds = Bounds();
  AddChild(new SwatchView(BRect(0, 0, bounds.right, 69)));
  AddChild(new ArrowView(BRect(0, 70, bounds.right, 129)));
  AddChild(new EchoView(BRect(10, 140, bounds.right - 10, bounds.bottom - 10)));
  AddShortcut('i', B_COMMAND_KEY, new BMessage(kShowInfo));
  SetPulseRate(500000);
}

bool DemoWindow::QuitRequested()
{
  be_app->PostMessage(B_QUIT_REQUESTED);
  return true;
}

void DemoWindow::MessageReceived(BMessage* message)
{
  if (message->what != kShowInfo) {
    BWindow::MessageReceived(message);
    return;
  }
  BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
  char text[160];
  std::snprintf(text, sizeof text,
                "The screen is %.0f x %.0f pixels; %d font families are installed.",
                screen.Width() + 1, screen.Height() + 1, static_cast<int>(count_font_families()));
  (new BAlert("Kit Demo", text, "Close", "OK", nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT))->Go();
}
