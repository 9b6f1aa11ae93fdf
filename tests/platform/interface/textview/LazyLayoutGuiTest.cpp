// A long text is laid out only where it is shown, its other paragraphs estimated. Two
// views side by side hold the same long text, one laid out whole at once and one left
// to lay out as it goes; each step of a table is done to both, through the event path
// a person's input takes, and both must then show the same pixels, hold the same
// selection and find the same offsets under the same points.
#include <AppDefs.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <TestApp.h>
#include <TestInput.h>
#include <TestSnapshot.h>
#include <TextView.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>

namespace {

// Paragraphs of every length, a few with Japanese, some empty: about 120 KB.
std::string LongDiaryText()
{
  std::mt19937 random(32);
  const char* words[] = {"walked",  "to",
                         "the",     "river",
                         "and",     "wrote",
                         "letters", "in",
                         "rain",    "\xE6\x97\xA5\xE8\xA8\x98\xE3\x82\x92\xE6\x9B\xB8\xE3\x81\x8F"};
  std::string text;
  while (text.size() < 120 * 1024) {
    int count = static_cast<int>(random() % 5 == 0 ? 0 : random() % 90);
    for (int i = 0; i < count; i++)
      text += std::string(words[random() % 10]) + (i + 1 < count ? " " : "");
    text += '\n';
  }
  return text;
}

struct Pane {
  BScrollView* scroll = nullptr;
  BTextView* view = nullptr;
};

class LazyLayoutGuiTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    fWindow = new BWindow(BRect(50, 50, 609, 269), "lazy", B_TITLED_WINDOW, 0);
    for (int i = 0; i < 2; i++) {
      BRect frame(0, 0, 249, 199);
      auto* view = new BTextView(frame, i == 0 ? "full" : "lazy", BRect(2, 2, 247, 197),
                                 B_FOLLOW_NONE, B_WILL_DRAW);
      fPanes[i].view = view;
      fPanes[i].scroll = new BScrollView("scroll", view, B_FOLLOW_NONE, 0, false, true);
      fPanes[i].scroll->MoveTo(i * 280, 0);
      fWindow->AddChild(fPanes[i].scroll);
    }
    fWindow->Show();
    TestApp::PumpUntilIdle();
    const std::string text = LongDiaryText();
    fWindow->Lock();
    for (Pane& pane : fPanes) {
      pane.view->SetStylable(true);
      pane.view->SetText(text.c_str());
      // Some passages larger, so that lines differ in height.
      BFont big;
      big.SetSize(20);
      for (int32 at = 3000; at + 400 < pane.view->TextLength(); at += 7919)
        pane.view->SetFontAndColor(at, at + 400, &big, B_FONT_SIZE);
    }
    // The first view is laid out whole; the second only where it is shown.
    fPanes[0].view->CountLines();
    fWindow->Unlock();
    TestApp::PumpUntilIdle();
  }
  void TearDown() override
  {
    fWindow->Lock();
    fWindow->Quit();
    TestApp::PumpUntilIdle();
  }

  // Does a step to each view in turn, with the focus in it, then takes the focus away
  // so that neither shows a caret that blinks.
  void ForBoth(const std::function<void(Pane&)>& step)
  {
    for (Pane& pane : fPanes) {
      fWindow->Lock();
      pane.view->MakeFocus(true);
      fWindow->Unlock();
      TestApp::PumpUntilIdle();
      step(pane);
      TestApp::PumpUntilIdle();
      fWindow->Lock();
      pane.view->MakeFocus(false);
      fWindow->Unlock();
    }
    TestApp::PumpUntilIdle();
  }
  // A point of a view, in the window.
  BPoint InWindow(const Pane& pane, BPoint inView)
  {
    fWindow->Lock();
    BPoint point = pane.view->ConvertToParent(inView);
    point = pane.scroll->ConvertToParent(point);
    fWindow->Unlock();
    return point;
  }
  BPoint TopLeft(const Pane& pane)
  {
    fWindow->Lock();
    BPoint point = pane.view->Bounds().LeftTop();
    fWindow->Unlock();
    return point;
  }
  std::string Selection(const Pane& pane)
  {
    int32 start = 0, end = 0;
    fWindow->Lock();
    pane.view->GetSelection(&start, &end);
    fWindow->Unlock();
    return std::to_string(start) + "-" + std::to_string(end);
  }
  // The offsets under a grid of points over the view.
  std::vector<int32> Hits(const Pane& pane)
  {
    std::vector<int32> hits;
    fWindow->Lock();
    BRect bounds = pane.view->Bounds();
    for (float y = bounds.top + 3; y < bounds.bottom; y += 23)
      for (float x = bounds.left + 5; x < bounds.right; x += 61)
        hits.push_back(pane.view->OffsetAt(BPoint(x, y)));
    fWindow->Unlock();
    return hits;
  }
  // Whether both views show the same pixels; says where they first differ.
  ::testing::AssertionResult SamePixels()
  {
    char path[] = "/tmp/pn-lazy-XXXXXX.png";
    int fd = ::mkstemps(path, 4);
    if (fd < 0)
      return ::testing::AssertionFailure() << "no file for the snapshot";
    ::close(fd);
    TestImage image;
    if (TestSnapshot::SavePng(fWindow, path) != B_OK || TestSnapshot::LoadPng(path, &image) != B_OK)
      return ::testing::AssertionFailure() << "no snapshot";
    ::unlink(path);
    const BPoint left = InWindow(fPanes[0], TopLeft(fPanes[0]));
    const BPoint right = InWindow(fPanes[1], TopLeft(fPanes[1]));
    for (int32 y = 0; y < 200; y++) {
      for (int32 x = 0; x < 250; x++) {
        const rgb_color a =
            image.At(static_cast<int32>(left.x) + x, static_cast<int32>(left.y) + y);
        const rgb_color b =
            image.At(static_cast<int32>(right.x) + x, static_cast<int32>(right.y) + y);
        if (a.red != b.red || a.green != b.green || a.blue != b.blue)
          return ::testing::AssertionFailure() << "they differ first at (" << x << ", " << y << ")";
      }
    }
    return ::testing::AssertionSuccess();
  }

  BWindow* fWindow = nullptr;
  Pane fPanes[2];
};

