// At twice the scale the kit keeps its coordinates; Qt's logical pixels are the kit's,
// so the objects stand where the views do (the bridge turns them into device pixels).
#include "AccessibilityFixture.h"

#include <Button.h>
#include <TextView.h>

#include <cstdlib>

using namespace accessibility_fixture;

namespace {

// Starts the application at a scale factor of 2 and checks that accessibility rectangles still use
// the kit's unscaled coordinates. The environment sets the scale and starts TestApp before the
// test runs, and stops it afterwards. The test shows a window, pumps events until idle, and
// compares its nodes with the positions of the views.
class ScaledEnvironment : public ::testing::Environment {
public:
  void SetUp() override
  {
    // Must come before the start, as Qt reads the variable when the application object is created.
    setenv("QT_SCALE_FACTOR", "2", 1);
    TestApp::Start(BRect(0, 0, 1023, 767));
  }
  void TearDown() override { TestApp::Stop(); }
};

// The test framework owns and deletes the registered environment.
[[maybe_unused]] ::testing::Environment* const sEnvironment =
    ::testing::AddGlobalTestEnvironment(new ScaledEnvironment);

TEST(AccessibilityHighDpiTest, BoundsAndCharactersStandWhereTheViewsAre)
{
  auto* window = new BWindow(BRect(100, 100, 399, 299), "scaled", B_TITLED_WINDOW, 0);
  window->AddChild(new BButton(BRect(10, 20, 89, 44), "ok", "OK", new BMessage('ok  ')));
  auto* text = new BTextView(BRect(10, 60, 209, 159), "text", BRect(0, 0, 199, 99), B_FOLLOW_NONE,
                             B_WILL_DRAW);
  text->SetText("日本");
  text->SetAccessibleLabel("text");
  window->AddChild(text);
  window->Show();
  TestApp::PumpUntilIdle();

  QAccessibleInterface* root = WindowNode(window);
  ASSERT_NE(root, nullptr);
  QWidget* host = dynamic_cast<QtHostWindow*>(window->_Host());
  const QPoint origin = host->mapToGlobal(QPoint(0, 0));
  QAccessibleInterface* button = Find(root, QAccessible::PushButton, QStringLiteral("OK"));
  ASSERT_NE(button, nullptr);
  // Frames include both edges: 10 to 89 is 80 wide, 20 to 44 is 25 high.
  EXPECT_EQ(button->rect(), QRect(origin + QPoint(10, 20), QSize(80, 25)));

  QAccessibleInterface* textNode = Find(root, QAccessible::EditableText, QStringLiteral("text"));
  ASSERT_NE(textNode, nullptr);
  const QRect first = textNode->textInterface()->characterRect(0);
  const QRect second = textNode->textInterface()->characterRect(1);
  window->Lock();
  // The kit counts bytes and accessibility counts characters, so character 1 is offset 3.
  const float secondX = text->PointAt(3).x;
  window->Unlock();
  EXPECT_EQ(first.left(), origin.x() + 10);
  EXPECT_EQ(second.left(), origin.x() + 10 + static_cast<int>(secondX));
  EXPECT_EQ(textNode->textInterface()->offsetAtPoint(second.center()), 1);

  // Quit needs the lock and destroys the window with its views.
  window->Lock();
  window->Quit();
}

} // namespace
