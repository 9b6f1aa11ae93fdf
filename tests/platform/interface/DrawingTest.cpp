/*
 * Draws through a view in a real window, saves the window as a PNG and checks single pixels of the
 * image read back. A test gives CanvasView its drawing, Open shows the view and handles events
 * until it has been drawn, and Png turns the window into a TestImage. Open has to come before Png,
 * because both work on the fixture's fWindow; TearDown closes that window and removes the PNG.
 * Rectangles include both their edges, so a frame from 0 to 199 is 200 pixels wide.
 */
#include <Picture.h>
#include <TestApp.h>
#include <TestSnapshot.h>
#include <View.h>
#include <Window.h>

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const rgb_color kWhite = make_color(255, 255, 255);
const rgb_color kRed = make_color(255, 0, 0);
const rgb_color kBlue = make_color(0, 0, 255);

// A view whose Draw runs the test's drawing.
class CanvasView : public BView {
public:
  CanvasView(BRect frame, std::function<void(BView*)> draw, std::vector<std::string>* log = nullptr,
             const char* name = "canvas")
      : BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW), fDraw(std::move(draw)), fLog(log)
  {
    SetViewColor(kWhite);
  }
  void Draw(BRect) override
  {
    // The name is logged before anything is painted, so the log gives the order in which views
    // were drawn.
    if (fLog != nullptr)
      fLog->push_back(Name());
    // A view made with a null function paints nothing itself and shows only its view colour.
    if (fDraw)
      fDraw(this);
  }

private:
  std::function<void(BView*)> fDraw;
  std::vector<std::string>* fLog;
};

class DrawingTest : public ::testing::Test {
protected:
  void TearDown() override
  {
    if (fWindow != nullptr) {
      // Quit needs the window's lock and destroys the window, so no Unlock follows.
      fWindow->Lock();
      fWindow->Quit();
    }
    TestApp::PumpUntilIdle();
    if (!fPath.empty())
      unlink(fPath.c_str());
  }
  BWindow* Open(BView* content)
  {
    // 299 - 100 + 1 gives 200 columns and 199 - 100 + 1 gives 100 rows, the size of the canvas
    // frames and of the image.
    fWindow = new BWindow(BRect(100, 100, 299, 199), "drawing", B_TITLED_WINDOW, 0);
    fWindow->AddChild(content);
    fWindow->Show();
    TestApp::PumpUntilIdle();
    return fWindow;
  }
  TestImage Png()
  {
    char path[] = "/tmp/kit-drawing-XXXXXX";
    int fd = mkstemp(path);
    // mkstemp is used for its unique name, so the descriptor is closed at once. The file is then
    // renamed to end in ".png", which leaves a single path for TearDown to unlink.
    close(fd);
    fPath = std::string(path) + ".png";
    rename(path, fPath.c_str());
    TestImage image;
    // An ASSERT needs a function returning void, so failures here are recorded and the image is
    // returned all the same.
    EXPECT_EQ(TestSnapshot::SavePng(fWindow, fPath.c_str()), B_OK);
    EXPECT_EQ(TestSnapshot::LoadPng(fPath.c_str(), &image), B_OK);
    return image;
  }

  BWindow* fWindow = nullptr;
  std::string fPath;
};

// Alpha is left out of the comparison.
bool Is(rgb_color pixel, rgb_color expected)
{
  return pixel.red == expected.red && pixel.green == expected.green && pixel.blue == expected.blue;
}

TEST_F(DrawingTest, FillRectAndTriangleLandOnTheirPixels)
{
  Open(new CanvasView(BRect(0, 0, 199, 99), [](BView* view) {
    view->SetHighColor(kRed);
    view->FillRect(BRect(10, 10, 19, 14));
    view->SetHighColor(0, 0, 255, 0); // alpha 0 as the diary's colours carry: still opaque
    view->FillTriangle(BPoint(100, 10), BPoint(120, 10), BPoint(100, 30), B_SOLID_HIGH);
  }));
  TestImage image = Png();
  ASSERT_EQ(image.width, 200);
  ASSERT_EQ(image.height, 100);
  // The rectangle covers its edges and nothing beyond.
  EXPECT_TRUE(Is(image.At(10, 10), kRed));
  EXPECT_TRUE(Is(image.At(19, 14), kRed));
  EXPECT_TRUE(Is(image.At(9, 10), kWhite));
  EXPECT_TRUE(Is(image.At(20, 14), kWhite));
  EXPECT_TRUE(Is(image.At(19, 15), kWhite));
  // The triangle: its corners and inside, not the far side of its hypotenuse.
  EXPECT_TRUE(Is(image.At(100, 10), kBlue));
  EXPECT_TRUE(Is(image.At(120, 10), kBlue));
  EXPECT_TRUE(Is(image.At(100, 30), kBlue));
  // The hypotenuse is the line x + y = 130: (105, 15) sums to 120 and lies inside, (118, 28) sums
  // to 146 and lies beyond it.
  EXPECT_TRUE(Is(image.At(105, 15), kBlue));
  EXPECT_TRUE(Is(image.At(118, 28), kWhite));
  EXPECT_TRUE(Is(image.At(99, 20), kWhite));
}

