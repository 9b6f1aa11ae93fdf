/*
 * Checks how a window handles shortcuts, keys, clicks, resizing, activation, closing and locking,
 * and how the application's quitting, cursor and screen frame behave. Tests make a LogWindow, fill
 * it with small views that write their hooks into a log or count them, send input through
 * TestInput or PostMessage, and compare the record with the expected one. Posted messages are
 * handled while TestApp pumps, so a test pumps before it looks at their result. Windows listed in
 * fWindows are quit by TearDown; a test whose windows close by themselves must empty that list
 * first.
 */
#include <AppDefs.h>
#include <Application.h>
#include <OS.h>
#include <Screen.h>
#include <TestApp.h>
#include <TestInput.h>
#include <TestSnapshot.h>
#include <View.h>
#include <Window.h>

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// A window that logs its messages and can refuse to close.
class LogWindow : public BWindow {
public:
  explicit LogWindow(BRect frame = BRect(100, 100, 399, 299))
      : BWindow(frame, "log", B_TITLED_WINDOW, 0)
  {
  }
  bool QuitRequested() override
  {
    // Counted before the answer, so a refused request shows up too.
    asked++;
    return allowQuit;
  }
  void MessageReceived(BMessage* message) override
  {
    // Logged first and then passed to BWindow, so the window's normal handling still takes place.
    codes.push_back(message->what);
    BWindow::MessageReceived(message);
  }
  void FrameResized(float width, float height) override
  {
    // These are the last coordinates, not pixel counts: a window 400 pixels wide reports 399.
    resized.push_back(BPoint(width, height));
  }

  std::vector<uint32> codes;
  std::vector<BPoint> resized;
  int asked = 0;
  bool allowQuit = false;
};

// A view that logs its input hooks with what the current message carried.
class InputView : public BView {
public:
  // The log belongs to the test and is shared by its views, so that one list shows the order of
  // events across them.
  InputView(BRect frame, const char* name, std::vector<std::string>* log)
      : BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE), fLog(log)
  {
  }
  void MouseDown(BPoint where) override
  {
    int32 buttons = 0, clicks = 0;
    // The hook is given only the point; buttons and click count have to be read from the message
    // the window is handling. A field that is missing is logged as 0.
    Window()->CurrentMessage()->FindInt32("buttons", &buttons);
    Window()->CurrentMessage()->FindInt32("clicks", &clicks);
    fLog->push_back(std::string(Name()) + " down " + std::to_string(int(where.x)) + "," +
                    std::to_string(int(where.y)) + " b" + std::to_string(buttons) + " c" +
                    std::to_string(clicks));
  }
  void MouseUp(BPoint) override { fLog->push_back(std::string(Name()) + " up"); }
  void KeyDown(const char* bytes, int32 numBytes) override
  {
    int32 modifiers = 0, rawChar = 0;
    Window()->CurrentMessage()->FindInt32("modifiers", &modifiers);
    Window()->CurrentMessage()->FindInt32("raw_char", &rawChar);
    fLog->push_back(std::string(Name()) + " key " + std::string(bytes, numBytes) + " m" +
                    std::to_string(modifiers & (B_SHIFT_KEY | B_COMMAND_KEY)) + " r" +
                    std::to_string(rawChar));
    // The key is logged before the base class sees it, so a Tab is recorded by the view that had
    // the focus when it was pressed.
    BView::KeyDown(bytes, numBytes);
  }
  void MessageReceived(BMessage* message) override
  {
    // The message is not passed on, so a code logged here does not also turn up in the window's
    // codes.
    fLog->push_back(std::string(Name()) + " msg " + std::to_string(message->what));
  }

private:
  std::vector<std::string>* fLog;
};

// Logs the transit codes MouseMoved receives.
class TransitView : public BView {
public:
  TransitView(BRect frame, const char* name, std::vector<std::string>* log)
      : BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW), fLog(log)
  {
  }
  void MouseMoved(BPoint, uint32 transit, const BMessage*) override
  {
    // Indexed by the transit code, so the order must stay that of B_ENTERED_VIEW, B_INSIDE_VIEW,
    // B_EXITED_VIEW and B_OUTSIDE_VIEW, which run from 0 to 3.
    static const char* const kNames[] = {"entered", "inside", "exited", "outside"};
    fLog->push_back(std::string(Name()) + " " + kNames[transit]);
  }

