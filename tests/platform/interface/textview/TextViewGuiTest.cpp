// BTextView in a window, headless: keys, the mouse, the clipboard, dragging, scrolling
// and what is drawn, through the event path a person's input takes.
#include <AppDefs.h>
#include <Clipboard.h>
#include <InterfaceDefs.h>
#include <OS.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <TestApp.h>
#include <TestInput.h>
#include <TestSnapshot.h>
#include <TextView.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class TextViewGuiTest : public ::testing::Test {
protected:
  BTextView* Open(BRect frame = BRect(0, 0, 299, 149))
  {
    if (fWindow == nullptr) {
      fWindow = new BWindow(BRect(100, 100, 699, 399), "text", B_TITLED_WINDOW, 0);
      fWindow->Show();
    }
    auto* view = new BTextView(frame, "text", frame.OffsetToCopy(0, 0).InsetByCopy(2, 2),
                               B_FOLLOW_NONE, B_WILL_DRAW);
    fWindow->Lock();
    fWindow->AddChild(view);
    view->MakeFocus(true);
    fWindow->Unlock();
    TestApp::PumpUntilIdle();
    return view;
  }
  void TearDown() override
  {
    if (fWindow == nullptr)
      return;
    fWindow->Lock();
    fWindow->Quit();
    TestApp::PumpUntilIdle();
  }

  void Press(uint32 key, uint32 modifiers = 0, int times = 1)
  {
    for (int i = 0; i < times; i++)
      TestInput::PressKey(fWindow, key, modifiers);
  }
  std::string Selection(BTextView* view)
  {
    int32 start = 0, end = 0;
    fWindow->Lock();
    view->GetSelection(&start, &end);
    fWindow->Unlock();
    return std::to_string(start) + "-" + std::to_string(end);
  }
  void Select(BTextView* view, int32 start, int32 end)
  {
    fWindow->Lock();
    view->Select(start, end);
    fWindow->Unlock();
  }
  void SetText(BTextView* view, const char* text)
  {
    fWindow->Lock();
    view->SetText(text);
    fWindow->Unlock();
  }
  std::string Text(BTextView* view)
  {
    fWindow->Lock();
    std::string text = view->Text();
    fWindow->Unlock();
    return text;
  }
  // The window point in the middle of the character at offset.
  BPoint PointOf(BTextView* view, int32 offset, float dx = 1)
  {
    fWindow->Lock();
    float height = 0;
    BPoint point = view->PointAt(offset, &height);
    point.x += dx;
    point.y += height / 2;
    BPoint inWindow = view->ConvertToParent(point);
    fWindow->Unlock();
    return inWindow;
  }
  // A window, not shown yet, holding a text view with a vertical scroll bar.
  BTextView* BuildScrolled(BScrollView** scroll)
  {
    fWindow = new BWindow(BRect(100, 100, 399, 299), "scrolled", B_TITLED_WINDOW, 0);
    auto* view = new BTextView(BRect(0, 0, 199, 99), "text", BRect(2, 2, 197, 97),
                               B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    *scroll = new BScrollView("scroll", view, B_FOLLOW_ALL_SIDES, B_WILL_DRAW, false, true);
    fWindow->AddChild(*scroll);
    return view;
  }
  static std::string FiftyLines()
  {
    std::string text;
    for (int i = 0; i < 50; i++)
      text += "line " + std::to_string(i) + "\n";
    return text;
  }
  std::string ClipboardText()
  {
    std::string text = "<none>";
    be_clipboard->Lock();
    const void* data = nullptr;
    ssize_t size = 0;
    if (be_clipboard->Data()->FindData("text/plain", B_MIME_TYPE, &data, &size) == B_OK)
      text.assign(static_cast<const char*>(data), size);
    be_clipboard->Unlock();
    return text;
  }

  BWindow* fWindow = nullptr;
};

TEST_F(TextViewGuiTest, ShiftAndControlArrowsMoveAndExtendByCharacterAndWord)
{
  BTextView* view = Open();
  SetText(view, "one two three");
  Select(view, 4, 4);
  struct Step {
    uint32 key, modifiers;
    const char* selection;
  };
  const Step steps[] = {
      {B_RIGHT_ARROW, B_SHIFT_KEY, "4-5"},
      {B_RIGHT_ARROW, B_SHIFT_KEY | B_COMMAND_KEY, "4-7"},
      {B_RIGHT_ARROW, B_COMMAND_KEY, "13-13"},
      {B_LEFT_ARROW, B_COMMAND_KEY, "8-8"},
      {B_LEFT_ARROW, B_SHIFT_KEY | B_COMMAND_KEY, "4-8"},
      {B_LEFT_ARROW, B_SHIFT_KEY, "3-8"},
      {B_LEFT_ARROW, 0, "3-3"},
      {B_END, B_SHIFT_KEY, "3-13"},
      {B_HOME, 0, "0-0"},
      {B_END, B_COMMAND_KEY, "13-13"},
      {B_HOME, B_COMMAND_KEY, "0-0"},
  };
  for (const Step& step : steps) {
    Press(step.key, step.modifiers);
    EXPECT_EQ(Selection(view), step.selection) << step.key << " " << step.modifiers;
  }
}

