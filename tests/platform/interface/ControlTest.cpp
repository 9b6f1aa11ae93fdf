// Buttons, check boxes and picture buttons, driven through the window's event path:
// what each sends, when, and to whom.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <Menu.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <Picture.h>
#include <PictureButton.h>
#include <TabView.h>
#include <TestSnapshot.h>

#include "KitFixture.h"

namespace {

using kit_fixture::KitTest;
using kit_fixture::RecordingHandler;

// A check box that notes its value at the moment its message arrives.
class ValueWindow : public kit_fixture::RecordingWindow {
public:
  // Reads the control's value while the message is being handled, then lets the base class record
  // it. The two lists therefore grow together for check box messages, and a value set only after
  // sending would show up here as the old one.
  void MessageReceived(BMessage* message) override
  {
    void* source = nullptr;
    // The code is tested before the cast because static_cast checks nothing: 'igcs' is the code
    // the tests here give to a check box, and another sender using it in this window would be
    // misread.
    if (message->what == 'igcs' && message->FindPointer("source", &source) == B_OK)
      valuesSeen.push_back(static_cast<BCheckBox*>(source)->Value());
    RecordingWindow::MessageReceived(message);
  }
  std::vector<int32> valuesSeen;
};

class ControlTest : public KitTest {
protected:
  struct TabRow {
    BButton* first;
    BButton* second;
    BCheckBox* box;
  };
  // Two buttons side by side and a check box below them, in Tab order.
  TabRow AddTabRow(const char* secondName = "second", const char* secondLabel = "Second",
                   uint32 secondCode = 'scnd')
  {
    TabRow row{
        new BButton(BRect(10, 10, 80, 35), "first", "First", new BMessage('frst')),
        new BButton(BRect(90, 10, 160, 35), secondName, secondLabel, new BMessage(secondCode)),
        new BCheckBox(BRect(10, 50, 160, 80), "box", "Box", new BMessage('bbox'))};
    // The order of these three calls is the Tab order the tests count on. The window must exist
    // already, so MakeWindow comes first.
    fWindow->AddChild(row.first);
    fWindow->AddChild(row.second);
    fWindow->AddChild(row.box);
    return row;
  }
};

TEST_F(ControlTest, ButtonClickSendsOnceToTheWindowWithSourceAndWhen)
{
  MakeWindow();
  auto* button = new BButton(BRect(20, 20, 100, 45), "okbutton", "Find", new BMessage('okbn'));
  fWindow->AddChild(button);
  Show();
  ClickView(button);
  // ASSERT stops the test here if nothing arrived; the lines below index received[0], which would
  // be out of range on an empty vector.
  ASSERT_EQ(fWindow->received.size(), 1u);
  EXPECT_EQ(fWindow->received[0].what, static_cast<uint32>('okbn'));
  EXPECT_EQ(fWindow->received[0].source, button);
  EXPECT_TRUE(fWindow->received[0].hasWhen);
  // A button is on only while it is held down, so after a complete click its value is off again.
  EXPECT_EQ(button->Value(), B_CONTROL_OFF);
  BLooper* looper = nullptr;
  EXPECT_EQ(button->Target(&looper), fWindow) << "the window is the default target";
}

TEST_F(ControlTest, ButtonReleasedOutsideSendsNothingAndPressShowsWhileInside)
{
  MakeWindow();
  auto* button = new BButton(BRect(20, 20, 100, 45), "b", "Press", new BMessage('prss'));
  fWindow->AddChild(button);
  Show();
  // The button covers x 20 to 100 and y 20 to 45: (50, 30) and (60, 30) lie inside it, (200, 200)
  // outside.
  MouseDown(BPoint(50, 30));
  EXPECT_EQ(button->Value(), B_CONTROL_ON);
  MouseMove(BPoint(200, 200));
  EXPECT_EQ(button->Value(), B_CONTROL_OFF) << "pressed look only while over it";
  MouseMove(BPoint(60, 30));
  EXPECT_EQ(button->Value(), B_CONTROL_ON);
  // Leaves a second time, so that the release comes outside after the pointer had been back over
  // the button.
  MouseMove(BPoint(200, 200));
  MouseUp(BPoint(200, 200));
  EXPECT_TRUE(fWindow->received.empty());
  EXPECT_EQ(button->Value(), B_CONTROL_OFF);
}

TEST_F(ControlTest, DisabledButtonIgnoresClicksAndKeys)
{
  MakeWindow();
  auto* button = new BButton(BRect(20, 20, 100, 45), "b", "Press", new BMessage('prss'));
  fWindow->AddChild(button);
  Show();
  // The window's looper is running once it is shown, so its views are changed under its lock.
  fWindow->Lock();
  button->SetEnabled(false);
  // Focus is asked for directly because Tab passes over a disabled control; the Space below then
  // tries the key path as well as the click.
  button->MakeFocus(true);
  fWindow->Unlock();
  ClickView(button);
  PressKey(B_SPACE);
  EXPECT_TRUE(fWindow->received.empty());
}

TEST_F(ControlTest, EnterPressesTheDefaultButtonWhereverTheFocusIs)
{
  MakeWindow();
  auto* find = new BButton(BRect(180, 80, 245, 105), "okbutton", "Find", new BMessage('okbn'));
  auto* cancel =
      new BButton(BRect(20, 80, 85, 105), "cancelbutton", "Cancel", new BMessage('clbn'));
  auto* box = new BCheckBox(BRect(20, 20, 160, 50), "ignorecase", "Ignore Case ( I )",
                            new BMessage('igcs'));
  // Made default before it is attached, as a dialog's constructor does.
  find->MakeDefault(true);
  fWindow->AddChild(find);
  fWindow->AddChild(cancel);
  fWindow->AddChild(box);
  Show();
  EXPECT_EQ(fWindow->DefaultButton(), find);
  // Asks for the state an assistive tool would be given, not IsDefault(), so the default mark is
  // checked where it is announced.
  auto heardAsDefault = [](const BButton* button) {
    accessible_description description;
    button->DescribeAccessible({}, &description);
    return (description.state & B_ACCESSIBLE_DEFAULT) != 0;
  };
  EXPECT_TRUE(heardAsDefault(find));
  EXPECT_FALSE(heardAsDefault(cancel));
  fWindow->Lock();
  // With the check box focused, an Enter that went to the focus would have nothing to do with the
  // Find button, and the two checks below would tell the paths apart.
  box->MakeFocus(true);
  fWindow->Unlock();
  PressKey(B_ENTER);
  ASSERT_EQ(fWindow->received.size(), 1u);
  EXPECT_EQ(fWindow->received[0].what, static_cast<uint32>('okbn'));
  EXPECT_EQ(box->Value(), B_CONTROL_OFF) << "Enter went to the default button only";

  // Another button made default takes over; the first loses its heavier frame.
  fWindow->Lock();
  // There is one default button per window: making Cancel the default must also clear the state of
  // Find, which nobody resets by hand here.
  cancel->MakeDefault(true);
  fWindow->Unlock();
  EXPECT_FALSE(find->IsDefault());
  EXPECT_FALSE(heardAsDefault(find));
  EXPECT_TRUE(heardAsDefault(cancel));
  PressKey(B_ENTER);
  ASSERT_EQ(fWindow->received.size(), 2u);
  EXPECT_EQ(fWindow->received[1].what, static_cast<uint32>('clbn'));
}

TEST_F(ControlTest, SpacePressesTheFocusedButtonAndTabMovesTheFocus)
{
  MakeWindow();
  auto [first, second, box] = AddTabRow();
  Show();
  PressKey(B_TAB);
  EXPECT_EQ(fWindow->CurrentFocus(), first);
  PressKey(B_TAB);
  EXPECT_EQ(fWindow->CurrentFocus(), second);
  // Sent while the second button has the focus, so 'scnd' is the first message; the Space after
  // the next Tab toggles the check box and sends 'bbox'. Tab itself sends nothing, hence two
  // messages in all.
  PressKey(B_SPACE);
  PressKey(B_TAB);
  EXPECT_EQ(fWindow->CurrentFocus(), box);
  PressKey(B_SPACE);
  // Shift turns the direction round: from the check box back to the second button.
  PressKey(B_TAB, B_SHIFT_KEY);
  EXPECT_EQ(fWindow->CurrentFocus(), second);
  ASSERT_EQ(fWindow->received.size(), 2u);
  EXPECT_EQ(fWindow->received[0].what, static_cast<uint32>('scnd'));
  EXPECT_EQ(fWindow->received[1].what, static_cast<uint32>('bbox'));
  EXPECT_EQ(box->Value(), B_CONTROL_ON);
}

// Pixels of the keyboard navigation colour inside a view, as the window shows it.
int32 FocusInk(BWindow* window, BView* view)
{
  // The process id in the name keeps test programs running at the same time from overwriting each
  // other's picture.
  const std::string path = "/tmp/kit-focus-" + std::to_string(getpid()) + ".png";
  TestImage image;
  // A failed snapshot gives -1, which fails both kinds of check made by the callers, "greater than
  // 0" and "equal to 0". Returning 0 would let a failure pass for a mark that is gone.
  if (TestSnapshot::SavePng(window, path.c_str()) != B_OK ||
      TestSnapshot::LoadPng(path.c_str(), &image) != B_OK)
    return -1;
  std::remove(path.c_str());
  window->Lock();
  // Frame() is in the parent's coordinates. They match the picture's only for a view added
  // directly to the window, as the callers' views are; a nested view would be measured in the
  // wrong place.
  const BRect frame = view->Frame();
  window->Unlock();
  const rgb_color mark = ui_color(B_KEYBOARD_NAVIGATION_COLOR);
  int32 count = 0;
  // The right and bottom edges of a BRect belong to it, so both loops use <=. A frame from 10 to
  // 80 covers 71 columns.
  for (int32 y = static_cast<int32>(frame.top); y <= static_cast<int32>(frame.bottom); y++) {
    for (int32 x = static_cast<int32>(frame.left); x <= static_cast<int32>(frame.right); x++) {
      const rgb_color c = image.At(x, y);
      // Only exact matches count, with alpha left out; pixels blended with the background at the
      // edge of a line are not counted.
      if (c.red == mark.red && c.green == mark.green && c.blue == mark.blue)
        count++;
    }
  }
  return count;
}

TEST_F(ControlTest, FocusMarkFollowsTheFocusAndLeavesTheControlThatLostIt)
{
  MakeWindow();
  auto [first, second, box] = AddTabRow();
  Show();
  // The mark is drawn only in an active window, so without this and the pump after it the first
  // count would be 0.
  fWindow->Activate();
  kit_fixture::Pump();
  PressKey(B_TAB);
  EXPECT_GT(FocusInk(fWindow, first), 0);
  PressKey(B_TAB);
  EXPECT_EQ(FocusInk(fWindow, first), 0) << "no stale mark on the button that lost the focus";
  EXPECT_GT(FocusInk(fWindow, second), 0);
  PressKey(B_TAB);
  EXPECT_EQ(FocusInk(fWindow, second), 0);
  EXPECT_GT(FocusInk(fWindow, box), 0);
  // The check box is the last stop, so this Tab takes the focus away from it and its mark must go
  // too.
  PressKey(B_TAB);
  EXPECT_EQ(FocusInk(fWindow, box), 0);
}

TEST_F(ControlTest, FocusMarkShowsOnlyWhileTheWindowIsActive)
{
  MakeWindow();
  auto* button = new BButton(BRect(10, 10, 80, 35), "button", "First", new BMessage('frst'));
  // No pictures are given, so the button has nothing of its own to draw and the focus mark is what
  // gets counted.
  auto* picture = new BPictureButton(BRect(100, 10, 120, 26), "picture", nullptr, nullptr,
                                     new BMessage('pict'));
  auto* menu = new BMenu("");
  menu->AddItem(new BMenuItem("7", new BMessage('tbwd')));
  auto* field = new BMenuField(BRect(10, 50, 160, 75), "field", "Tab Width", menu);
  auto* tabs = new BTabView(BRect(10, 90, 300, 200), "tabs");
  tabs->AddTab(new BView(BRect(0, 0, 100, 50), "Page", B_FOLLOW_ALL_SIDES, B_WILL_DRAW));
  fWindow->AddChild(button);
  fWindow->AddChild(picture);
  fWindow->AddChild(field);
  fWindow->AddChild(tabs);
  Show();
  // Four kinds of control go through the same steps; the trace below names the one that failed.
  for (BView* view : std::initializer_list<BView*>{button, picture, field, tabs}) {
    SCOPED_TRACE(view->Name());
    fWindow->Activate();
    kit_fixture::Pump();
    fWindow->Lock();
    view->MakeFocus(true);
    fWindow->Unlock();
    // Lets the redraw caused by the new focus finish before the snapshot is taken.
    kit_fixture::Pump();
    // The mark must be there to begin with, or the count of 0 after deactivation would prove
    // nothing.
    ASSERT_GT(FocusInk(fWindow, view), 0);
    fWindow->Activate(false);
    kit_fixture::Pump();
    EXPECT_EQ(FocusInk(fWindow, view), 0) << "keys go to another window now";
    fWindow->Activate(true);
    kit_fixture::Pump();
    // The focus was not set again in between: the view kept it while the window was inactive, and
    // only the mark went and came back.
    EXPECT_GT(FocusInk(fWindow, view), 0);
  }
}

TEST_F(ControlTest, TabPassesOverADisabledControlUntilItIsEnabledAgain)
{
  MakeWindow();
  auto [first, off, box] = AddTabRow("off", "Off", 'off ');
  fWindow->Lock();
  off->SetEnabled(false);
  fWindow->Unlock();
  Show();
  PressKey(B_TAB);
  EXPECT_EQ(fWindow->CurrentFocus(), first);
  PressKey(B_TAB);
  EXPECT_EQ(fWindow->CurrentFocus(), box) << "a disabled control takes no focus";
  PressKey(B_SPACE);
  EXPECT_EQ(box->Value(), B_CONTROL_ON);

  fWindow->Lock();
  off->SetEnabled(true);
  fWindow->Unlock();
  // Going back from the check box now stops at the middle button; while that was disabled, the
  // step between first and box skipped it.
  PressKey(B_TAB, B_SHIFT_KEY);
  EXPECT_EQ(fWindow->CurrentFocus(), off);
}

TEST_F(ControlTest, TabPassesOverABoxThatOnlyMarksAGroup)
{
  // The find window's layout: buttons, a check box, and a box around the entry.
  MakeWindow(BRect(20, 50, 280, 170));
  auto* find = new BButton(BRect(180, 80, 245, 105), "okbutton", "Find", new BMessage('okbn'));
  auto* box = new BCheckBox(BRect(20, 55, 160, 85), "ignorecase", "Ignore Case ( I )",
                            new BMessage('igcs'));
  // The flags have B_NAVIGABLE_JUMP but not B_NAVIGABLE, so the frame takes no focus itself. The
  // entry inside it has B_NAVIGABLE and is the stop.
  auto* frame = new BBox(BRect(80, 10, 260, 45), "bbox", B_FOLLOW_LEFT | B_FOLLOW_TOP,
                         B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER);
  auto* entry =
      new BView(BRect(1, 1, 178, 33), "findview", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE);
  frame->AddChild(entry);
  fWindow->AddChild(find);
  fWindow->AddChild(box);
  fWindow->AddChild(frame);
  Show();
  std::vector<BView*> order;
  // Three stops and four presses: the last one checks that Tab goes round to the start.
  for (int i = 0; i < 4; i++) {
    PressKey(B_TAB);
    order.push_back(fWindow->CurrentFocus());
  }
  // The order follows the AddChild calls, not the places on screen: the entry is the topmost view
  // but comes third, where its frame was added.
  const std::vector<BView*> expected = {find, box, entry, find};
  EXPECT_EQ(order, expected);
}

TEST_F(ControlTest, CheckBoxClickChangesTheValueBeforeItSends)
{
  auto* window = new ValueWindow();
  // Set by hand instead of through MakeWindow, so that the fixture's input methods and TearDown
  // work on this window. The local pointer keeps the derived type, needed for valuesSeen.
  fWindow = window;
  auto* box = new BCheckBox(BRect(20, 55, 160, 85), "ignorecase", "Ignore Case ( I )",
                            new BMessage('igcs'));
  fWindow->AddChild(box);
  Show();
  // The box starts off, so three clicks give on, off, on.
  ClickView(box);
  ClickView(box);
  ClickView(box);
  ASSERT_EQ(window->valuesSeen.size(), 3u);
  EXPECT_EQ(window->valuesSeen[0], B_CONTROL_ON);
  EXPECT_EQ(window->valuesSeen[1], B_CONTROL_OFF);
  EXPECT_EQ(window->valuesSeen[2], B_CONTROL_ON);
  EXPECT_EQ(window->received[0].value, B_CONTROL_ON) << "the message carries the new value";

  // SetValue changes the box and sends nothing.
  fWindow->Lock();
  // The third click left the box on, so this is a real change and not a call that could be skipped
  // as having no effect.
  box->SetValue(B_CONTROL_OFF);
  fWindow->Unlock();
  // Gives a message, had one been sent, the time to arrive before the count is checked.
  kit_fixture::Pump();
  EXPECT_EQ(window->valuesSeen.size(), 3u);

  // A press released outside the box leaves it as it was.
  MouseDown(BPoint(30, 70));
  // The box ends at x 160 and y 85, so (300, 250) is well outside it.
  MouseMove(BPoint(300, 250));
  MouseUp(BPoint(300, 250));
  EXPECT_EQ(box->Value(), B_CONTROL_OFF);
  EXPECT_EQ(window->valuesSeen.size(), 3u);
}

TEST_F(ControlTest, ControlSendsToTheTargetItWasGiven)
{
  MakeWindow();
  auto* handler = new RecordingHandler();
  fWindow->Lock();
  // The handler has to belong to a running looper before it can be a target, so it joins the
  // window before SetTarget.
  fWindow->AddHandler(handler);
  fWindow->Unlock();
  auto* button = new BButton(BRect(20, 20, 100, 45), "b", "Go", new BMessage('go  '));
  // Set before the button is attached: attaching must not replace a target already given with the
  // default one, the window.
  button->SetTarget(handler);
  fWindow->AddChild(button);
  Show();
  ClickView(button);
  EXPECT_TRUE(fWindow->received.empty());
  ASSERT_EQ(handler->received.size(), 1u);
  EXPECT_EQ(handler->received[0].what, static_cast<uint32>('go  '));
  // The handler leaves the window before it is deleted, so the window keeps no pointer to it.
  fWindow->Lock();
  fWindow->RemoveHandler(handler);
  fWindow->Unlock();
  delete handler;
}

// The title bar's arrows: a dark triangle at rest, a bright one while pressed.
BPicture* Triangle(BView* view, rgb_color color)
{
  // Drawing from here to EndPicture is recorded instead of shown, the colour included. EndPicture
  // hands back the picture made here and the caller owns it. The view must already be attached to
  // a window, and the caller holds that window's lock.
  view->BeginPicture(new BPicture());
  view->SetHighColor(color);
  view->FillTriangle(BPoint(0, 8), BPoint(20, 0), BPoint(20, 16), B_SOLID_HIGH);
  return view->EndPicture();
}

TEST_F(ControlTest, PictureButtonSendsOnceOnReleaseOverItAndNothingOutside)
{
  MakeWindow();
  auto* holder = new BView(BRect(0, 0, 399, 299), "holder", B_FOLLOW_ALL, B_WILL_DRAW);
  fWindow->AddChild(holder);
  fWindow->Lock();
  std::unique_ptr<BPicture> bright(Triangle(holder, make_color(255, 0, 0)));
  std::unique_ptr<BPicture> dark(Triangle(holder, make_color(192, 0, 0)));
  // The off picture comes first, then the on picture. A one-state button is on only while it is
  // held.
  auto* button = new BPictureButton(BRect(10, 7, 30, 23), "prevWeekButton", dark.get(),
                                    bright.get(), new BMessage('mpwk'), B_ONE_STATE_BUTTON,
                                    B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
  holder->AddChild(button);
  fWindow->Unlock();
  Show();

  // Inside the triangle: dark at rest, bright while the button is held.
  const BPoint inside(25, 15);
  const rgb_color darkRed = make_color(192, 0, 0);
  const rgb_color brightRed = make_color(255, 0, 0);
  // Rebuilds the colour from red, green and blue, so that the alpha read back from the window
  // plays no part in the comparison.
  auto colorAt = [&](BPoint where) {
    rgb_color color = TestSnapshot::PixelAt(fWindow, where);
    return make_color(color.red, color.green, color.blue);
  };
  EXPECT_EQ(colorAt(inside), darkRed);
  MouseDown(BPoint(22, 15));
  EXPECT_EQ(button->Value(), B_CONTROL_ON) << "the on picture while pressed";
  EXPECT_EQ(colorAt(inside), brightRed);
  EXPECT_TRUE(fWindow->received.empty()) << "nothing is sent on the press";
  MouseUp(BPoint(22, 15));
  EXPECT_EQ(button->Value(), B_CONTROL_OFF);
  EXPECT_EQ(colorAt(inside), darkRed);
  ASSERT_EQ(fWindow->received.size(), 1u);
  EXPECT_EQ(fWindow->received[0].what, static_cast<uint32>('mpwk'));
  EXPECT_EQ(fWindow->received[0].source, button);

  // A second press, now released outside; the count must stay at the one message of the first
  // click.
  MouseDown(BPoint(22, 15));
  MouseMove(BPoint(200, 200));
  EXPECT_EQ(button->Value(), B_CONTROL_OFF) << "the off picture once the pointer leaves";
  MouseUp(BPoint(200, 200));
  EXPECT_EQ(fWindow->received.size(), 1u);

  // The pictures were copied: the caller's may go.
  bright.reset();
  dark.reset();
  ASSERT_NE(button->EnabledOn(), nullptr);
  EXPECT_FALSE(button->EnabledOn()->_Ops().empty());
}

TEST_F(ControlTest, TwoStatePictureButtonTogglesOnRelease)
{
  MakeWindow();
  fWindow->Lock();
  // The pictures are null because only the value matters here. Unlike the one-state button, this
  // one keeps its new value after the release.
  auto* button = new BPictureButton(BRect(10, 10, 30, 30), "toggle", nullptr, nullptr,
                                    new BMessage('tggl'), B_TWO_STATE_BUTTON);
  fWindow->AddChild(button);
  fWindow->Unlock();
  Show();
  ClickView(button);
  EXPECT_EQ(button->Value(), B_CONTROL_ON);
  ClickView(button);
  EXPECT_EQ(button->Value(), B_CONTROL_OFF);
  ASSERT_EQ(fWindow->received.size(), 2u);
  // Each message carries the value reached by its own click, so the two differ although the code
  // is the same.
  EXPECT_EQ(fWindow->received[0].value, B_CONTROL_ON);
  EXPECT_EQ(fWindow->received[1].value, B_CONTROL_OFF);
}

} // namespace
