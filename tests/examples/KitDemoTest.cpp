/*
 * Drives the demo's two windows with made-up keys and mouse presses, then reads the window list,
 * the active state and the drag to see what they did. The fixture opens a fresh demo window for
 * each test and pumps messages until nothing is pending, so a test starts from a settled state.
 * The teardown closes whatever windows are left, which keeps the counts of the next test right.
 */
#include <AppDefs.h>
#include <Application.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <TestApp.h>
#include <TestInput.h>
#include <View.h>
#include <Window.h>

#include <gtest/gtest.h>
#include <string>

#include "examples/KitDemo/DemoWindow.h"

namespace {

class KitDemoTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    fDemo = new DemoWindow(BRect(80, 60, 479, 379));
    fDemo->Show();
    TestApp::PumpUntilIdle();
  }
  void TearDown() override
  {
    // Window 0 is asked for again on each round, since Quit takes the window out of the
    // application's list and the others move down.
    while (be_app->CountWindows() > 0) {
      BWindow* window = be_app->WindowAt(0);
      window->Lock();
      window->Quit();
      TestApp::PumpUntilIdle();
    }
  }
  // The window of menus and controls, the demo window's companion.
  BWindow* Controls() const
  {
    // Any window but the demo is taken for the controls, so this holds only while at most two are
    // open; with the demo alone the answer is null.
    for (int32 i = 0; i < be_app->CountWindows(); i++) {
      if (be_app->WindowAt(i) != fDemo)
        return be_app->WindowAt(i);
    }
    return nullptr;
  }
  DemoWindow* fDemo = nullptr;
};

TEST_F(KitDemoTest, CtrlKBringsTheOpenControlsWindowToTheFront)
{
  ASSERT_EQ(be_app->CountWindows(), 2) << "the controls open beside the demo from the start";
  BWindow* controls = Controls();
  fDemo->Activate();
  TestApp::PumpUntilIdle();
  // Without this the later IsActive check could pass though the key did nothing.
  ASSERT_FALSE(controls->IsActive());

  TestInput::PressKey(fDemo, 'k', B_COMMAND_KEY);
  EXPECT_EQ(be_app->CountWindows(), 2) << "no second controls window stacked on the first";
  EXPECT_EQ(Controls(), controls);
  EXPECT_TRUE(controls->IsActive());

  // Once it is closed, Ctrl+K opens a new one.
  controls->Lock();
  controls->Quit();
  TestApp::PumpUntilIdle();
  ASSERT_EQ(be_app->CountWindows(), 1);
  TestInput::PressKey(fDemo, 'k', B_COMMAND_KEY);
  EXPECT_EQ(be_app->CountWindows(), 2);
}

// The typed text is drawn large; a press anywhere on it, to its last letter, drags it.
TEST_F(KitDemoTest, TheTypedTextDragsFromWhereverItIsDrawn)
{
  fDemo->Activate();
  TestApp::PumpUntilIdle();
  const std::string typed = "WWWWWWWW";
  TestInput::Type(fDemo, typed);
  fDemo->Lock();
  BView* echo = fDemo->FindView("echo");
  ASSERT_NE(echo, nullptr);
  // A copy made under the lock, so it can still be used once the window is unlocked.
  const BPoint origin = echo->Frame().LeftTop();
  fDemo->Unlock();
  BFont drawn(be_plain_font);
  drawn.SetSize(18);
  // Aims just inside the right edge of the last W: with a text width of 120, x is 10 + 120 - 4 =
  // 126 from the view's left. The font size must match the one the view draws with, or the point
  // misses the text.
  const BPoint lastLetter = origin + BPoint(10 + drawn.StringWidth(typed.c_str()) - 4, 24);

  TestInput::MouseDown(fDemo, lastLetter);
  TestInput::MouseUp(fDemo, lastLetter);
  // A true result is the proof that the press above started a drag.
  EXPECT_TRUE(TestInput::DropDragged(fDemo, origin + BPoint(40, 60)));
}

} // namespace
