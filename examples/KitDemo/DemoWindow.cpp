#include "DemoWindow.h"

#include <Alert.h>
#include <AppDefs.h>
#include <Application.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Screen.h>
#include <cstdio>

#include "ArrowView.h"
#include "ControlsWindow.h"
#include "EchoView.h"
#include "SwatchView.h"

namespace {
const uint32 kShowInfo = 'info';
const uint32 kShowControls = 'ctls';
} // namespace

DemoWindow::DemoWindow(BRect frame) : BWindow(frame, "Kit Demo", B_TITLED_WINDOW, 0)
{
  // The menu bar takes the top; the views sit below it.
  auto* bar = new BMenuBar(BRect(0, 0, 1, 1), "menubar");
  auto* file = new BMenu("File");
  file->AddItem(new BMenuItem("Kit Info...", new BMessage(kShowInfo), 'I'));
  file->AddItem(new BMenuItem("Menus and Controls...", new BMessage(kShowControls), 'K'));
  file->AddSeparatorItem();
  auto* quit = new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED), 'Q');
  quit->SetTarget(be_app);
  file->AddItem(quit);
  bar->AddItem(file);
  AddChild(bar);
  const float top = bar->Frame().bottom + 1;

  BRect bounds = Bounds();
  AddChild(new SwatchView(BRect(0, top, bounds.right, top + 69)));
  AddChild(new ArrowView(BRect(0, top + 70, bounds.right, top + 129)));
  AddChild(new EchoView(BRect(10, top + 140, bounds.right - 10, bounds.bottom - 10)));
  // The menus and controls open beside it from the start, for a person to click through.
  PostMessage(kShowControls);
  SetPulseRate(500000);
}

bool DemoWindow::QuitRequested()
{
  be_app->PostMessage(B_QUIT_REQUESTED);
  return true;
}

void DemoWindow::MessageReceived(BMessage* message)
{
  if (message->what == kShowControls) {
    ShowControls();
    return;
  }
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

void DemoWindow::ShowControls()
{
  // One window of controls: asked again, the open one comes to the front.
  BLooper* looper = nullptr;
  fControls.Target(&looper);
  if (auto* open = dynamic_cast<BWindow*>(looper); open != nullptr && open->Lock()) {
    open->Activate();
    open->Unlock();
    return;
  }
  if (looper != nullptr)
    return; // busy with an alert of its own: it stays where it is
  BRect frame = Frame();
  frame.OffsetBy(frame.Width() + 20, 0);
  frame.right = frame.left + 449;
  frame.bottom = frame.top + 339;
  auto* controls = new ControlsWindow(frame);
  fControls = BMessenger(nullptr, controls);
  controls->Show();
}
