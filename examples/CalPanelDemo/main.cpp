// The three calendar panels of the week window in a window of their own, for a person
// to look at. Left and Right step the current date by a month, Up and Down by a week,
// J switches the date language and H the holiday marking.
//
//   calpanel-demo               today, as the week window opens
//   calpanel-demo 2002 12 21    with today fixed to that date
//   calpanel-demo 2002 12 21 90 with panels 90 pixels wide (three quarters as high)
// A date that does not exist (2026 13 40, 0 0 0) gets the usage line and status 2.
#include <cstdio>

#include <Application.h>
#include <InterfaceDefs.h>
#include <View.h>
#include <Window.h>

#include "DemoArguments.h"
#include "calendar/TodayClock.h"
#include "calendar/YYMMDD.h"
#include "calpanel/PnCalView.h"

namespace {

// The week window's panels on a 1024 x 768 screen are a fifth of its width and height.
float panelWidth = 1024.0f / 5;
float panelHeight = 768.0f / 5;

// Takes the keys for the whole window and steps the date as the week window would.
class StepView : public BView {
public:
  StepView(BRect frame, PnCalView* const* panels)
      : BView(frame, "steps", B_FOLLOW_ALL, B_WILL_DRAW | B_NAVIGABLE), fPanels(panels)
  {
  }

  void AttachedToWindow() override { MakeFocus(true); }

  void Draw(BRect) override
  {
    SetHighColor(make_color(0, 0, 0));
    SetFontSize(11);
    DrawString("Left/Right month, Up/Down week", BPoint(4, Bounds().bottom - 20));
    DrawString("J language, H holidays", BPoint(4, Bounds().bottom - 6));
  }

  void KeyDown(const char* bytes, int32 numBytes) override
  {
    if (numBytes != 1) {
      return;
    }
    switch (bytes[0]) {
    case B_LEFT_ARROW:
      month--;
      break;
    case B_RIGHT_ARROW:
      month++;
      break;
    case B_UP_ARROW:
      day -= 7;
      break;
    case B_DOWN_ARROW:
      day += 7;
      break;
    case 'j':
    case 'J':
      dateJp = !dateJp;
      break;
    case 'h':
    case 'H':
      showHolidays = !showHolidays;
      break;
    default:
      BView::KeyDown(bytes, numBytes);
      return;
    }
    normalizeYMD();
    for (int k = 0; k < 3; k++) {
      fPanels[k]->Invalidate();
    }
  }

private:
  PnCalView* const* fPanels;
};

} // namespace

int main(int argc, char** argv)
{
  DemoArguments arguments;
  if (!ParseDemoArguments(argc, argv, &arguments)) {
    std::fputs(DemoUsage().c_str(), stderr);
    return 2;
  }
  if (arguments.fixedToday)
    FixTodayClock(arguments.year, arguments.month, arguments.day);
  // Other widths show the panel's other font sizes and name tables.
  if (arguments.panelWidth > 0) {
    panelWidth = arguments.panelWidth;
    panelHeight = panelWidth * 0.75f;
  }
  BApplication app("application/x-vnd.KTN-pn101x86-calpanel-demo");
  getToday();
  showHolidays = true;

  BRect frame(100, 100, 100 + panelWidth, 100 + 3 * panelHeight + 36);
  auto* window = new BWindow(frame, "Calendar panels", B_TITLED_WINDOW,
                             B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_QUIT_ON_WINDOW_CLOSE);
  static PnCalView* panels[3];
  auto* steps = new StepView(window->Bounds(), panels);
  window->AddChild(steps);
  for (int k = 0; k < 3; k++) {
    float top = static_cast<float>(k) * panelHeight;
    panels[k] = new PnCalView(BRect(0, top, panelWidth, top + panelHeight), k - 1);
    steps->AddChild(panels[k]);
  }
  window->Show();
  app.Run();
  return 0;
}