TEST_F(TextViewGuiTest, UpAndDownKeepTheColumnAndPageDownGoesFurther)
{
  BTextView* view = Open();
  std::string text;
  for (int i = 0; i < 40; i++)
    text += "line " + std::to_string(i % 10) + "\n";
  SetText(view, text.c_str());
  Select(view, 3, 3);
  Press(B_DOWN_ARROW);
  EXPECT_EQ(Selection(view), "10-10");
  Press(B_DOWN_ARROW, B_SHIFT_KEY);
  EXPECT_EQ(Selection(view), "10-17");
  Press(B_UP_ARROW);
  EXPECT_EQ(Selection(view), "3-3");
  Press(B_PAGE_DOWN);
  int32 start = 0;
  fWindow->Lock();
  view->GetSelection(&start, nullptr);
  float top = view->Bounds().top;
  fWindow->Unlock();
  EXPECT_GT(start, 35); // more than five lines down
  EXPECT_GT(top, 0);    // and the view scrolled along
}

TEST_F(TextViewGuiTest, ClicksPlaceTheCaretAndSelectWordsLinesAndRanges)
{
  BTextView* view = Open();
  SetText(view, "first line here\nsecond line");
  // Clicks far enough apart in time that they do not count as one multiple click.
  auto apart = [] { TestInput::LetClicksApart(); };
  TestInput::Click(fWindow, PointOf(view, 7));
  EXPECT_EQ(Selection(view), "7-7");
  apart();
  TestInput::Click(fWindow, PointOf(view, 7), 2);
  EXPECT_EQ(Selection(view), "6-10");
  apart();
  TestInput::Click(fWindow, PointOf(view, 7), 3);
  EXPECT_EQ(Selection(view), "0-16");
  apart();
  TestInput::Click(fWindow, PointOf(view, 2));
  TestInput::Click(fWindow, PointOf(view, 20), 1, B_SHIFT_KEY);
  EXPECT_EQ(Selection(view), "2-20");
  apart();
  TestInput::Click(fWindow, PointOf(view, 0));
  apart();
  TestInput::Drag(fWindow, PointOf(view, 17), PointOf(view, 23));
  EXPECT_EQ(Selection(view), "17-23");
}

TEST_F(TextViewGuiTest, AReadOnlyViewSelectsAndCopiesButTakesNoTyping)
{
  BTextView* view = Open();
  SetText(view, "read me");
  fWindow->Lock();
  view->MakeEditable(false);
  fWindow->Unlock();
  TestInput::Click(fWindow, PointOf(view, 1), 2);
  Press('c', B_COMMAND_KEY);
  EXPECT_EQ(ClipboardText(), "read");
  TestInput::Type(fWindow, "xyz");
  Press(B_BACKSPACE);
  Press('x', B_COMMAND_KEY);
  Press('v', B_COMMAND_KEY);
  EXPECT_EQ(Text(view), "read me");
}

TEST_F(TextViewGuiTest, CopiedTextKeepsItsRunsBetweenOurViewsAndIsPlainForOthers)
{
  BTextView* from = Open(BRect(0, 0, 299, 99));
  BTextView* to = Open(BRect(0, 150, 299, 249));
  fWindow->Lock();
  from->SetStylable(true);
  to->SetStylable(true);
  from->SetText("plain BIG");
  BFont big;
  big.SetSize(30);
  rgb_color red = {255, 0, 0, 0};
  from->SetFontAndColor(6, 9, &big, B_FONT_SIZE, &red);
  from->Select(4, 9);
  from->MakeFocus(true);
  fWindow->Unlock();
  Press('c', B_COMMAND_KEY);
  EXPECT_EQ(ClipboardText(), "n BIG");

  fWindow->Lock();
  to->MakeFocus(true);
  fWindow->Unlock();
  Press('v', B_COMMAND_KEY);
  EXPECT_EQ(Text(to), "n BIG");
  fWindow->Lock();
  BFont font;
  rgb_color color;
  to->GetFontAndColor(3, &font, &color);
  fWindow->Unlock();
  EXPECT_EQ(font.Size(), 30);
  EXPECT_EQ(color, red);

  // Text from another program arrives as plain text only.
  be_clipboard->Lock();
  be_clipboard->Clear();
  be_clipboard->Data()->AddData("text/plain", B_MIME_TYPE, "other", 5);
  be_clipboard->Commit();
  be_clipboard->Unlock();
  Press('v', B_COMMAND_KEY);
  EXPECT_EQ(Text(to), "n BIGother");
}

TEST_F(TextViewGuiTest, DraggingTheSelectionMovesIt)
{
  BTextView* view = Open();
  SetText(view, "move this word");
  Select(view, 5, 10); // "this "
  TestInput::MouseDown(fWindow, PointOf(view, 6));
  TestInput::MouseMove(fWindow, PointOf(view, 13), B_PRIMARY_MOUSE_BUTTON);
  ASSERT_TRUE(TestInput::DropDragged(fWindow, PointOf(view, 14, 4)));
  TestInput::MouseUp(fWindow, PointOf(view, 14, 4));
  EXPECT_EQ(Text(view), "move wordthis ");
  EXPECT_EQ(Selection(view), "9-14");
}

TEST_F(TextViewGuiTest, DraggingTheSelectionWithAltHeldCopiesIt)
{
  BTextView* view = Open();
  SetText(view, "copy me");
  Select(view, 0, 4);
  TestInput::MouseDown(fWindow, PointOf(view, 1));
  TestInput::MouseMove(fWindow, PointOf(view, 6), B_PRIMARY_MOUSE_BUTTON);
  TestInput::HoldModifiers(B_OPTION_KEY);
  ASSERT_TRUE(TestInput::DropDragged(fWindow, PointOf(view, 7, 4)));
  TestInput::ReleaseModifiers();
  TestInput::MouseUp(fWindow, PointOf(view, 7, 4));
  EXPECT_EQ(Text(view), "copy mecopy");
  EXPECT_EQ(Selection(view), "7-11");
}

