#include <Alert.h>
#include <AppDefs.h>
#include <Application.h>
#include <InterfaceDefs.h>
#include <TestAlerts.h>
#include <TestApp.h>
#include <Window.h>

#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <TestInput.h>
#include <TestMenus.h>
#include <TestSnapshot.h>
#include <View.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> gLog;

// One test logs from a second thread as well as from the UI thread. The tests read the log without
// this lock, so such a thread has to be joined first.
std::mutex gLogLock;

void Log(const std::string& entry)
{
  std::lock_guard<std::mutex> guard(gLogLock);
  gLog.push_back(entry);
}

// On 'ask!' it asks a question with an alert; on 'run!' it runs its errand; every
// other message, and every key and mouse press that reaches it, is logged.
class AskingWindow : public BWindow {
public:
  AskingWindow(const char* name, BRect frame) : BWindow(frame, name, B_TITLED_WINDOW, 0) {}
  void DispatchMessage(BMessage* message, BHandler* handler) override
  {
    // Logged before the base class passes the event on, so an entry means the event reached the
    // window, whether or not a view used it.
    if (message->what == B_KEY_DOWN || message->what == B_MOUSE_DOWN)
      Log(std::string(Name()) + (message->what == B_KEY_DOWN ? " key" : " click"));
    BWindow::DispatchMessage(message, handler);
  }
  std::function<void()> errand;
  void MessageReceived(BMessage* message) override
  {
    if (message->what == 'run!') {
      // Calling an empty std::function throws, so a test sets the errand before it posts 'run!'.
      errand();
      return;
    }
    if (message->what == 'ask!') {
      // Go() returns the index of the chosen button, counted from the left: 0 for "No" and 1 for
      // "Yes". The alert disposes of itself, so it is not deleted here.
      int32 answer = (new BAlert("Diary", "Save changes to the diary file?", "No", "Yes", nullptr,
                                 B_WIDTH_AS_USUAL, B_WARNING_ALERT))
                         ->Go();
      Log(std::string(Name()) + " answer " + std::to_string(answer));
      return;
    }
    // Only single-letter codes such as 'n' fall in this range. Four-character codes are far larger
    // numbers and go on to the base class.
    if (message->what >= 'a' && message->what <= 'z')
      Log(std::string(Name()) + " got " + std::string(1, char(message->what)));
    else
      BWindow::MessageReceived(message);
  }
};

class AlertTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    gLog.clear();
    TestAlerts::Clear();
    fAsker = new AskingWindow("asker", BRect(50, 50, 249, 149));
    fOther = new AskingWindow("other", BRect(300, 50, 499, 149));
    fAsker->Show();
    fOther->Show();
    TestApp::PumpUntilIdle();
  }
  void TearDown() override
  {
    // Quit() has to be called with the window locked, and it deletes the window, so neither
    // pointer may be used after this loop.
    for (BWindow* window : {fAsker, fOther}) {
      window->Lock();
      window->Quit();
    }
    TestApp::PumpUntilIdle();
  }
  AskingWindow* fAsker;
  AskingWindow* fOther;
};

TEST_F(AlertTest, AnsweredAlertReturnsTheButtonAndTheCallerWaitsMeanwhile)
{
  TestAlerts::AnswerNext({1});
  fAsker->PostMessage('ask!');
  fAsker->PostMessage('n');
  fOther->PostMessage('p');
  TestApp::PumpUntilIdle();

  // The other window worked while the alert was open; the asker's own message
  // waited until Go() had returned.
  EXPECT_EQ(gLog, (std::vector<std::string>{"other got p", "asker answer 1", "asker got n"}));
  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  const AlertRecord& record = TestAlerts::Records()[0];
  EXPECT_EQ(record.title, "Diary");
  EXPECT_EQ(record.text, "Save changes to the diary file?");
  EXPECT_EQ(record.buttons, (std::vector<std::string>{"No", "Yes"}));
  EXPECT_EQ(TestAlerts::CountUnexpected(), 0);
}