private:
  std::vector<std::string>* fLog;
};

// Tracks a held button in a loop, as a view that drags an edge does.
class TrackingView : public BView {
public:
  explicit TrackingView(BRect frame) : BView(frame, "tracker", B_FOLLOW_ALL_SIDES, B_WILL_DRAW) {}
  // Stays inside the hook until GetMouse reports no button. Each round invalidates the view, and a
  // rise in draws by the end shows that Draw ran while the hook was still busy. The limit of 500
  // rounds keeps a release that never comes from hanging the test; rounds is not reset between
  // presses.
  void MouseDown(BPoint where) override
  {
    BPoint point = where;
    uint32 buttons = 1;
    int drawsBefore = draws;
    while (buttons != 0 && rounds < 500) {
      Invalidate();
      // The last argument makes GetMouse take mouse messages from the queue, so the loop sees the
      // moves one after another and they are used up here.
      GetMouse(&point, &buttons, true);
      rounds++;
    }
    drawnDuringLoop = draws > drawsBefore;
    // The point from the round that saw the button up, that is, where it was released.
    last = point;
  }
  void Draw(BRect) override { draws++; }
  int draws = 0;
  bool drawnDuringLoop = false;
  void MouseMoved(BPoint, uint32, const BMessage*) override { moved++; }
  BPoint last;
  int rounds = 0;
  int moved = 0;
};

// Each test leaves no window behind.
class WindowTest : public ::testing::Test {
protected:
  void TearDown() override
  {
    for (LogWindow* window : fWindows) {
      // Tests leave allowQuit in either state; from here on the window no longer refuses.
      window->allowQuit = true;
      window->Lock();
      window->Quit();
    }
    TestApp::PumpUntilIdle();
  }
  // Lists the window for TearDown but does not show it, so a test can add views and shortcuts
  // first.
  LogWindow* Open(BRect frame = BRect(100, 100, 399, 299))
  {
    auto* window = new LogWindow(frame);
    fWindows.push_back(window);
    return window;
  }
  std::vector<LogWindow*> fWindows;
};

TEST_F(WindowTest, CommandShortcutDeliversItsMessageOnControlAndTheLetter)
{
  LogWindow* window = Open();
  // The window takes over the message. Of the three presses below, the plain 'n' must match
  // neither shortcut, and Shift must pick the second one, so two codes are logged.
  window->AddShortcut('n', B_COMMAND_KEY, new BMessage('mnwk'));
  window->AddShortcut('N', B_COMMAND_KEY | B_SHIFT_KEY, new BMessage('mpwk'));
  window->Show();
  TestApp::PumpUntilIdle();

  TestInput::PressKey(window, 'n', B_COMMAND_KEY);
  TestInput::PressKey(window, 'n');
  TestInput::PressKey(window, 'n', B_COMMAND_KEY | B_SHIFT_KEY);
  EXPECT_EQ(window->codes, (std::vector<uint32>{'mnwk', 'mpwk'}));
  EXPECT_TRUE(window->HasShortcut('N', 0));
  // Command is implied: modifiers of 0 remove the shortcut that was added with B_COMMAND_KEY. The
  // press that follows must leave the count at 2.
  window->RemoveShortcut('n', 0);
  TestInput::PressKey(window, 'n', B_COMMAND_KEY);
  EXPECT_EQ(window->codes.size(), 2u);
}

TEST_F(WindowTest, CloseBoxAsksQuitRequestedAndStaysOpenOnNo)
{
  LogWindow* window = Open();
  window->Show();
  TestApp::PumpUntilIdle();
  int32 before = be_app->CountWindows();

  TestInput::CloseBox(window);
  EXPECT_EQ(window->asked, 1);
  EXPECT_FALSE(window->IsHidden());
  EXPECT_EQ(be_app->CountWindows(), before);

  window->allowQuit = true;
  // The window is gone after it agrees to close, so TearDown must not find its pointer in the
  // list.
  fWindows.clear();
  TestInput::CloseBox(window);
  EXPECT_EQ(be_app->CountWindows(), before - 1);
}