TEST_F(TextViewGuiTest, TypingWrapsAtTheTextRectAndTheViewFollowsTheCaret)
{
  BTextView* view = Open(BRect(0, 0, 119, 59));
  for (int i = 0; i < 30; i++)
    TestInput::Type(fWindow, "word ");
  fWindow->Lock();
  int32 lines = view->CountLines();
  float top = view->Bounds().top;
  float height = 0;
  BPoint caret = view->PointAt(view->TextLength(), &height);
  BRect bounds = view->Bounds();
  fWindow->Unlock();
  EXPECT_GT(lines, 5);
  EXPECT_GT(top, 0);
  EXPECT_GE(caret.y, bounds.top);
  EXPECT_LE(caret.y + height, bounds.bottom + 1);
}

TEST_F(TextViewGuiTest, SelectAllTakesTheWholeText)
{
  BTextView* view = Open();
  SetText(view, "all of it");
  Press('a', B_COMMAND_KEY);
  EXPECT_EQ(Selection(view), "0-9");
}

TEST_F(TextViewGuiTest, TheCaretBlinks)
{
  BTextView* view = Open();
  SetText(view, "ab");
  Select(view, 1, 1);
  fWindow->Lock();
  BPoint caret = view->ConvertToParent(view->PointAt(1) + BPoint(0, 5));
  fWindow->Unlock();
  bool seenOn = false, seenOff = false;
  for (int i = 0; i < 15 && !(seenOn && seenOff); i++) {
    TestApp::PumpFor(100000);
    rgb_color pixel = TestSnapshot::PixelAt(fWindow, caret);
    (pixel.red < 128 ? seenOn : seenOff) = true;
  }
  EXPECT_TRUE(seenOn);
  EXPECT_TRUE(seenOff);
}

TEST_F(TextViewGuiTest, NoCaretBlinksInAnInactiveWindow)
{
  BTextView* view = Open();
  SetText(view, "ab");
  Select(view, 1, 1);
  fWindow->Lock();
  BPoint caret = view->ConvertToParent(view->PointAt(1) + BPoint(0, 5));
  fWindow->Unlock();
  fWindow->Activate(false);
  TestApp::PumpUntilIdle();
  for (int i = 0; i < 8; i++) {
    TestApp::PumpFor(100000);
    ASSERT_GE(TestSnapshot::PixelAt(fWindow, caret).red, 128) << "caret drawn after " << i;
  }
  fWindow->Activate(true);
  TestApp::PumpUntilIdle();
  EXPECT_LT(TestSnapshot::PixelAt(fWindow, caret).red, 128) << "shown at once when active again";
}

TEST_F(TextViewGuiTest, TheWheelScrollsWithinTheText)
{
  BTextView* view = Open(BRect(0, 0, 199, 59));
  std::string text;
  for (int i = 0; i < 30; i++)
    text += "line\n";
  SetText(view, text.c_str());
  auto wheel = [&](float dy) {
    BMessage message(B_MOUSE_WHEEL_CHANGED);
    message.AddFloat("be:wheel_delta_y", dy);
    fWindow->PostMessage(&message, view);
    TestApp::PumpUntilIdle();
    fWindow->Lock();
    float top = view->Bounds().top;
    fWindow->Unlock();
    return top;
  };
  float down = wheel(1);
  EXPECT_GT(down, 0);
  float far = wheel(100);
  fWindow->Lock();
  float height = view->TextHeight(0, view->CountLines());
  float shown = view->Bounds().Height();
  fWindow->Unlock();
  EXPECT_GT(far, down);
  EXPECT_LE(far, height); // stops at the end of the text
  EXPECT_GE(far, height - shown - 10);
  EXPECT_EQ(wheel(-200), 0);
}

TEST_F(TextViewGuiTest, TheScrollBarSpansTheTextAndScrollsIt)
{
  BScrollView* scroll = nullptr;
  BTextView* view = BuildScrolled(&scroll);
  fWindow->Show();
  TestApp::PumpUntilIdle();
  fWindow->Lock();
  view->MakeFocus(true);
  view->SetText(FiftyLines().c_str());
  BScrollBar* bar = scroll->ScrollBar(B_VERTICAL);
  ASSERT_NE(bar, nullptr);
  float min = 0, max = 0;
  bar->GetRange(&min, &max);
  float height = view->TextHeight(0, view->CountLines());
  float shown = view->Bounds().Height();
  EXPECT_NEAR(max, height + 4 - shown - 1, 1);
  bar->SetValue(max);
  EXPECT_EQ(view->Bounds().top, max); // the bar scrolls the text
  view->SetText("short");
  bar->GetRange(&min, &max);
  EXPECT_EQ(max, 0); // and follows it when it shrinks
  EXPECT_EQ(view->Bounds().top, 0);
  fWindow->Unlock();
}

TEST_F(TextViewGuiTest, TextSetWhileTheWindowIsHiddenHasItsScrollBarOnceShown)
{
  // A hidden window's text is measured when it is first drawn, not when it is set.
  BScrollView* scroll = nullptr;
  BTextView* view = BuildScrolled(&scroll);
  fWindow->Run();
  fWindow->Lock();
  view->SetText(FiftyLines().c_str());
  fWindow->Unlock();
  fWindow->Show();
  TestApp::PumpUntilIdle();
  fWindow->Lock();
  float min = 0, max = 0;
  scroll->ScrollBar(B_VERTICAL)->GetRange(&min, &max);
  float height = view->TextHeight(0, view->CountLines());
  EXPECT_NEAR(max, height + 4 - view->Bounds().Height() - 1, 1);
  fWindow->Unlock();
}

