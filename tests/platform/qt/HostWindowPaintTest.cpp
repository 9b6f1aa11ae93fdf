// What the display shows of a kit window: what the kit drew, from the moment it is
// shown, also for a window covered at once by the next. Run headless and on a real X
// display (tests/platform/qt/on-x-display.sh), where a window just shown waits for the
// kit's drawing before it is painted.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <OS.h>
#include <TestApp.h>
#include <View.h>
#include <Window.h>

#include <gtest/gtest.h>

#include "platform/qt/QtHostWindow.h"

namespace {

class FilledView : public BView {
public:
  FilledView(BRect frame, rgb_color color)
      : BView(frame, "filled", B_FOLLOW_ALL_SIDES, B_WILL_DRAW), fColor(color)
  {
  }
  void Draw(BRect) override
  {
    SetHighColor(fColor);
    FillRect(Bounds());
  }

private:
  rgb_color fColor;
};

BWindow* FilledWindow(BRect frame, rgb_color color)
{
  auto* window = new BWindow(frame, "filled", B_TITLED_WINDOW, 0);
  window->AddChild(new FilledView(window->Bounds(), color));
  return window;
}

// The colour the display shows in the middle of the window.
QColor Shown(BWindow* window)
{
  auto* host = dynamic_cast<QtHostWindow*>(window->_Host());
  const QImage image = QGuiApplication::primaryScreen()->grabWindow(host->winId()).toImage();
  return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

// Whether the display comes to show that colour in the window (the display server
// works on its own time: what the program asked is seen a moment later).
bool ComesToShow(BWindow* window, const QColor& color)
{
  const bigtime_t until = system_time() + 3000000;
  while (Shown(window) != color) {
    if (system_time() > until)
      return false;
    TestApp::PumpUntilIdle();
    snooze(5000);
  }
  return true;
}

TEST(HostWindowPaintTest, AWindowShowsWhatTheKitDrewFromItsFirstShowOnAndWhenUncovered)
{
  BWindow* behind = FilledWindow(BRect(100, 100, 399, 299), make_color(255, 0, 0));
  BWindow* front = FilledWindow(BRect(100, 100, 399, 299), make_color(0, 0, 255));
  behind->Show();
  front->Show();
  TestApp::PumpUntilIdle();
  EXPECT_TRUE(ComesToShow(front, QColor(0, 0, 255)));
  // The window covered from the start shows its own drawing once it is uncovered.
  front->Hide();
  TestApp::PumpUntilIdle();
  EXPECT_TRUE(ComesToShow(behind, QColor(255, 0, 0)));
  front->Show();
  TestApp::PumpUntilIdle();
  EXPECT_TRUE(ComesToShow(front, QColor(0, 0, 255)));
  for (BWindow* window : {front, behind}) {
    window->Lock();
    window->Quit();
  }
  TestApp::PumpUntilIdle();
}

TEST(HostWindowPaintTest, AWindowThatDrawsOnlyAfterTheDisplayShowedItIsPaintedThen)
{
  // The display's exposure comes first, the kit's drawing after it.
  BWindow* window = FilledWindow(BRect(100, 100, 399, 299), make_color(0, 160, 0));
  window->Lock();
  window->DisableUpdates();
  window->Unlock();
  window->Show();
  const bigtime_t until = system_time() + 300000;
  while (system_time() < until) {
    TestApp::PumpUntilIdle();
    snooze(5000);
  }
  window->Lock();
  window->EnableUpdates();
  window->Unlock();
  EXPECT_TRUE(ComesToShow(window, QColor(0, 160, 0)));
  window->Lock();
  window->Quit();
  TestApp::PumpUntilIdle();
}

} // namespace