TEST_F(WindowTest, NotClosableWindowAnswersTheCloseBoxWithABeep)
{
  auto* window = new LogWindow();
  fWindows.push_back(window);
  window->SetFlags(B_NOT_CLOSABLE);
  window->Show();
  TestApp::ResetBeeps();
  TestInput::CloseBox(window);
  // The window is not even asked, as its flag already settles the answer. It stays in fWindows and
  // is quit by TearDown.
  EXPECT_EQ(window->asked, 0);
  EXPECT_EQ(TestApp::BeepCount(), 1);
}

TEST_F(WindowTest, KeysGoToTheFocusViewAndTabMovesTheFocus)
{
  std::vector<std::string> log;
  LogWindow* window = Open();
  auto* first = new InputView(BRect(0, 0, 99, 99), "first", &log);
  auto* second = new InputView(BRect(100, 0, 199, 99), "second", &log);
  window->AddChild(first);
  window->AddChild(second);
  window->Show();
  first->MakeFocus();
  EXPECT_EQ(window->CurrentFocus(), first);
  EXPECT_TRUE(first->IsFocus());

  TestInput::PressKey(window, 'a');
  TestInput::PressKey(window, 'A', B_SHIFT_KEY);
  TestInput::PressKey(window, B_LEFT_ARROW);
  // Tab moves the focus on to the second view, and Shift-Tab below moves it back. Each is logged
  // by the view it leaves.
  TestInput::PressKey(window, B_TAB);
  EXPECT_EQ(window->CurrentFocus(), second);
  TestInput::Type(window, "é");
  TestInput::PressKey(window, B_TAB, B_SHIFT_KEY);
  EXPECT_EQ(window->CurrentFocus(), first);

  // The number after r is raw_char, the key without its modifiers: 'A' with Shift still gives 97,
  // the code of 'a'. For "é", the bytes C3 A9, it is the first byte, 195. The left arrow is 0x1c,
  // or 28, and m1 is Shift.
  const std::vector<std::string> expected = {"first key a m0 r97",    "first key A m1 r97",
                                             "first key \x1c m0 r28", "first key \t m0 r9",
                                             "second key é m0 r195",  "second key \t m1 r9"};
  EXPECT_EQ(log, expected);
}

TEST_F(WindowTest, MessagesWithoutTargetGoToTheFocusView)
{
  std::vector<std::string> log;
  LogWindow* window = Open();
  auto* view = new InputView(BRect(0, 0, 99, 99), "view", &log);
  window->AddChild(view);
  window->Show();
  window->PostMessage(uint32(1), nullptr);
  // Pumped before the focus is set, so that message 1 is handled while no view has it and falls to
  // the window itself. Message 2 then goes to the view.
  TestApp::PumpUntilIdle();
  view->MakeFocus();
  window->PostMessage(uint32(2), nullptr);
  TestApp::PumpUntilIdle();
  EXPECT_EQ(window->codes, std::vector<uint32>{1});
  EXPECT_EQ(log, std::vector<std::string>{"view msg 2"});
}

TEST_F(WindowTest, ClicksReachTheViewUnderThePointerWithButtonsAndClickCount)
{
  std::vector<std::string> log;
  LogWindow* window = Open();
  auto* left = new InputView(BRect(0, 0, 99, 199), "left", &log);
  auto* right = new InputView(BRect(100, 0, 299, 199), "right", &log);
  window->AddChild(left);
  window->AddChild(right);
  window->Show();
  TestApp::PumpUntilIdle();

  TestInput::Click(window, BPoint(150, 20));
  TestInput::Click(window, BPoint(10, 10), 2);
  TestInput::Click(window, BPoint(20, 30), 1, 0, B_SECONDARY_MOUSE_BUTTON);
  // Points are in the view's own coordinates: 150 in the window is 50 in the right view, which
  // begins at 100. A double click is two full press and release pairs, with clicks 1 and then 2.
  // The secondary button shows as b2.
  const std::vector<std::string> expected = {
      "right down 50,20 b1 c1", "right up", "left down 10,10 b1 c1", "left up",
      "left down 10,10 b1 c2",  "left up",  "left down 20,30 b2 c1", "left up"};
  EXPECT_EQ(log, expected);
}