TEST_F(TextViewGuiTest, DrawsTextSelectionAndTheComposedInputAtTheCaret)
{
  BTextView* view = Open();
  SetText(view, "WWWW WWWW");
  auto darkPixels = [&](BRect rect) {
    int count = 0;
    for (float y = rect.top; y <= rect.bottom; y++)
      for (float x = rect.left; x <= rect.right; x++) {
        rgb_color pixel = TestSnapshot::PixelAt(fWindow, BPoint(x, y));
        if (pixel.red + pixel.green + pixel.blue < 200)
          count++;
      }
    return count;
  };
  fWindow->Lock();
  float height = 0;
  BPoint end = view->PointAt(9, &height);
  fWindow->Unlock();
  EXPECT_GT(darkPixels(BRect(2, 2, end.x, end.y + height)), 20);

  Select(view, 0, 4);
  TestApp::PumpUntilIdle();
  rgb_color behind = TestSnapshot::PixelAt(fWindow, PointOf(view, 0, 0));
  EXPECT_NE(behind, make_color(255, 255, 255)); // the selection's highlight

  Select(view, 9, 9);
  BRect after(end.x + 2, end.y, end.x + 60, end.y + height - 1);
  EXPECT_EQ(darkPixels(after), 0);
  TestInput::Preedit(fWindow, "\xE3\x81\xAB\xE3\x81\xA3\xE3\x81\x8D");
  EXPECT_GT(darkPixels(after), 20);
  const char* shot = std::getenv("PN_TEXTVIEW_SHOT");
  if (shot != nullptr)
    TestSnapshot::SavePng(fWindow, shot);
  TestInput::CancelInputMethod(fWindow);
  EXPECT_EQ(darkPixels(after), 0);
}

TEST_F(TextViewGuiTest, ASelectionMarksOnlyTheLinesItCovers)
{
  BTextView* view = Open();
  SetText(view, "first line\nsecond line\nthird");
  const rgb_color white = make_color(255, 255, 255);
  // The right of each line, past its text, where a selection that goes on past the
  // line feed marks it to the edge.
  auto rightOf = [&](int32 line) {
    BPoint point = PointOf(view, 0);
    fWindow->Lock();
    float height = 0;
    view->PointAt(0, &height);
    fWindow->Unlock();
    return BPoint(250, point.y + line * height);
  };
  struct Case {
    int32 start, end;
    bool marked[3];
  } cases[] = {
      {11, 17, {false, false, false}}, // "second" from the start of its line
      {10, 17, {true, false, false}},  // with the line feed before it
      {0, 23, {true, true, false}},    // two whole lines
      {3, 5, {false, false, false}},   // inside a line
  };
  for (const Case& c : cases) {
    Select(view, c.start, c.end);
    TestApp::PumpUntilIdle();
    for (int32 line = 0; line < 3; line++)
      EXPECT_EQ(TestSnapshot::PixelAt(fWindow, rightOf(line)) != white, c.marked[line])
          << c.start << "-" << c.end << " line " << line;
  }
}

// A mouse button held outside the view during a selection drag: the view goes on
// scrolling towards the pointer, and the selection with it, without further moves.
TEST_F(TextViewGuiTest, AButtonHeldOutsideTheViewKeepsScrollingAndSelecting)
{
  BTextView* view = Open(BRect(0, 50, 199, 149));
  std::string text;
  for (int i = 0; i < 100; i++)
    text += "line " + std::to_string(i) + "\n";
  SetText(view, text.c_str());
  auto state = [&](float* top, int32* start, int32* end, float* endY = nullptr) {
    fWindow->Lock();
    *top = view->Bounds().top;
    view->GetSelection(start, end);
    if (endY != nullptr)
      *endY = view->PointAt(*end).y;
    fWindow->Unlock();
  };
  const BPoint below(100, 200);
  TestInput::MouseDown(fWindow, PointOf(view, 2));
  TestInput::MouseMove(fWindow, below, B_PRIMARY_MOUSE_BUTTON);
  float top1 = 0, top2 = 0, endY = 0;
  int32 start1 = 0, end1 = 0, start2 = 0, end2 = 0;
  state(&top1, &start1, &end1);
  TestApp::PumpFor(500000);
  state(&top2, &start2, &end2, &endY);
  EXPECT_GT(top2, top1 + 20);
  EXPECT_EQ(start2, 2);
  EXPECT_GT(end2, end1);
  // The selection ends on the last line shown, not somewhere out of sight.
  EXPECT_GE(endY, top2 + 50);
  EXPECT_LE(endY, top2 + 100);

  // Letting go outside stops it.
  TestInput::MouseUp(fWindow, below);
  state(&top1, &start1, &end1);
  TestApp::PumpFor(300000);
  state(&top2, &start2, &end2);
  EXPECT_EQ(top2, top1);
  EXPECT_EQ(end2, end1);
  EXPECT_EQ(fWindow->PulseRate(), 500000); // the caret's pace again

  // Upwards, with the pointer left of the text, back to the very start.
  Select(view, end1, end1);
  TestInput::MouseDown(fWindow, PointOf(view, end1));
  TestInput::MouseMove(fWindow, BPoint(1, 20), B_PRIMARY_MOUSE_BUTTON);
  for (int i = 0; i < 50 && top2 > 0; i++) {
    TestApp::PumpFor(100000);
    state(&top2, &start2, &end2);
  }
  TestInput::MouseUp(fWindow, BPoint(1, 20));
  EXPECT_EQ(top2, 0);
  EXPECT_EQ(start2, 0);
  EXPECT_EQ(end2, end1);
}