void Wheel(BWindow* window, BTextView* view, float notches)
{
  BMessage message(B_MOUSE_WHEEL_CHANGED);
  message.AddFloat("be:wheel_delta_y", notches);
  window->PostMessage(&message, view);
}

TEST_F(LazyLayoutGuiTest, DrawsScrollsHitsAndFindsAsAViewLaidOutWhole)
{
  BWindow* window = fWindow;
  const int32 middle = 60 * 1024;
  struct Step {
    const char* name;
    std::function<void(Pane&)> action;
  };
  const Step steps[] = {
      {"a match selected in the middle and scrolled to, as Find does",
       [&](Pane& pane) {
         window->Lock();
         pane.view->Select(middle, middle + 6);
         pane.view->ScrollToSelection();
         window->Unlock();
       }},
      {"three lines up by the scroll bar's arrow",
       [&](Pane& pane) {
         window->Lock();
         for (int i = 0; i < 3; i++)
           pane.scroll->ScrollBar(B_VERTICAL)->ScrollBySteps(-1);
         window->Unlock();
       }},
      {"a notch of the wheel up, then two",
       [&](Pane& pane) {
         Wheel(window, pane.view, -1);
         TestApp::PumpUntilIdle();
         Wheel(window, pane.view, -2);
       }},
      {"a page up by the scroll bar",
       [&](Pane& pane) {
         window->Lock();
         BScrollBar* bar = pane.scroll->ScrollBar(B_VERTICAL);
         float small = 0, large = 0;
         bar->GetSteps(&small, &large);
         bar->SetValue(bar->Value() - large);
         window->Unlock();
       }},
      {"a click in the middle of the view",
       [&](Pane& pane) {
         TestInput::Click(window, InWindow(pane, TopLeft(pane) + BPoint(125, 100)));
       }},
      {"Up four times",
       [&](Pane&) {
         for (int i = 0; i < 4; i++)
           TestInput::PressKey(window, B_UP_ARROW, 0);
       }},
      {"Page Up", [&](Pane&) { TestInput::PressKey(window, B_PAGE_UP, 0); }},
      {"Page Up again, with Shift",
       [&](Pane&) { TestInput::PressKey(window, B_PAGE_UP, B_SHIFT_KEY); }},
      {"a word typed", [&](Pane&) { TestInput::Type(window, "diary "); }},
      {"Return", [&](Pane&) { TestInput::PressKey(window, B_ENTER, 0); }},
      {"Page Down twice",
       [&](Pane&) {
         TestInput::PressKey(window, B_PAGE_DOWN, 0);
         TestInput::PressKey(window, B_PAGE_DOWN, 0);
       }},
      {"Down three times",
       [&](Pane&) {
         for (int i = 0; i < 3; i++)
           TestInput::PressKey(window, B_DOWN_ARROW, 0);
       }},
      {"a notch of the wheel down", [&](Pane& pane) { Wheel(window, pane.view, 1); }},
      {"a line down by the scroll bar's arrow",
       [&](Pane& pane) {
         window->Lock();
         pane.scroll->ScrollBar(B_VERTICAL)->ScrollBySteps(1);
         window->Unlock();
       }},
      {"Backspace over a selection dragged up three lines",
       [&](Pane& pane) {
         window->Lock();
         BRect bounds = pane.view->Bounds();
         window->Unlock();
         TestInput::Drag(window, InWindow(pane, BPoint(bounds.left + 60, bounds.top + 120)),
                         InWindow(pane, BPoint(bounds.left + 30, bounds.top + 60)));
         TestInput::PressKey(window, B_BACKSPACE, 0);
       }},
      {"a match near the end, as Find Next does",
       [&](Pane& pane) {
         window->Lock();
         int32 at = pane.view->TextLength() - 9000;
         pane.view->Select(at, at + 4);
         pane.view->ScrollToSelection();
         window->Unlock();
       }},
      {"Up by lines out of the view",
       [&](Pane&) {
         for (int i = 0; i < 14; i++)
           TestInput::PressKey(window, B_UP_ARROW, 0);
       }},
      {"the end of the text, by Control-End",
       [&](Pane&) { TestInput::PressKey(window, B_END, B_COMMAND_KEY); }},
      {"a page up by the scroll bar from the end",
       [&](Pane& pane) {
         window->Lock();
         BScrollBar* bar = pane.scroll->ScrollBar(B_VERTICAL);
         float small = 0, large = 0;
         bar->GetSteps(&small, &large);
         bar->SetValue(bar->Value() - large);
         window->Unlock();
       }},
      {"the start of the text, by Control-Home",
       [&](Pane&) { TestInput::PressKey(window, B_HOME, B_COMMAND_KEY); }},
  };

  bool estimated = false;
  for (const Step& step : steps) {
    ForBoth(step.action);
    EXPECT_EQ(Selection(fPanes[1]), Selection(fPanes[0])) << step.name;
    EXPECT_EQ(Hits(fPanes[1]), Hits(fPanes[0])) << step.name;
    EXPECT_TRUE(SamePixels()) << step.name;
    float fullMax = 0, lazyMax = 0, min = 0;
    fWindow->Lock();
    fPanes[0].scroll->ScrollBar(B_VERTICAL)->GetRange(&min, &fullMax);
    fPanes[1].scroll->ScrollBar(B_VERTICAL)->GetRange(&min, &lazyMax);
    // The bar stands where the view does.
    for (const Pane& pane : fPanes)
      EXPECT_EQ(pane.scroll->ScrollBar(B_VERTICAL)->Value(), pane.view->Bounds().top) << step.name;
    fWindow->Unlock();
    estimated = estimated || lazyMax != fullMax;
  }
  // The second view did lay out as it went: its scroll bar spanned an estimate.
  EXPECT_TRUE(estimated);
}

} // namespace
