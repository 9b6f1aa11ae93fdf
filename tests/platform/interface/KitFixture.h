// What the menu and control tests share: a window that records what it is sent, and
// input fed through the display's event path. The program's environment
// (KitEnvironment.cpp) runs one headless application for all of them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <AppDefs.h>
#include <Application.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <OS.h>
#include <TestApp.h>
#include <TestInput.h>
#include <View.h>
#include <Window.h>

namespace kit_fixture {

// What a handler received, kept past the message's life.
struct Received {
  uint32 what;
  const void* source;
  int32 index;
  bool hasWhen;
  int32 value;
};

inline Received Record(const BMessage* message)
{
  int64 when = 0;
  Received r{message->what, nullptr, -1, message->FindInt64("when", &when) == B_OK, -1};
  void* source = nullptr;
  if (message->FindPointer("source", &source) == B_OK)
    r.source = source;
  message->FindInt32("index", &r.index);
  message->FindInt32("be:value", &r.value);
  return r;
}

class RecordingWindow : public BWindow {
public:
  explicit RecordingWindow(BRect frame = BRect(100, 100, 499, 399))
      : BWindow(frame, "test", B_TITLED_WINDOW, 0)
  {
  }
  void MessageReceived(BMessage* message) override
  {
    // The kit's own codes begin with an underscore.
    if ((message->what >> 24) == '_') {
      BWindow::MessageReceived(message);
      return;
    }
    received.push_back(kit_fixture::Record(message));
  }
  void MenusBeginning() override { menusBegun++; }
  void MenusEnded() override { menusEnded++; }
  std::vector<Received> received;
  int menusBegun = 0;
  int menusEnded = 0;
};

// A handler in the window that records its messages (a target of its own).
class RecordingHandler : public BHandler {
public:
  RecordingHandler() : BHandler("recorder") {}
  void MessageReceived(BMessage* message) override
  {
    received.push_back(kit_fixture::Record(message));
  }
  std::vector<Received> received;
};

// A view that takes the focus and records the messages it is sent.
class RecordingView : public BView {
public:
  RecordingView(BRect frame, const char* name)
      : BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW | B_NAVIGABLE)
  {
  }
  void MessageReceived(BMessage* message) override
  {
    received.push_back(kit_fixture::Record(message));
  }
  std::vector<Received> received;
};

inline void Pump()
{
  TestApp::PumpUntilIdle();
}

class KitTest : public ::testing::Test {
protected:
  void TearDown() override
  {
    if (fWindow != nullptr && fWindow->Lock())
      fWindow->Quit();
    fWindow = nullptr;
    Pump();
  }

  RecordingWindow* MakeWindow(BRect frame = BRect(100, 100, 499, 399))
  {
    fWindow = new RecordingWindow(frame);
    return fWindow;
  }

  void Show()
  {
    fWindow->Show();
    Pump();
  }

  // The primary button, at points of the window, through the display's event path.
  void MouseDown(BPoint where) { TestInput::MouseDown(fWindow, where); }
  void MouseMove(BPoint where, bool held = true)
  {
    TestInput::MouseMove(fWindow, where, held ? B_PRIMARY_MOUSE_BUTTON : 0);
  }
  void MouseUp(BPoint where) { TestInput::MouseUp(fWindow, where); }
  void Click(BPoint where) { TestInput::Click(fWindow, where); }
  // Clicks the middle of a view.
  void ClickView(BView* view)
  {
    BRect frame = view->Bounds();
    fWindow->Lock();
    BPoint where = view->ConvertToScreen(
        BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2));
    where = fWindow->ConvertFromScreen(where);
    fWindow->Unlock();
    Click(where);
  }
  // The wheel as the window gets it from the display, over a point of the window.
  void Wheel(BPoint where, float dy)
  {
    MouseMove(where, false);
    BMessage message(B_MOUSE_WHEEL_CHANGED);
    message.AddInt64("when", system_time());
    message.AddFloat("be:wheel_delta_x", 0);
    message.AddFloat("be:wheel_delta_y", dy);
    fWindow->PostMessage(&message);
    Pump();
  }

  void PressKey(char key, uint32 modifiers = 0)
  {
    TestInput::PressKey(fWindow, static_cast<unsigned char>(key), modifiers);
  }

  RecordingWindow* fWindow = nullptr;
};

} // namespace kit_fixture