TEST_F(DrawingTest, StringWidthAgreesWithTheInkDrawn)
{
  const char* text = "Diary 2026";
  BFont font(be_plain_font);
  font.SetSize(20);
  Open(new CanvasView(BRect(0, 0, 199, 99), [&](BView* view) {
    view->SetFont(&font);
    view->SetHighColor(0, 0, 0);
    view->DrawString(text, BPoint(10, 50));
  }));
  TestImage image = Png();
  // The extremes start inverted, so a drawing without ink leaves 200 and -1 and fails the checks
  // below.
  int left = image.width, right = -1;
  for (int y = 20; y < 60; y++) {
    for (int x = 0; x < image.width; x++) {
      rgb_color pixel = image.At(x, y);
      // Antialiased edges are grey; a pixel counts as ink once it is at least about half dark.
      if (pixel.red < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  float width = font.StringWidth(text);
  ASSERT_GT(width, 60);
  EXPECT_GE(left, 10);
  EXPECT_LE(left, 12);
  // The ink ends within the advance, short of it by at most the last glyph's bearing.
  EXPECT_LE(right, 10 + width + 1);
  EXPECT_GE(right, 10 + width - 3);
}

TEST_F(DrawingTest, InvalidateDrawsParentsBeforeChildrenAndChildrenCoverParents)
{
  std::vector<std::string> log;
  auto* parent = new CanvasView(
      BRect(0, 0, 199, 99),
      [](BView* view) {
        view->SetHighColor(kRed);
        view->FillRect(view->Bounds());
      },
      &log, "parent");
  // No drawing function: the child's blue comes from its view colour alone.
  auto* child = new CanvasView(BRect(50, 20, 89, 59), nullptr, &log, "child");
  child->SetViewColor(kBlue);
  parent->AddChild(child);
  Open(parent);
  // Opening has already drawn both views, so that first pass is dropped from the log.
  log.clear();

  fWindow->Lock();
  // The rectangle encloses the child's frame, (50, 20) to (89, 59), so both views are due for a
  // redraw.
  parent->Invalidate(BRect(40, 10, 100, 70));
  fWindow->Unlock();
  TestApp::PumpUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"parent", "child"}));
  TestImage image = Png();
  EXPECT_TRUE(Is(image.At(60, 30), kBlue)) << "the parent's fill stays out of the child";
  EXPECT_TRUE(Is(image.At(45, 30), kRed));
}

TEST_F(DrawingTest, DrawingOutsideDrawShowsAtOnceClippedToTheView)
{
  auto* parent = new CanvasView(BRect(0, 0, 199, 99), nullptr);
  auto* child = new CanvasView(BRect(20, 20, 59, 59), nullptr, nullptr, "child");
  parent->AddChild(child);
  Open(parent);

  fWindow->Lock();
  child->SetHighColor(kRed);
  // In the parent's coordinates this is (0, 0) to (120, 120), past the child on every side; only
  // 20 to 59 may turn red.
  child->FillRect(BRect(-20, -20, 100, 100));
  fWindow->Unlock();
  TestImage image = Png();
  EXPECT_TRUE(Is(image.At(20, 20), kRed));
  EXPECT_TRUE(Is(image.At(59, 59), kRed));
  EXPECT_TRUE(Is(image.At(19, 20), kWhite));
  EXPECT_TRUE(Is(image.At(60, 59), kWhite));
}

TEST_F(DrawingTest, PictureReplaysAtAnOffsetAndKeepsTheViewState)
{
  BPicture picture;
  rgb_color after{};
  Open(new CanvasView(BRect(0, 0, 199, 99), [&](BView* view) {
    view->BeginPicture(&picture);
    view->SetHighColor(kRed);
    view->FillTriangle(BPoint(0, 8), BPoint(20, 0), BPoint(20, 16), B_SOLID_HIGH);
    view->EndPicture();
    view->SetHighColor(kBlue);
    view->DrawPicture(&picture, BPoint(50, 40));
    // Read after the replay, to show that the red set inside the picture did not replace the blue.
    after = view->HighColor();
  }));
  TestImage image = Png();
  // The tip (0, 8) plus the offset (50, 40) is (50, 48).
  EXPECT_TRUE(Is(image.At(50, 48), kRed)) << "the tip, moved by the offset";
  EXPECT_TRUE(Is(image.At(68, 48), kRed));
  EXPECT_TRUE(Is(image.At(2, 8), kWhite)) << "recording drew nothing";
  EXPECT_TRUE(Is(after, kBlue));
  EXPECT_FALSE(picture._Ops().empty());
}

TEST_F(DrawingTest, StrokesCoverTheirEndPoints)
{
  Open(new CanvasView(BRect(0, 0, 199, 99), [](BView* view) {
    view->SetHighColor(kRed);
    view->StrokeRect(BRect(10, 10, 30, 20));
    view->StrokeLine(BPoint(50, 10), BPoint(50, 30));
  }));
  TestImage image = Png();
  EXPECT_TRUE(Is(image.At(10, 10), kRed));
  EXPECT_TRUE(Is(image.At(30, 20), kRed));
  EXPECT_TRUE(Is(image.At(20, 15), kWhite)) << "a stroke leaves the inside";
  // The line includes its end row 30 and stops before 31.
  EXPECT_TRUE(Is(image.At(50, 30), kRed));
  EXPECT_TRUE(Is(image.At(50, 31), kWhite));
}

} // namespace