class ScrolledTextViewGuiTest : public TextViewGuiTest {
protected:
  // A view without wrapping in a scroll view with both bars.
  BTextView* OpenScrolled()
  {
    fWindow = new BWindow(BRect(100, 100, 499, 299), "scrolled", B_TITLED_WINDOW, 0);
    auto* view = new BTextView(BRect(0, 0, 199, 99), "text", BRect(2, 2, 197, 97),
                               B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    fScroll = new BScrollView("scroll", view, B_FOLLOW_ALL_SIDES, B_WILL_DRAW, true, true);
    fWindow->AddChild(fScroll);
    fWindow->Show();
    fWindow->Lock();
    view->MakeFocus(true);
    view->SetWordWrap(false);
    fWindow->Unlock();
    TestApp::PumpUntilIdle();
    return view;
  }
  float HorizontalMax()
  {
    float min = 0, max = 0;
    fWindow->Lock();
    fScroll->ScrollBar(B_HORIZONTAL)->GetRange(&min, &max);
    fWindow->Unlock();
    return max;
  }
  // The range a line of the text reaching to offset needs: the margin, the line,
  // the caret and the margin again, less what the view shows.
  float RangeFor(BTextView* view, int32 offset)
  {
    fWindow->Lock();
    float range = view->PointAt(offset).x + 1 + view->TextRect().left - view->Bounds().Width();
    fWindow->Unlock();
    return range;
  }

  BScrollView* fScroll = nullptr;
};

TEST_F(ScrolledTextViewGuiTest, WithoutWrappingTheHorizontalRangeFollowsTheWidestLine)
{
  BTextView* view = OpenScrolled();
  const std::string wide(120, 'm');
  SetText(view, ("short\n" + wide + "\nshort").c_str());
  const int32 wideEnd = 6 + 120;
  EXPECT_NEAR(HorizontalMax(), RangeFor(view, wideEnd), 1);
  EXPECT_GT(HorizontalMax(), 500); // far past the text rectangle

  // Typing at the end of the widest line widens the range.
  Select(view, wideEnd, wideEnd);
  TestInput::Type(fWindow, "mmmm");
  EXPECT_NEAR(HorizontalMax(), RangeFor(view, wideEnd + 4), 1);
  // The view followed the caret there, and no further than the bar can show.
  fWindow->Lock();
  EXPECT_NEAR(view->Bounds().left, HorizontalMax(), 1);
  EXPECT_LE(view->PointAt(wideEnd + 4).x, view->Bounds().right);
  fWindow->Unlock();
  // The bar scrolls the text to the end of that line, and the wheel no further.
  fWindow->Lock();
  fScroll->ScrollBar(B_HORIZONTAL)->SetValue(HorizontalMax());
  EXPECT_NEAR(view->Bounds().left, HorizontalMax(), 0.5);
  fWindow->Unlock();
  BMessage wheel(B_MOUSE_WHEEL_CHANGED);
  wheel.AddFloat("be:wheel_delta_x", 50);
  fWindow->PostMessage(&wheel, view);
  TestApp::PumpUntilIdle();
  fWindow->Lock();
  EXPECT_NEAR(view->Bounds().left, HorizontalMax(), 0.5);
  fWindow->Unlock();

  // Another line grows wider than it: the range follows that one.
  Select(view, 5, 5);
  TestInput::Type(fWindow, std::string(130, 'm'));
  EXPECT_NEAR(HorizontalMax(), RangeFor(view, 5 + 130), 1);
  // When the widest line goes, the range shrinks to the next widest, and to none
  // once every line fits.
  fWindow->Lock();
  view->Delete(0, 5 + 130 + 1);
  fWindow->Unlock();
  TestApp::PumpUntilIdle();
  EXPECT_NEAR(HorizontalMax(), RangeFor(view, 124), 1);
  fWindow->Lock();
  view->Delete(0, 125);
  fWindow->Unlock();
  TestApp::PumpUntilIdle();
  EXPECT_EQ(HorizontalMax(), 0);
  fWindow->Lock();
  EXPECT_EQ(view->Bounds().left, 0);
  fWindow->Unlock();

  // With wrapping the text rectangle is the width again.
  SetText(view, wide.c_str());
  fWindow->Lock();
  view->SetWordWrap(true);
  float textRange = std::max(view->TextRect().right - view->Bounds().Width(), 0.0f);
  fWindow->Unlock();
  EXPECT_EQ(HorizontalMax(), textRange);
}

TEST_F(ScrolledTextViewGuiTest, AButtonHeldRightOfAnUnwrappedViewScrollsSideways)
{
  BTextView* view = OpenScrolled();
  SetText(view, std::string(200, 'm').c_str());
  TestInput::MouseDown(fWindow, PointOf(view, 1));
  TestInput::MouseMove(fWindow, BPoint(390, 20), B_PRIMARY_MOUSE_BUTTON);
  TestApp::PumpFor(400000);
  TestInput::MouseUp(fWindow, BPoint(390, 20));
  fWindow->Lock();
  float left = view->Bounds().left;
  int32 start = 0, end = 0;
  view->GetSelection(&start, &end);
  float endX = view->PointAt(end).x;
  float shown = view->Bounds().Width();
  fWindow->Unlock();
  EXPECT_GT(left, shown); // more than the one step the move itself takes
  EXPECT_EQ(start, 1);
  EXPECT_GT(end, 20);
  EXPECT_NEAR(endX, left + shown, 20); // at the right edge shown
}

// The input method says where its caret is inside the composition ("be:selection",
// byte offsets); the view draws it there and tells the input method that place.
TEST_F(TextViewGuiTest, TheCaretInsideACompositionIsWhereTheInputMethodSaysIt)
{
  BTextView* view = Open();
  SetText(view, "ab");
  Select(view, 1, 1);
  const std::string composed = "\xE3\x81\xAB\xE3\x81\xBB\xE3\x82\x93"; // three characters
  fWindow->Lock();
  BFont font;
  view->GetFontAndColor(0, &font);
  float height = 0;
  BPoint at = view->PointAt(1, &height);
  fWindow->Unlock();
  for (int32 caret : {0, 3, 6, 9}) {
    TestInput::Preedit(fWindow, composed, caret);
    fWindow->Lock();
    BRect told = view->InputMethodCaret();
    fWindow->Unlock();
    EXPECT_NEAR(told.left + 1, at.x + font.StringWidth(composed.data(), caret), 0.5) << caret;
    EXPECT_EQ(told.top, at.y);
  }

  // Drawn there: in blanks being composed, the caret is the only ink.
  const std::string blanks = "    ";
  TestInput::Preedit(fWindow, blanks, 2);
  const float space = font.StringWidth(" ");
  fWindow->Lock();
  BPoint caretTop = view->ConvertToParent(BPoint(at.x + 2 * space, at.y + height / 2));
  fWindow->Unlock();
  if (const char* shot = std::getenv("PN_TEXTVIEW_SHOT"))
    TestSnapshot::SavePng(fWindow, shot);
  // The line may fall between two pixels and darken both.
  auto darkest = [&](BPoint point) {
    int red = 255;
    for (float dx = -1; dx <= 1; dx++)
      red = std::min<int>(red, TestSnapshot::PixelAt(fWindow, point + BPoint(dx, 0)).red);
    return red;
  };
  bool seen = false;
  for (int i = 0; i < 10 && !seen; i++) {
    seen = darkest(BPoint(std::floor(caretTop.x), caretTop.y)) < 128;
    if (!seen)
      TestApp::PumpFor(100000);
  }
  EXPECT_TRUE(seen);
  for (float dx : {-space / 2, space / 2})
    EXPECT_GT(TestSnapshot::PixelAt(fWindow, caretTop + BPoint(dx, 0)).red, 200) << dx;

  // A clause being converted is highlighted, and an offset inside a character is
  // taken back to its start.
  BMessage changed(B_INPUT_METHOD_EVENT);
  changed.AddInt32(B_INPUT_METHOD_OPCODE, B_INPUT_METHOD_CHANGED);
  changed.AddString(B_INPUT_METHOD_STRING, composed);
  changed.AddBool(B_INPUT_METHOD_CONFIRMED, false);
  changed.AddInt32(B_INPUT_METHOD_SELECTION, 4);
  changed.AddInt32(B_INPUT_METHOD_SELECTION, 9);
  fWindow->PostMessage(&changed, view);
  TestApp::PumpUntilIdle();
  fWindow->Lock();
  BRect told = view->InputMethodCaret();
  fWindow->Unlock();
  EXPECT_NEAR(told.left + 1, at.x + font.StringWidth(composed.data(), 3), 0.5);
  TestInput::Commit(fWindow, composed);
  EXPECT_EQ(Text(view), "a" + composed + "b");
  EXPECT_EQ(Selection(view), "10-10");
}

std::string PrimaryText()
{
  BClipboard primary("primary");
  primary.Lock();
  const void* data = nullptr;
  ssize_t size = 0;
  std::string text = "<none>";
  if (primary.Data()->FindData("text/plain", B_MIME_TYPE, &data, &size) == B_OK)
    text.assign(static_cast<const char*>(data), size);
  primary.Unlock();
  return text;
}

// Selecting text, by the mouse or the keys, makes it the desktop's selection (X11
// PRIMARY); a middle click pastes that at the pointer, unless the view is read-only.
TEST_F(TextViewGuiTest, SelectingSetsThePrimarySelectionAndAMiddleClickPastesIt)
{
  BTextView* view = Open();
  SetText(view, "snow on the river");
  TestInput::Drag(fWindow, PointOf(view, 0, 0), PointOf(view, 4, 0));
  EXPECT_EQ(PrimaryText(), "snow");
  TestInput::Click(fWindow, PointOf(view, 8), 2); // "the"
  EXPECT_EQ(PrimaryText(), "the");
  Select(view, 12, 12);
  Press(B_RIGHT_ARROW, B_SHIFT_KEY);
  Press(B_RIGHT_ARROW, B_SHIFT_KEY);
  EXPECT_EQ(PrimaryText(), "ri");
  // What the program selects by itself is not the user's selection.
  Select(view, 0, 4);
  EXPECT_EQ(PrimaryText(), "ri");

  // The middle button pastes at the pointer and leaves the caret after it.
  TestInput::Click(fWindow, PointOf(view, 5, 0), 1, 0, B_TERTIARY_MOUSE_BUTTON);
  EXPECT_EQ(Text(view), "snow rion the river");
  EXPECT_EQ(Selection(view), "7-7");
  Press('a', B_COMMAND_KEY);
  EXPECT_EQ(PrimaryText(), "snow rion the river");

  // Another program's selection arrives the same way; a read-only view takes none.
  BClipboard primary("primary");
  primary.Lock();
  primary.Clear();
  primary.Data()->AddData("text/plain", B_MIME_TYPE, "ice ", 4);
  primary.Commit();
  primary.Unlock();
  TestInput::Click(fWindow, PointOf(view, 0, 0), 1, 0, B_TERTIARY_MOUSE_BUTTON);
  EXPECT_EQ(Text(view), "ice snow rion the river");
  fWindow->Lock();
  view->MakeEditable(false);
  fWindow->Unlock();
  TestInput::Click(fWindow, PointOf(view, 0, 0), 1, 0, B_TERTIARY_MOUSE_BUTTON);
  EXPECT_EQ(Text(view), "ice snow rion the river");
}

// Nine characters of Japanese, as a diarist types a sentence before converting it.
std::string Sentence(int times)
{
  std::string text;
  for (int i = 0; i < times; i++)
    text += "\xE3\x81\x8D\xE3\x82\x87\xE3\x81\x86\xE3\x81\xAF\xE3\x82\x86\xE3\x81\x8D\xE3\x81"
            "\x8C\xE3\x81\xB5\xE3\x81\xA3\xE3\x81\x9F"; // きょうはゆきがふった
  return text;
}

// With wrapping on, a long composition wraps as the text will once committed, and
// the input method is told a caret on the line it reached, inside the window.
TEST_F(TextViewGuiTest, ALongCompositionWrapsWithTheTextAndTheInputMethodIsToldWhere)
{
  BTextView* view = Open();
  SetText(view, "Today: ");
  Select(view, 7, 7);
  const std::string composed = Sentence(6);
  TestInput::Preedit(fWindow, composed);
  fWindow->Lock();
  BRect caret = view->InputMethodCaret();
  BRect text = view->TextRect();
  float lineHeight = 0;
  view->PointAt(0, &lineHeight);
  int32 lines = view->CountLines();
  BRect inWindow = view->ConvertToParent(caret);
  BRect window = fWindow->Bounds();
  fWindow->Unlock();
  EXPECT_GE(lines, 3);
  EXPECT_LE(caret.right, text.right + 2);
  EXPECT_GE(caret.top, text.top + 2 * lineHeight); // on the third line or lower
  EXPECT_TRUE(window.Contains(inWindow));
  // Drawn there: ink on the lines the composition reaches.
  int ink = 0;
  for (float x = 3; x < 290; x++) {
    rgb_color pixel = TestSnapshot::PixelAt(fWindow, BPoint(x, caret.top + lineHeight / 2));
    ink += pixel.red + pixel.green + pixel.blue < 300 ? 1 : 0;
  }
  EXPECT_GT(ink, 10);
  if (const char* shot = std::getenv("PN_TEXTVIEW_SHOT"))
    TestSnapshot::SavePng(fWindow, shot);

  TestInput::Commit(fWindow, composed);
  fWindow->Lock();
  EXPECT_EQ(view->CountLines(), lines); // as it was laid out while composing
  EXPECT_EQ(view->PointAt(7 + static_cast<int32>(composed.size())).y, caret.top);
  fWindow->Unlock();
}

// Without wrapping, the view follows the composition's caret along a long line, and
// down when a large typing style makes the composition taller than the room below.
TEST_F(ScrolledTextViewGuiTest, TheCompositionsCaretStaysInViewWhileComposing)
{
  BTextView* view = OpenScrolled();
  std::string text;
  for (int i = 0; i < 6; i++)
    text += "a line\n";
  text += "the last line of the day";
  SetText(view, text.c_str());
  const int32 end = static_cast<int32>(text.size());
  fWindow->Lock();
  view->Select(end, end);
  view->ScrollToSelection();
  fWindow->Unlock();
  auto caretShown = [&] {
    fWindow->Lock();
    BRect caret = view->InputMethodCaret();
    BRect bounds = view->Bounds();
    fWindow->Unlock();
    return bounds.Contains(caret.LeftTop()) && bounds.Contains(caret.RightBottom());
  };
  std::string composed;
  for (int i = 1; i <= 4; i++) {
    composed += Sentence(1);
    TestInput::Preedit(fWindow, composed);
    EXPECT_TRUE(caretShown()) << i;
  }
  TestInput::CancelInputMethod(fWindow);

  fWindow->Lock();
  BFont large(be_plain_font);
  large.SetSize(48);
  view->SetFontAndColor(&large, B_FONT_SIZE);
  fWindow->Unlock();
  TestInput::Preedit(fWindow, Sentence(1));
  EXPECT_TRUE(caretShown());
  fWindow->Lock();
  float height = 0;
  BPoint top = view->PointAt(end, &height);
  EXPECT_GE(height, 48);
  EXPECT_LE(top.y + height - 1, view->Bounds().bottom);
  fWindow->Unlock();
}

// A click elsewhere while composing commits the composition where it was typed and
// then puts the caret where the click was aimed.
TEST_F(TextViewGuiTest, AClickWhileComposingCommitsWhereItWasTyped)
{
  BTextView* view = Open();
  SetText(view, "ab cd");
  Select(view, 1, 1);
  const std::string composed = "\xE3\x81\xAB\xE3\x81\xBB\xE3\x82\x93"; // にほん
  TestInput::Preedit(fWindow, composed);
  TestInput::Click(fWindow, PointOf(view, 4)); // on the "d" as it is shown
  EXPECT_EQ(Text(view), "a" + composed + "b cd");
  EXPECT_EQ(Selection(view), "13-13");
  fWindow->Lock();
  EXPECT_EQ(view->InlineInput(), "");
  fWindow->Unlock();
  // The input method is reset, and one that commits what it was composing on a reset
  // (as ibus does) does not bring it a second time.
  TestInput::Commit(fWindow, composed);
  EXPECT_EQ(Text(view), "a" + composed + "b cd");
  // It starts afresh: what it composes next goes to the new caret.
  TestInput::Preedit(fWindow, "\xE3\x81\xAB");
  TestInput::Commit(fWindow, "\xE3\x81\xAB");
  EXPECT_EQ(Text(view), "a" + composed +
                            "b c\xE3\x81\xAB"
                            "d");

  // A click in another view of the window commits it in the view it was typed in.
  BTextView* other = Open(BRect(0, 160, 299, 259));
  fWindow->Lock();
  view->MakeFocus(true);
  fWindow->Unlock();
  SetText(view, "ab");
  Select(view, 1, 1);
  TestInput::Preedit(fWindow, composed);
  TestInput::Click(fWindow, PointOf(other, 0));
  TestInput::Commit(fWindow, composed); // the input method's own commit on its reset
  EXPECT_EQ(Text(view), "a" + composed + "b");
  EXPECT_EQ(Text(other), "");
  fWindow->Lock();
  EXPECT_TRUE(other->IsFocus());
  fWindow->Unlock();
}

// Composing over a selection shows the selection replaced: a commit replaces it, and
// Escape gives it back as it was, selected.
TEST_F(TextViewGuiTest, ComposingOverASelectionShowsItReplaced)
{
  BTextView* view = Open();
  SetText(view, "one two three");
  fWindow->Lock();
  BFont font;
  view->GetFontAndColor(0, &font);
  const float threeAt = view->PointAt(8).x;
  fWindow->Unlock();
  const std::string composed = "\xE3\x81\xAB"; // に
  for (bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "committed" : "given up");
    Select(view, 4, 7); // "two"
    TestInput::Preedit(fWindow, composed);
    fWindow->Lock();
    float shownAt = view->PointAt(8).x;
    float composedAt = view->PointAt(4).x;
    fWindow->Unlock();
    // " three" follows the composition, which stands where "two" began.
    EXPECT_NEAR(shownAt, composedAt + font.StringWidth(composed.c_str()) + font.StringWidth(" "),
                1);
    EXPECT_LT(shownAt, threeAt);
    // The selection is not marked meanwhile.
    int marked = 0;
    for (float x = 2; x < 200; x++) {
      rgb_color pixel = TestSnapshot::PixelAt(fWindow, PointOf(view, 0, 0) + BPoint(x, 0));
      marked += pixel.blue == 255 && pixel.red < 200 ? 1 : 0;
    }
    EXPECT_EQ(marked, 0);
    EXPECT_EQ(Text(view), "one two three");
    if (commit) {
      TestInput::Commit(fWindow, composed);
      EXPECT_EQ(Text(view), "one " + composed + " three");
      EXPECT_EQ(Selection(view), "7-7");
    } else {
      TestInput::CancelInputMethod(fWindow);
      EXPECT_EQ(Text(view), "one two three");
      EXPECT_EQ(Selection(view), "4-7");
      fWindow->Lock();
      EXPECT_EQ(view->PointAt(8).x, threeAt);
      fWindow->Unlock();
    }
  }
}