TEST_F(WindowTest, ResizingTheHostResizesTheViewsAndTellsTheWindow)
{
  LogWindow* window = Open(BRect(50, 50, 349, 249));
  auto* filler = new BView(BRect(0, 20, 299, 199), "filler", B_FOLLOW_ALL_SIDES, 0);
  auto* corner =
      new BView(BRect(280, 180, 299, 199), "corner", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, 0);
  window->AddChild(filler);
  window->AddChild(corner);
  window->Show();
  TestApp::PumpUntilIdle();

  // Takes a size in pixels, so 400 by 250 gives bounds that end at 399 and 249. The window grows
  // by 100 and 50: the filler stretches by that much, while the corner keeps its size and moves
  // from (280, 180) to (380, 230).
  TestInput::Resize(window, 400, 250);
  EXPECT_EQ(window->Bounds(), BRect(0, 0, 399, 249));
  EXPECT_EQ(filler->Frame(), BRect(0, 20, 399, 249));
  EXPECT_EQ(corner->Frame(), BRect(380, 230, 399, 249));
  ASSERT_FALSE(window->resized.empty());
  // Only the last report is compared, so it does not matter how many steps the resize took.
  EXPECT_EQ(window->resized.back(), BPoint(399, 249));

  // Unlike the call above, ResizeTo takes the last coordinates: 299 and 199 bring back the 300 by
  // 200 pixels of the start.
  window->ResizeTo(299, 199);
  TestApp::PumpUntilIdle();
  EXPECT_EQ(filler->Frame(), BRect(0, 20, 299, 199));
  EXPECT_EQ(window->resized.back(), BPoint(299, 199));
}

// Counts the activations its window passes on to it.
class ActivationView : public BView {
public:
  ActivationView() : BView(BRect(0, 0, 49, 49), "activation", B_FOLLOW_NONE, B_WILL_DRAW) {}
  void WindowActivated(bool active) override { (active ? activated : deactivated)++; }
  int activated = 0;
  int deactivated = 0;
};

TEST_F(WindowTest, AnActivationUndoneBeforeItIsHandledReachesNoView)
{
  // A window shown and covered by the next at once (the year file window under the week
  // window) does no work for the moment it was in front.
  LogWindow* window = Open();
  auto* view = new ActivationView;
  window->AddChild(view);
  window->Show();
  TestApp::PumpUntilIdle();
  window->Lock();
  // Whether the window is in front depends on the desktop, so the test works from the state it
  // finds and not from a fixed one.
  const bool wasActive = window->IsActive();
  const int activated = view->activated;
  const int deactivated = view->deactivated;
  window->Unlock();
  // Both messages are queued before any pumping: one flips the state, the next restores it. Taken
  // together they change nothing, so neither counter may move.
  for (bool active : {!wasActive, wasActive}) {
    BMessage message(B_WINDOW_ACTIVATED);
    message.AddBool("active", active);
    window->PostMessage(&message);
  }
  TestApp::PumpUntilIdle();
  window->Lock();
  EXPECT_EQ(window->IsActive(), wasActive);
  EXPECT_EQ(view->activated, activated);
  EXPECT_EQ(view->deactivated, deactivated);
  window->Unlock();
  // The last of several counts.
  for (bool active : {!wasActive, wasActive, !wasActive}) {
    BMessage message(B_WINDOW_ACTIVATED);
    message.AddBool("active", active);
    window->PostMessage(&message);
  }
  TestApp::PumpUntilIdle();
  window->Lock();
  EXPECT_EQ(window->IsActive(), !wasActive);
  // Three flips end in the opposite state but must reach the view as one call. Adding both
  // counters makes the check hold whichever state the window began in.
  EXPECT_EQ(view->activated + view->deactivated, activated + deactivated + 1);
  window->Unlock();
}

TEST_F(WindowTest, ShowAndHideNestAndQuitRequestedAsksEveryWindow)
{
  LogWindow* a = Open();
  LogWindow* b = Open();
  a->Show();
  b->Show();
  b->Hide();
  b->Hide();
  b->Show();
  EXPECT_TRUE(b->IsHidden()) << "two hides need two shows";
  b->Show();
  EXPECT_FALSE(b->IsHidden());

  a->allowQuit = true;
  b->allowQuit = false;
  // One refusal is enough to stop the application from quitting. Window a agreed but must stay
  // open, as TearDown still quits both.
  EXPECT_FALSE(be_app->QuitRequested());
  EXPECT_EQ(b->asked, 1);
  EXPECT_TRUE(b->IsLocked() == false);
}

