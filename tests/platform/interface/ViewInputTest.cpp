/*
 * Checks what input brings to a view: dropped files and text, a drag the view started itself,
 * input method events and pulses, and beside these the system clipboard and the beep count. Open
 * shows a window filled by one CatchView, TestInput or TestApp then feeds it, and the test reads
 * back what the view stored. Each test has to call Open, since TearDown locks and quits the window
 * without checking that there is one. The expected drop points rest on the window's place at (200,
 * 150).
 */
#include <AppDefs.h>
#include <Application.h>
#include <Clipboard.h>
#include <OS.h>
#include <TestApp.h>
#include <TestInput.h>
#include <View.h>
#include <Window.h>

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Keeps every message that reaches it, and counts pulses.
class CatchView : public BView {
public:
  explicit CatchView(BRect frame, uint32 flags = B_WILL_DRAW)
      : BView(frame, "catch", B_FOLLOW_ALL_SIDES, flags)
  {
  }
  // Stores a copy, so a test can still read the message after the handler has returned. The base
  // class is not called, so nothing else acts on it.
  void MessageReceived(BMessage* message) override { messages.push_back(*message); }
  void Pulse() override { pulses++; }
  void MouseDown(BPoint) override
  {
    // A press starts a drag at once, without waiting for a move. The size 7 is the length of
    // "dragged" without its closing null.
    BMessage drag(B_SIMPLE_DATA);
    drag.AddData("text/plain", B_MIME_TYPE, "dragged", 7);
    DragMessage(&drag, BRect(0, 0, 20, 10));
  }
  std::vector<BMessage> messages;
  int pulses = 0;
};

class ViewInputTest : public ::testing::Test {
protected:
  CatchView* Open(uint32 flags = B_WILL_DRAW)
  {
    // Both edges of a BRect belong to it, so 200 to 499 is 300 pixels wide and the view's 0 to 299
    // fills it.
    fWindow = new BWindow(BRect(200, 150, 499, 349), "input", B_TITLED_WINDOW, 0);
    fView = new CatchView(BRect(0, 0, 299, 199), flags);
    fWindow->AddChild(fView);
    fWindow->Show();
    TestApp::PumpUntilIdle();
    return fView;
  }
  void TearDown() override
  {
    // Quit needs the window locked, and it takes the window and its child view with it.
    fWindow->Lock();
    fWindow->Quit();
    TestApp::PumpUntilIdle();
  }
  BWindow* fWindow = nullptr;
  CatchView* fView = nullptr;
};

TEST_F(ViewInputTest, DroppedFilesArriveAsRefsWithTheScreenPoint)
{
  CatchView* view = Open();
  TestInput::DropFiles(fWindow, BPoint(40, 30), {"/tmp/a.txt", "/tmp/b c.txt"});
  ASSERT_EQ(view->messages.size(), 1u);
  const BMessage& drop = view->messages[0];
  EXPECT_TRUE(drop.WasDropped());
  type_code type = 0;
  int32 count = 0;
  ASSERT_EQ(drop.GetInfo("refs", &type, &count), B_OK);
  EXPECT_EQ(type, B_REF_TYPE);
  EXPECT_EQ(count, 2);
  entry_ref ref;
  // Index 1 is the second file, whose name holds a space and must come through unescaped.
  drop.FindRef("refs", 1, &ref);
  EXPECT_EQ(ref.path, "/tmp/b c.txt");
  EXPECT_EQ(drop.DropPoint(), BPoint(240, 180)) << "window (200, 150) plus (40, 30)";
}

TEST_F(ViewInputTest, DroppedTextArrivesAsPlainText)
{
  CatchView* view = Open();
  TestInput::DropText(fWindow, BPoint(10, 10), "日記");
  ASSERT_EQ(view->messages.size(), 1u);
  const void* data = nullptr;
  ssize_t size = 0;
  ASSERT_EQ(view->messages[0].FindData("text/plain", B_MIME_TYPE, &data, &size), B_OK);
  // The size must not count a closing null: the two characters are 6 bytes in UTF-8, and a seventh
  // byte would make the strings differ.
  EXPECT_EQ(std::string(static_cast<const char*>(data), size), "日記");
  entry_ref ref;
  EXPECT_NE(view->messages[0].FindRef("refs", &ref), B_OK);
}

TEST_F(ViewInputTest, AViewsOwnDragIsDroppedWithItsMessage)
{
  Open();
  // The click runs CatchView::MouseDown, which starts the drag that DropDragged then lets go.
  TestInput::Click(fWindow, BPoint(5, 5));
  ASSERT_TRUE(TestInput::DropDragged(fWindow, BPoint(100, 100)));
  ASSERT_EQ(fView->messages.size(), 1u);
  EXPECT_EQ(fView->messages[0].what, uint32(B_SIMPLE_DATA));
  EXPECT_TRUE(fView->messages[0].WasDropped());
  EXPECT_EQ(fView->messages[0].DropPoint(), BPoint(300, 250));
  EXPECT_FALSE(TestInput::DropDragged(fWindow, BPoint(1, 1))) << "the drag is over";
}