// A view whose lines break at its width, whatever size its window takes.
class FittingTextView : public BTextView {
public:
  explicit FittingTextView(BRect frame)
      : BTextView(frame, "text", frame.OffsetToCopy(0, 0).InsetByCopy(2, 2), B_FOLLOW_ALL_SIDES,
                  B_WILL_DRAW)
  {
  }
  void FrameResized(float width, float height) override
  {
    SetTextRect(Bounds().OffsetToCopy(0, 0).InsetByCopy(2, 2));
    BTextView::FrameResized(width, height);
  }
};

// Narrowing a window re-wraps its text: the caret's line stays in sight while it was
// shown, else the line at the top stays at the top.
TEST_F(TextViewGuiTest, ARewrappedViewKeepsTheCaretsLineOrTheTopLineInView)
{
  std::string text;
  for (int i = 10; i < 40; i++)
    text += "Day " + std::to_string(i) + ": snow in the morning, a walk to the river.\n";
  const int32 paragraph = static_cast<int32>(text.find('\n')) + 1;
  struct Case {
    const char* what;
    int32 caret;
    float scrolledTo; // -1: where the caret is
    int32 width, height;
  } cases[] = {
      {"the caret at the bottom, narrower", 20 * paragraph + 30, -1, 160, 300},
      {"the caret at the bottom, narrower and lower", 20 * paragraph + 30, -1, 160, 120},
      {"the caret above what is shown", 2 * paragraph, 200, 160, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fWindow = new BWindow(BRect(100, 100, 499, 399), "fitting", B_TITLED_WINDOW, 0);
    auto* view = new FittingTextView(BRect(0, 0, 399, 299));
    fWindow->AddChild(view);
    fWindow->Show();
    fWindow->Lock();
    view->MakeFocus(true);
    view->SetText(text.c_str());
    view->Select(c.caret, c.caret);
    if (c.scrolledTo < 0)
      view->ScrollToSelection();
    else
      view->ScrollTo(BPoint(0, c.scrolledTo));
    fWindow->Unlock();
    TestApp::PumpUntilIdle();
    fWindow->Lock();
    int32 topLine = view->OffsetAt(BPoint(2, view->Bounds().top));
    float topFromTop = view->PointAt(topLine).y - view->Bounds().top;
    fWindow->Unlock();

    TestInput::Resize(fWindow, c.width, c.height);
    fWindow->Lock();
    EXPECT_EQ(view->TextRect().Width(), c.width - 5); // re-wrapped
    float height = 0;
    BPoint caret = view->PointAt(c.caret, &height);
    BRect bounds = view->Bounds();
    if (c.scrolledTo < 0) {
      EXPECT_GE(caret.y, bounds.top);
      EXPECT_LE(caret.y + height - 1, bounds.bottom);
    } else {
      EXPECT_EQ(view->PointAt(topLine).y - bounds.top, topFromTop);
    }
    fWindow->Unlock();
    TearDown();
    fWindow = nullptr;
  }
}

} // namespace
