// What the display shows of a kit window: what the kit drew, from the moment it is
// shown, also for a window covered at once by the next. Run headless and on a real X
// display (tests/platform/qt/on-x-display.sh), where a window just shown waits for the
// kit's drawing before it is painted.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <Alert.h>
#include <Application.h>
#include <InterfaceDefs.h>
#include <OS.h>
#include <TestAlerts.h>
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

// The colour the display shows at a point of the window (its middle by default).
QColor Shown(BWindow* window, BPoint where = BPoint(-1, -1))
{
  auto* host = dynamic_cast<QtHostWindow*>(window->_Host());
  const QImage image = QGuiApplication::primaryScreen()->grabWindow(host->winId()).toImage();
  if (image.isNull())
    return QColor();
  if (where.x < 0)
    return image.pixelColor(image.width() / 2, image.height() / 2);
  return image.pixelColor(static_cast<int>(where.x), static_cast<int>(where.y));
}

// Whether the display comes to show that colour in the window (the display server
// works on its own time: what the program asked is seen a moment later).
bool ComesToShow(BWindow* window, const QColor& color, BPoint where = BPoint(-1, -1))
{
  const bigtime_t until = system_time() + 3000000;
  while (Shown(window, where) != color) {
    if (system_time() > until)
      return false;
    TestApp::PumpUntilIdle();
    snooze(5000);
  }
  return true;
}

// Whether the display comes to expose the window (on its own time, as above).
bool ComesToBeExposed(BWindow* window)
{
  auto* host = dynamic_cast<QtHostWindow*>(window->_Host());
  const bigtime_t until = system_time() + 3000000;
  while (host->windowHandle() == nullptr || !host->windowHandle()->isExposed()) {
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
  EXPECT_TRUE(ComesToBeExposed(window));
  TestApp::PumpUntilIdle();
  window->Lock();
  window->EnableUpdates();
  window->Unlock();
  EXPECT_TRUE(ComesToShow(window, QColor(0, 160, 0)));
  window->Lock();
  window->Quit();
  TestApp::PumpUntilIdle();
}

// A window whose handlers do what a diary's do: ask a question ('ask!'), or show a
// window of their own ('win!').
class AskingWindow : public BWindow {
public:
  explicit AskingWindow(BRect frame) : BWindow(frame, "asking", B_TITLED_WINDOW, 0)
  {
    AddChild(new FilledView(Bounds(), make_color(255, 255, 255)));
  }
  void MessageReceived(BMessage* message) override
  {
    if (message->what == 'ask!') {
      int32 type = B_INFO_ALERT;
      message->FindInt32("type", &type);
      // A question, then in the same handler the note that follows its answer.
      for (int32 i = 0; i < 2; i++) {
        (new BAlert("Question", "Save changes to the diary file?", "No", "Cancel", "Yes",
                    B_WIDTH_AS_USUAL, static_cast<alert_type>(type)))
            ->Go();
      }
    } else if (message->what == 'win!') {
      shown = FilledWindow(BRect(450, 120, 649, 319), make_color(0, 0, 200));
      shown->Show();
    } else {
      BWindow::MessageReceived(message);
    }
  }
  BWindow* shown = nullptr;
};

// The open alert, or null.
BAlert* OpenAlert(int32 skip = 0)
{
  for (int32 i = be_app->CountWindows(); i-- > 0;) {
    if (auto* alert = dynamic_cast<BAlert*>(be_app->WindowAt(i)); alert != nullptr && skip-- == 0)
      return alert;
  }
  return nullptr;
}

void Ask(BWindow* window, alert_type type)
{
  BMessage ask('ask!');
  ask.AddInt32("type", type);
  window->PostMessage(&ask);
}

// Every kind of alert opened from a handler while other windows are on the screen,
// from the program's loop and from the nested loop of another alert, and a window
// shown from that nested loop: each is drawn (its panel colour in the top right
// corner, away from the text), never left black.
TEST(HostWindowPaintTest, EveryAlertAndWindowOpenedFromAHandlerIsDrawnAlsoInANestedLoop)
{
  const rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
  const QColor panelColor(panel.red, panel.green, panel.blue);
  auto* first = new AskingWindow(BRect(80, 80, 479, 379));
  auto* second = new AskingWindow(BRect(200, 150, 599, 449));
  first->Show();
  second->Show();
  TestApp::PumpUntilIdle();
  TestAlerts::Install();
  for (alert_type type :
       {B_EMPTY_ALERT, B_INFO_ALERT, B_IDEA_ALERT, B_WARNING_ALERT, B_STOP_ALERT}) {
    SCOPED_TRACE(type);
    TestAlerts::Clear();
    bool outerDrawn = false;
    bool innerDrawn = false;
    bool windowDrawn = false;
    bool noteDrawn = false;
    bool innerNoteDrawn = false;
    TestAlerts::AnswerNext({1, 1, 1, 1});
    TestAlerts::WhileNextIsOpen([&] {
      BAlert* outer = OpenAlert();
      outerDrawn = outer != nullptr && ComesToShow(outer, panelColor, BPoint(300, 3));
      // The other window asks too, from inside this alert's wait, and shows a window.
      second->PostMessage('win!');
      Ask(second, type);
      // The inner question is answered before this one (input to an alert beneath
      // another alert is blocked, as it is for a person); the loop beneath waits on.
      TestApp::PumpUntilIdle(300000);
    });
    TestAlerts::WhileNextIsOpen([&] {
      BAlert* inner = OpenAlert();
      innerDrawn = inner != nullptr && ComesToShow(inner, panelColor, BPoint(300, 3));
      windowDrawn = second->shown != nullptr && ComesToShow(second->shown, QColor(0, 0, 200));
    });
    TestAlerts::WhileNextIsOpen([&] {
      BAlert* note = OpenAlert();
      innerNoteDrawn = note != nullptr && ComesToShow(note, panelColor, BPoint(300, 3));
    });
    TestAlerts::WhileNextIsOpen([&] {
      BAlert* note = OpenAlert();
      noteDrawn = note != nullptr && ComesToShow(note, panelColor, BPoint(300, 3));
    });
    Ask(first, type);
    TestApp::PumpUntilIdle();
    EXPECT_EQ(TestAlerts::Records().size(), 4u);
    EXPECT_TRUE(outerDrawn);
    EXPECT_TRUE(noteDrawn);
    EXPECT_TRUE(innerNoteDrawn);
    EXPECT_TRUE(innerDrawn);
    EXPECT_TRUE(windowDrawn);
    if (second->shown != nullptr) {
      second->shown->Lock();
      second->shown->Quit();
      second->shown = nullptr;
    }
  }
  for (BWindow* window : {static_cast<BWindow*>(first), static_cast<BWindow*>(second)}) {
    window->Lock();
    window->Quit();
  }
  TestApp::PumpUntilIdle();
}

} // namespace