TEST_F(WindowTest, TrackingLoopSeesTheMouseMoveAndTheButtonGoUp)
{
  LogWindow* window = Open();
  auto* tracker = new TrackingView(BRect(0, 0, 299, 199));
  window->AddChild(tracker);
  window->Show();
  TestApp::PumpUntilIdle();
  // The press enters TrackingView::MouseDown, and the loop there has to take in the moves and the
  // release before the hook returns.
  TestInput::Drag(window, BPoint(10, 10), BPoint(60, 90));
  EXPECT_EQ(tracker->last, BPoint(60, 90));
  EXPECT_LT(tracker->rounds, 500) << "the loop ended with the release";
  EXPECT_EQ(tracker->moved, 0) << "moves read by the loop are not delivered again";
  EXPECT_TRUE(tracker->drawnDuringLoop) << "what the loop changes shows while it runs";
}

TEST_F(WindowTest, MouseMovesTellEnteringInsideAndLeaving)
{
  std::vector<std::string> log;
  LogWindow* window = Open();
  auto* a = new TransitView(BRect(0, 0, 99, 99), "a", &log);
  auto* b = new TransitView(BRect(100, 0, 199, 99), "b", &log);
  window->AddChild(a);
  window->AddChild(b);
  window->Show();
  TestApp::PumpUntilIdle();

  TestInput::MouseMove(window, BPoint(10, 10));
  TestInput::MouseMove(window, BPoint(20, 10));
  // Crossing from one view to the other gives two entries, the exit from a before the entry into
  // b.
  TestInput::MouseMove(window, BPoint(150, 10));
  EXPECT_EQ(log, (std::vector<std::string>{"a entered", "a inside", "a exited", "b entered"}));

  // With a button held since a press in b, b keeps the moves, outside too.
  log.clear();
  TestInput::MouseDown(window, BPoint(150, 10));
  // The point lies over a, yet a logs nothing. While the button holds the mouse for b, b hears
  // "outside" and "inside" in place of "exited" and "entered".
  TestInput::MouseMove(window, BPoint(50, 10), B_PRIMARY_MOUSE_BUTTON);
  TestInput::MouseMove(window, BPoint(160, 10), B_PRIMARY_MOUSE_BUTTON);
  TestInput::MouseUp(window, BPoint(160, 10));
  EXPECT_EQ(log, (std::vector<std::string>{"b outside", "b inside"}));
}

TEST_F(WindowTest, HiddenAndRemovedViewsTakeNoInput)
{
  std::vector<std::string> log;
  LogWindow* window = Open();
  auto* back = new InputView(BRect(0, 0, 299, 199), "back", &log);
  auto* front = new InputView(BRect(0, 0, 99, 99), "front", &log);
  // The front view covers the corner of its parent that is clicked below, so once it is hidden the
  // click has to fall through to the back view.
  back->AddChild(front);
  window->AddChild(back);
  window->Show();
  window->Lock();
  front->MakeFocus();
  front->Hide();
  window->Unlock();
  EXPECT_EQ(window->CurrentFocus(), nullptr) << "a hidden view gives the focus up";
  TestInput::Click(window, BPoint(10, 10));
  EXPECT_EQ(log, (std::vector<std::string>{"back down 10,10 b1 c1", "back up"}));

  window->Lock();
  front->Show();
  front->MakeFocus();
  // Removing the view takes the focus from it and hands it back to the caller, which is why the
  // test deletes it itself.
  back->RemoveChild(front);
  window->Unlock();
  EXPECT_EQ(window->CurrentFocus(), nullptr);
  EXPECT_EQ(front->Window(), nullptr);
  delete front;
}

TEST_F(WindowTest, PostsFromAnotherThreadArriveInOrder)
{
  LogWindow* window = Open();
  window->Show();
  TestApp::PumpUntilIdle();
  std::thread poster([window] {
    for (uint32 i = 1; i <= 500; i++)
      window->PostMessage(i);
  });
  // Times are in microseconds, so this is 5 seconds: messages that fail to arrive end in a failed
  // check and not in an endless loop.
  bigtime_t deadline = system_time() + 5000000;
  while (window->codes.size() < 500 && system_time() < deadline)
    TestApp::PumpUntilIdle(100000);
  poster.join();
  TestApp::PumpUntilIdle();
  // Checked with ASSERT since the loop below indexes 500 entries. Entry i must hold i + 1, as the
  // thread counts from 1.
  ASSERT_EQ(window->codes.size(), 500u);
  for (uint32 i = 0; i < 500; i++)
    ASSERT_EQ(window->codes[i], i + 1);
}