TEST_F(ViewInputTest, InputMethodReachesOnlyAnAwareFocusView)
{
  CatchView* view = Open(B_WILL_DRAW | B_INPUT_METHOD_AWARE);
  fWindow->Lock();
  view->MakeFocus();
  view->SetInputMethodCaret(BRect(10, 10, 11, 25));
  fWindow->Unlock();

  TestInput::Preedit(fWindow, "にほ", 3);
  TestInput::Commit(fWindow, "日本");
  std::vector<int32> opcodes;
  for (const BMessage& message : view->messages) {
    ASSERT_EQ(message.what, uint32(B_INPUT_METHOD_EVENT));
    int32 opcode = -1;
    message.FindInt32(B_INPUT_METHOD_OPCODE, &opcode);
    opcodes.push_back(opcode);
  }
  // Preedit accounts for STARTED and the first CHANGED, Commit for the second CHANGED and STOPPED.
  // So messages[1] is the unconfirmed text and messages[2] the final one.
  EXPECT_EQ(opcodes, (std::vector<int32>{B_INPUT_METHOD_STARTED, B_INPUT_METHOD_CHANGED,
                                         B_INPUT_METHOD_CHANGED, B_INPUT_METHOD_STOPPED}));
  const char* text = nullptr;
  // Starts as the opposite of the value expected, so that a missing field fails the test. The
  // caret's -1 does the same.
  bool confirmed = true;
  int32 caret = -1;
  view->messages[1].FindString(B_INPUT_METHOD_STRING, &text);
  view->messages[1].FindBool(B_INPUT_METHOD_CONFIRMED, &confirmed);
  view->messages[1].FindInt32(B_INPUT_METHOD_SELECTION, 0, &caret);
  EXPECT_STREQ(text, "にほ");
  EXPECT_FALSE(confirmed);
  // Each kana takes 3 bytes in UTF-8, so 3 is the place between the two.
  EXPECT_EQ(caret, 3) << "byte offset of the caret";
  view->messages[2].FindString(B_INPUT_METHOD_STRING, &text);
  view->messages[2].FindBool(B_INPUT_METHOD_CONFIRMED, &confirmed);
  EXPECT_STREQ(text, "日本");
  EXPECT_TRUE(confirmed);

  // Without the flag the view gets no input method events.
  view->messages.clear();
  fWindow->Lock();
  // The view ends up focused but no longer aware, so the empty list below is due to the flag and
  // not to a lost focus.
  view->SetFlags(B_WILL_DRAW);
  view->MakeFocus(false);
  view->MakeFocus(true);
  fWindow->Unlock();
  TestInput::Commit(fWindow, "x");
  EXPECT_TRUE(view->messages.empty());
}

TEST_F(ViewInputTest, PulseComesAtTheWindowsRate)
{
  CatchView* view = Open(B_WILL_DRAW | B_PULSE_NEEDED);
  fWindow->Lock();
  // The rate is in microseconds: 300000 / 20000 gives about 15 pulses. The upper bound allows one
  // more, the lower one leaves room for a slow machine.
  fWindow->SetPulseRate(20000);
  fWindow->Unlock();
  TestApp::PumpFor(300000);
  EXPECT_GE(view->pulses, 5);
  EXPECT_LE(view->pulses, 16);
}

TEST_F(ViewInputTest, SystemClipboardCarriesPlainTextAndTheKitsOwnTypes)
{
  Open();
  ASSERT_NE(be_clipboard, nullptr);
  ASSERT_TRUE(be_clipboard->Lock());
  // Clear, the additions and Commit all happen under one lock; the data is handed over only by
  // Commit.
  be_clipboard->Clear();
  be_clipboard->Data()->AddData("text/plain", B_MIME_TYPE, "copied", 6);
  be_clipboard->Data()->AddData("application/x-vnd.Be-text_run_array", B_MIME_TYPE, "\1\2\3", 3);
  EXPECT_EQ(be_clipboard->Commit(), B_OK);
  be_clipboard->Unlock();

  // Another clipboard object reads the desktop's clipboard afresh.
  BClipboard system("system");
  ASSERT_TRUE(system.Lock());
  const void* data = nullptr;
  ssize_t size = 0;
  ASSERT_EQ(system.Data()->FindData("text/plain", B_MIME_TYPE, &data, &size), B_OK);
  EXPECT_EQ(std::string(static_cast<const char*>(data), size), "copied");
  ASSERT_EQ(
      system.Data()->FindData("application/x-vnd.Be-text_run_array", B_MIME_TYPE, &data, &size),
      B_OK);
  EXPECT_EQ(size, 3);
  system.Unlock();
}

TEST_F(ViewInputTest, BeepsAreCounted)
{
  Open();
  // The count is kept outside the fixture, so beeps from before would otherwise be added in.
  TestApp::ResetBeeps();
  beep();
  beep();
  EXPECT_EQ(TestApp::BeepCount(), 2);
}

} // namespace