// The keys of a question "No", "Cancel", "Yes" (Cancel marked as the cancel button)
// and of the same question without a cancel button, as a person presses them.
TEST_F(AlertTest, KeysPressTheCancelTheDefaultOrTheFocusedButton)
{
  struct Case {
    const char* keys;
    std::vector<std::pair<uint32, uint32>> presses; // key, modifiers
    bool withCancel;
    int32 answer;
  };
  const std::vector<Case> cases = {
      {"Escape", {{B_ESCAPE, 0}}, true, 1},
      {"Enter", {{B_ENTER, 0}}, true, 2},
      {"Space on the default", {{B_SPACE, 0}}, true, 2},
      {"Tab wraps to the first", {{B_TAB, 0}, {B_SPACE, 0}}, true, 0},
      {"Shift+Tab", {{B_TAB, B_SHIFT_KEY}, {B_SPACE, 0}}, true, 1},
      {"Left, Left", {{B_LEFT_ARROW, 0}, {B_LEFT_ARROW, 0}, {B_SPACE, 0}}, true, 0},
      {"Right wraps", {{B_RIGHT_ARROW, 0}, {B_RIGHT_ARROW, 0}, {B_SPACE, 0}}, true, 1},
      {"Enter after Tab is still the default", {{B_TAB, 0}, {B_ENTER, 0}}, true, 2},
      {"Escape without a cancel button does nothing",
       {{B_ESCAPE, 0}, {B_LEFT_ARROW, 0}, {B_SPACE, 0}},
       false,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestAlerts::Clear();
    TestAlerts::AnswerNext({0}); // only if the keys left it open
    TestAlerts::WhileNextIsOpen([&] {
      BAlert* alert = nullptr;
      for (int32 i = 0; i < be_app->CountWindows() && alert == nullptr; i++)
        alert = dynamic_cast<BAlert*>(be_app->WindowAt(i));
      ASSERT_NE(alert, nullptr);
      for (auto [key, modifiers] : c.presses)
        TestInput::PressKey(alert, key, modifiers);
      TestApp::PumpUntilIdle();
    });
    auto* alert = new BAlert("Diary", "Save changes to the diary file?", "No", "Cancel", "Yes");
    if (c.withCancel)
      alert->SetShortcut(1, B_ESCAPE);
    EXPECT_EQ(alert->CancelIndex(), c.withCancel ? 1 : -1);
    EXPECT_EQ(alert->Go(), c.answer);
    ASSERT_EQ(TestAlerts::Records().size(), 1u);
    EXPECT_EQ(TestAlerts::Records()[0].answer, c.answer);
  }
}

// The ring shows which button Space presses: drawn around the default button when
// the alert opens, around the next one after Tab, in the keyboard navigation colour.
TEST_F(AlertTest, TheFocusRingIsDrawnAroundTheFocusedButton)
{
  const rgb_color ring = ui_color(B_KEYBOARD_NAVIGATION_COLOR);
  std::vector<bool> ringAround[2];
  TestAlerts::AnswerNext({1});
  TestAlerts::WhileNextIsOpen([&] {
    BAlert* alert = nullptr;
    for (int32 i = 0; i < be_app->CountWindows() && alert == nullptr; i++)
      alert = dynamic_cast<BAlert*>(be_app->WindowAt(i));
    ASSERT_NE(alert, nullptr);
    for (int32 step = 0; step < 2; step++) {
      TestApp::PumpUntilIdle();
      for (int32 button = 0; button < alert->CountButtons(); button++) {
        const BRect frame = alert->ButtonFrame(button);
        const BPoint above((frame.left + frame.right) / 2, frame.top - 5);
        ringAround[step].push_back(TestSnapshot::PixelAt(alert, above) == ring);
      }
      TestInput::PressKey(alert, B_TAB);
    }
  });
  auto* alert = new BAlert("Diary", "Save changes to the diary file?", "No", "Yes");
  alert->SetShortcut(0, B_ESCAPE);
  EXPECT_EQ(alert->Go(), 1);
  EXPECT_EQ(ringAround[0], (std::vector<bool>{false, true}));
  EXPECT_EQ(ringAround[1], (std::vector<bool>{true, false}));
}

TEST_F(AlertTest, OneButtonAlertWrapsLongText)
{
  TestAlerts::AnswerNext({0});
  std::string text = "place PlennaHelpJ in /boot/home/ directory\n";
  auto* alert = new BAlert("HELP", text.c_str(), "OK");
  EXPECT_EQ(alert->CountButtons(), 1);
  EXPECT_STREQ(alert->ButtonLabel(0), "OK");
  BRect frame = alert->Frame();
  EXPECT_GT(frame.Width(), 200);
  ASSERT_FALSE(alert->Lines().empty());
  EXPECT_FALSE(alert->Lines().back().empty()) << "the closing line break adds no empty line";
  // A text wider than the alert, with a word wider still, breaks inside the width.
  std::string wide(120, 'x');
  // The 120-letter word cannot fit on one line and has to be split, so together with the words
  // around it the text takes more than two lines.
  alert->SetText(("Cannot open " + wide + " now").c_str());
  ASSERT_GT(alert->Lines().size(), 2u);
  for (const std::string& line : alert->Lines())
    EXPECT_LE(be_plain_font->StringWidth(line.c_str()), frame.Width());
  // Puts the first text back, because the record checked at the end has to hold the text shown
  // when Go() ran.
  alert->SetText(text.c_str());
  EXPECT_EQ(alert->Go(), 0);
  TestApp::PumpUntilIdle();
  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  EXPECT_EQ(TestAlerts::Records()[0].text, text);
}

// The lock rule while an alert is open: another window's handler on the UI thread
// cannot take the asker's lock; another thread waits until the asker has finished.
TEST_F(AlertTest, ALooperInAnAlertCannotBeLockedOnTheUiThreadAndWaitsForOtherThreads)
{
  std::thread waiter;
  std::atomic<bool> waiterStarted{false};
  std::atomic<bool> waiterLocked{false};
  fOther->errand = [&] {
    const bool locked = fAsker->Lock();
    Log("other: Lock " + std::string(locked ? "true" : "false"));
    if (locked)
      fAsker->Unlock();
    const status_t now = fAsker->LockWithTimeout(0);
    const status_t later = fAsker->LockWithTimeout(50000);
    Log("other: LockWithTimeout " + std::string(now == B_WOULD_BLOCK ? "would block" : "got it") +
        ", " + (later == B_WOULD_BLOCK || later == B_TIMED_OUT ? "would block" : "got it"));
    if (now == B_OK)
      fAsker->Unlock();
    if (later == B_OK)
      fAsker->Unlock();
    Log(std::string("other: IsLocked ") + (fAsker->IsLocked() ? "true" : "false"));
    waiter = std::thread([&] {
      waiterStarted = true;
      waiterStarted.notify_one();
      fAsker->Lock();
      waiterLocked = true;
      Log("thread got the lock");
      fAsker->Unlock();
    });
    waiterStarted.wait(false);
    // The thread must still be waiting for the lock after it had this long to get it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Log(std::string("other: thread waits ") + (waiterLocked ? "false" : "true"));
  };
  TestAlerts::AnswerNext({1});
  fAsker->PostMessage('ask!');
  fOther->PostMessage('run!');
  TestApp::PumpUntilIdle();
  ASSERT_TRUE(waiter.joinable());
  waiter.join();

  EXPECT_EQ(gLog, (std::vector<std::string>{"other: Lock false",
                                            "other: LockWithTimeout would block, would block",
                                            "other: IsLocked false", "other: thread waits true",
                                            "asker answer 1", "thread got the lock"}));
  // Afterwards the lock is the asker's own again, taken at once.
  EXPECT_TRUE(fAsker->Lock());
  EXPECT_EQ(fAsker->CountLocks(), 1);
  fAsker->Unlock();
}

TEST_F(AlertTest, InputToTheOtherWindowsIsBlockedWhileAnAlertIsOpen)
{
  TestAlerts::AnswerNext({0});
  // The callback runs while the alert is open. It sends keys and a click to the windows beneath,
  // then pumps so that anything let through would be logged before the answer. Only the posted 'p'
  // gets in, because messages are not input.
  TestAlerts::WhileNextIsOpen([this] {
    TestInput::PressKey(fOther, 'k');
    TestInput::Click(fOther, BPoint(20, 20));
    TestInput::PressKey(fAsker, 'k');
    fOther->PostMessage('p');
    TestApp::PumpUntilIdle();
  });
  fAsker->PostMessage('ask!');
  TestApp::PumpUntilIdle();
  EXPECT_EQ(gLog, (std::vector<std::string>{"other got p", "asker answer 0"}));
  TestInput::PressKey(fOther, 'k');
  EXPECT_EQ(gLog.back(), "other key") << "input works again once the alert is gone";
}

// Quitting the program while a window asks its question closes nothing: the window
// answers first.
TEST_F(AlertTest, TheProgramDoesNotQuitUnderAnOpenAlert)
{
  // Starts as true, so the false expected below also proves that the callback ran.
  bool quit = true;
  TestAlerts::AnswerNext({1});
  TestAlerts::WhileNextIsOpen([&] { quit = be_app->QuitRequested(); });
  fAsker->PostMessage('ask!');
  TestApp::PumpUntilIdle();
  EXPECT_FALSE(quit);
  EXPECT_EQ(gLog, std::vector<std::string>{"asker answer 1"});
  EXPECT_EQ(be_app->CountWindows(), 2) << "both windows are still open";
  EXPECT_TRUE(fOther->IsRunning());

  // An alert that no window waits for is not closed by the quit either.
  TestAlerts::AnswerNext({0});
  TestAlerts::WhileNextIsOpen([&] { quit = be_app->QuitRequested(); });
  // Go() is called from the test itself here, so no window's handler is waiting for this alert.
  EXPECT_EQ((new BAlert("Diary", "Quit now?", "Stay", "Quit"))->Go(), 0);
  EXPECT_FALSE(quit);
}

// A view that shows a mark while its window is active, as a caret does.
class MarkView : public BView {
public:
  explicit MarkView(BRect frame) : BView(frame, "mark", B_FOLLOW_NONE, B_WILL_DRAW) {}
  void Draw(BRect) override
  {
    SetHighColor(Window()->IsActive() ? make_color(0, 0, 0) : make_color(255, 255, 255));
    FillRect(Bounds());
  }
  // Without this redraw the mark would keep its old colour when the window changes between active
  // and inactive.
  void WindowActivated(bool) override { Invalidate(); }
};

// File > Ask... opens an alert: beneath it the window is drawn at rest, as inactive
// (the menu's highlight gone, no active mark), and active again once it is answered.
TEST_F(AlertTest, AnAlertOpenedFromAMenuLeavesItsWindowDrawnAtRestAndInactive)
{
  fAsker->Lock();
  auto* bar = new BMenuBar(BRect(0, 0, 1, 1), "menubar");
  auto* file = new BMenu("File");
  file->AddItem(new BMenuItem("Ask...", new BMessage('ask!')));
  bar->AddItem(file);
  fAsker->AddChild(bar);
  fAsker->AddChild(new MarkView(BRect(150, 60, 159, 69)));
  const BRect title = file->Superitem()->Frame();
  // Three pixels in from the title's left edge and halfway down. The same point is sampled at
  // rest, with the menu open and under the alert.
  const BPoint inTitle(title.left + 3, (title.top + title.bottom) / 2);
  fAsker->Unlock();
  fAsker->Activate();
  TestApp::PumpUntilIdle();
  // Taken after activation and before any click, as the reference for an unhighlighted title. The
  // point (155, 65) below lies inside the mark, which covers 150 to 159 by 60 to 69.
  const rgb_color rest = TestSnapshot::PixelAt(fAsker, inTitle);
  ASSERT_EQ(TestSnapshot::PixelAt(fAsker, BPoint(155, 65)), make_color(0, 0, 0));

  TestInput::Click(fAsker, inTitle);
  ASSERT_EQ(TestMenus::OpenCount(), 1);
  ASSERT_NE(TestSnapshot::PixelAt(fAsker, inTitle), rest) << "the open title is highlighted";
  // Starts with the value the test does not expect, so a callback that never ran would be noticed.
  bool activeMeanwhile = true;
  rgb_color titleMeanwhile{};
  rgb_color markMeanwhile{};
  TestAlerts::AnswerNext({1});
  TestAlerts::WhileNextIsOpen([&] {
    activeMeanwhile = fAsker->IsActive();
    titleMeanwhile = TestSnapshot::PixelAt(fAsker, inTitle);
    markMeanwhile = TestSnapshot::PixelAt(fAsker, BPoint(155, 65));
  });
  ASSERT_EQ(TestMenus::ClickItem(0), B_OK);
  TestApp::PumpUntilIdle();

  // back() on an empty vector is undefined, so this check has to stop the test first. Only the
  // last entry is compared, as clicks on the window are logged too.
  ASSERT_FALSE(gLog.empty());
  ASSERT_EQ(gLog.back(), "asker answer 1");
  EXPECT_FALSE(activeMeanwhile);
  EXPECT_EQ(titleMeanwhile, rest) << "the menu's highlight ended when its item was chosen";
  EXPECT_EQ(markMeanwhile, make_color(255, 255, 255)) << "drawn as inactive under the alert";
  EXPECT_TRUE(fAsker->IsActive());
  EXPECT_EQ(TestSnapshot::PixelAt(fAsker, BPoint(155, 65)), make_color(0, 0, 0));
}

} // namespace