TEST_F(WindowTest, AWindowLockedByAnotherThreadWaitsForItsMessages)
{
  LogWindow* window = Open();
  window->Show();
  TestApp::PumpUntilIdle();
  std::atomic<bool> locked{false};
  std::atomic<bool> release{false};
  std::thread holder([&] {
    window->Lock();
    locked = true;
    locked.notify_one();
    release.wait(false);
    window->Unlock();
  });
  // Blocks while the flag is still false and returns at once if it is already set, so the message
  // is surely posted while the other thread holds the lock.
  locked.wait(false);
  window->PostMessage('wait');
  // Nothing is to happen here: the pumping only gives a handler its chance to run.
  TestApp::PumpFor(50000);
  EXPECT_TRUE(window->codes.empty()) << "no handler runs while another thread holds the lock";
  // The value is set before the wake-up, since the waiting thread goes back to sleep if it still
  // reads false.
  release = true;
  release.notify_one();
  // Once the thread has ended the lock is free, and the message that was held back must now arrive
  // within 2 seconds.
  holder.join();
  bigtime_t deadline = system_time() + 2000000;
  while (window->codes.empty() && system_time() < deadline)
    TestApp::PumpFor(10000);
  EXPECT_EQ(window->codes, std::vector<uint32>{'wait'});
}

TEST_F(WindowTest, ScreenFrameIsTheOneTheTestFixed)
{
  TestApp::SetScreenFrame(BRect(0, 0, 639, 479));
  EXPECT_EQ(BScreen(B_MAIN_SCREEN_ID).Frame(), BRect(0, 0, 639, 479));
  // A second size shows that a new BScreen takes up the change and does not repeat the first
  // answer.
  TestApp::SetScreenFrame(BRect(0, 0, 1023, 767));
  EXPECT_EQ(BScreen().Frame(), BRect(0, 0, 1023, 767));
}

TEST_F(WindowTest, ApplicationCursorShowsWhereNoViewHasItsOwn)
{
  LogWindow* window = Open();
  auto* plain = new BView(BRect(0, 0, 99, 199), "plain", B_FOLLOW_NONE, 0);
  auto* text = new BView(BRect(100, 0, 299, 199), "text", B_FOLLOW_NONE, 0);
  window->AddChild(plain);
  window->AddChild(text);
  window->Show();
  window->Lock();
  text->SetViewCursor(B_I_BEAM_CURSOR);
  window->Unlock();

  be_app->SetCursor(B_HAND_CURSOR);
  EXPECT_EQ(be_app->Cursor(), B_HAND_CURSOR);
  // This view has a cursor of its own, which wins over the application's. The next move goes to
  // the plain view, which has none, so the hand shows there.
  TestInput::MouseMove(window, BPoint(150, 50));
  EXPECT_EQ(TestSnapshot::Cursor(window), B_I_BEAM_CURSOR);
  TestInput::MouseMove(window, BPoint(50, 50));
  EXPECT_EQ(TestSnapshot::Cursor(window), B_HAND_CURSOR);
  // The application object outlives this test, so its cursor is put back.
  be_app->SetCursor(B_CURSOR_SYSTEM_DEFAULT);
}

TEST_F(WindowTest, QuitRequestedClosesEveryWindowWhenAllAgree)
{
  LogWindow* a = Open();
  LogWindow* b = Open();
  a->allowQuit = true;
  b->allowQuit = true;
  a->Show();
  b->Show();
  // Cleared before the request, since both windows agree and are closed by it; TearDown would
  // otherwise lock windows that are gone.
  fWindows.clear();
  EXPECT_TRUE(be_app->QuitRequested());
  EXPECT_EQ(a->asked, 1);
  EXPECT_EQ(b->asked, 1);
  // Zero also requires that the tests before this one left no window open.
  EXPECT_EQ(be_app->CountWindows(), 0);
  TestApp::PumpUntilIdle();
}

} // namespace
