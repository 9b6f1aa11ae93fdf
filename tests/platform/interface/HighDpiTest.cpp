// A screen at twice the scale: the kit keeps its coordinates, the pixels double.
#include <TestApp.h>
#include <TestSnapshot.h>
#include <View.h>
#include <Window.h>

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

class ScaledEnvironment : public ::testing::Environment {
public:
  void SetUp() override
  {
    // Qt reads this variable when the application object is created, so it must be set before
    // Start. The last argument replaces a value already in the environment.
    setenv("QT_SCALE_FACTOR", "2", 1);
    TestApp::Start(BRect(0, 0, 1023, 767));
  }
  void TearDown() override { TestApp::Stop(); }
};

// Registered during static initialisation, ahead of the test run; GoogleTest takes ownership of
// the object.
[[maybe_unused]] ::testing::Environment* const sEnvironment =
    ::testing::AddGlobalTestEnvironment(new ScaledEnvironment);

class RedBox : public BView {
public:
  explicit RedBox(BRect frame) : BView(frame, "box", B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
  {
    SetViewColor(255, 255, 255);
  }
  void Draw(BRect) override
  {
    SetHighColor(255, 0, 0);
    // Columns 10 to 19 and rows 10 to 14 become device columns 20 to 39 and rows 20 to 29.
    FillRect(BRect(10, 10, 19, 14));
  }
};

TEST(HighDpiTest, KitCoordinatesStayLogicalWhileTheImageDoubles)
{
  auto* window = new BWindow(BRect(100, 100, 299, 199), "scaled", B_TITLED_WINDOW, 0);
  window->AddChild(new RedBox(window->Bounds()));
  window->Show();
  TestApp::PumpUntilIdle();
  EXPECT_EQ(window->Bounds(), BRect(0, 0, 199, 99));

  // The process id keeps runs at the same time from sharing a file.
  std::string path = "/tmp/kit-hidpi-" + std::to_string(getpid()) + ".png";
  ASSERT_EQ(TestSnapshot::SavePng(window, path.c_str()), B_OK);
  TestImage image;
  ASSERT_EQ(TestSnapshot::LoadPng(path.c_str(), &image), B_OK);
  unlink(path.c_str());
  EXPECT_EQ(image.width, 400);
  EXPECT_EQ(image.height, 200);
  // Logical pixel (10, 10) is device pixels (20, 20) to (21, 21).
  EXPECT_EQ(image.At(20, 20).red, 255);
  EXPECT_EQ(image.At(20, 20).green, 0);
  // The last red device pixel is (2 * 19 + 1, 2 * 14 + 1) = (39, 29); column 40 is already white.
  EXPECT_EQ(image.At(39, 29).green, 0);
  EXPECT_EQ(image.At(40, 29).green, 255);
  EXPECT_EQ(image.At(19, 20).green, 255);
  // PixelAt takes a logical point, whereas At on the loaded image takes device pixels.
  EXPECT_EQ(TestSnapshot::PixelAt(window, BPoint(10, 10)).green, 0);

  BFont font(be_plain_font);
  font.SetSize(12);
  EXPECT_LT(font.StringWidth("Sunday"), 60) << "widths are logical";
  window->Lock();
  window->Quit();
}

} // namespace
