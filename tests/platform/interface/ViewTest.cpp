/*
 * Checks view geometry and the view tree without a window: how children follow a parent's resize,
 * which frame hooks run, how scrolling shifts coordinates and how views are found by name. Parents
 * live on the stack and own the heap children given to AddChild, so the children go with them; a
 * removed child has to be deleted by hand. Rectangles include both edges: BRect(0, 0, 99, 99)
 * covers 100 units though its Width() is 99.
 */
#include <View.h>

#include <gtest/gtest.h>
#include <vector>

namespace {

// Records the sizes and positions its frame hooks report. The flags come from the test because
// B_FRAME_EVENTS decides whether the hooks run.
class FrameWatcher : public BView {
public:
  FrameWatcher(BRect frame, uint32 mode, uint32 flags) : BView(frame, "watcher", mode, flags) {}
  void FrameResized(float width, float height) override { sizes.push_back(BPoint(width, height)); }
  void FrameMoved(BPoint where) override { moves.push_back(where); }
  std::vector<BPoint> sizes;
  std::vector<BPoint> moves;
};

// One resize of the parent: dx and dy are added to its size, and expected is the child's frame
// afterwards, in the parent's coordinates.
struct ModeCase {
  const char* name;
  uint32 mode;
  float dx, dy;
  BRect expected;
};

TEST(ViewTest, ResizingModesFollowTheParent)
{
  // The child starts at (10, 10, 29, 29). With dx 50, following the right moves both sides (10 to
  // 60, 29 to 79), following left and right moves the right side alone (29 to 79), and centring
  // moves both by half, 25 (10 to 35).
  const ModeCase cases[] = {
      {"none", B_FOLLOW_NONE, 50, 20, BRect(10, 10, 29, 29)},
      {"left top", B_FOLLOW_LEFT | B_FOLLOW_TOP, 50, 20, BRect(10, 10, 29, 29)},
      {"right top", B_FOLLOW_RIGHT | B_FOLLOW_TOP, 50, 20, BRect(60, 10, 79, 29)},
      {"left right", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, 50, 20, BRect(10, 10, 79, 29)},
      {"h center", B_FOLLOW_H_CENTER | B_FOLLOW_TOP, 50, 20, BRect(35, 10, 54, 29)},
      {"left bottom", B_FOLLOW_LEFT | B_FOLLOW_BOTTOM, 50, 20, BRect(10, 30, 29, 49)},
      {"top bottom", B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, 50, 20, BRect(10, 10, 29, 49)},
      {"v center", B_FOLLOW_LEFT | B_FOLLOW_V_CENTER, 50, 20, BRect(10, 20, 29, 39)},
      {"all sides", B_FOLLOW_ALL_SIDES, 50, 20, BRect(10, 10, 79, 49)},
      {"all sides, shrinking", B_FOLLOW_ALL_SIDES, -10, -5, BRect(10, 10, 19, 24)},
      {"right bottom, shrinking", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, -10, -5, BRect(0, 5, 19, 24)},
  };
  for (const ModeCase& c : cases) {
    // A new parent for each case, so that no resize adds to an earlier one.
    BView parent(BRect(0, 0, 99, 99), "parent", B_FOLLOW_NONE, 0);
    auto* child = new BView(BRect(10, 10, 29, 29), "child", c.mode, 0);
    parent.AddChild(child);
    parent.ResizeBy(c.dx, c.dy);
    EXPECT_EQ(child->Frame(), c.expected) << c.name;
  }
}

TEST(ViewTest, ResizingReachesGrandchildrenAndReportsFrameEvents)
{
  BView parent(BRect(0, 0, 99, 99), "parent", B_FOLLOW_NONE, 0);
  auto* middle = new FrameWatcher(BRect(0, 0, 99, 99), B_FOLLOW_ALL_SIDES, B_FRAME_EVENTS);
  auto* inner = new FrameWatcher(BRect(5, 5, 94, 94), B_FOLLOW_ALL_SIDES, 0);
  auto* pinned =
      new FrameWatcher(BRect(80, 80, 89, 89), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, B_FRAME_EVENTS);
  parent.AddChild(middle);
  middle->AddChild(inner);
  middle->AddChild(pinned);

  // Adds 50 to the width and 20 to the height. The middle view takes on both and passes them down:
  // inner's right side goes from 94 to 144, pinned's left from 80 to 130.
  parent.ResizeTo(149, 119);
  EXPECT_EQ(middle->Frame(), BRect(0, 0, 149, 119));
  EXPECT_EQ(inner->Frame(), BRect(5, 5, 144, 114));
  EXPECT_EQ(pinned->Frame(), BRect(130, 100, 139, 109));
  // Both dimensions changed, yet one call has to report them together.
  ASSERT_EQ(middle->sizes.size(), 1u);
  EXPECT_EQ(middle->sizes[0], BPoint(149, 119));
  EXPECT_TRUE(inner->sizes.empty()) << "no B_FRAME_EVENTS, no FrameResized";
  EXPECT_TRUE(pinned->sizes.empty()) << "moved, not resized";
  ASSERT_EQ(pinned->moves.size(), 1u);
  EXPECT_EQ(pinned->moves[0], BPoint(130, 100));
}

TEST(ViewTest, BoundsFollowScrollingAndConversionsAgree)
{
  BView parent(BRect(0, 0, 199, 199), "parent", B_FOLLOW_NONE, 0);
  auto* child = new BView(BRect(20, 30, 119, 129), "child", B_FOLLOW_NONE, 0);
  parent.AddChild(child);
  EXPECT_EQ(child->Bounds(), BRect(0, 0, 99, 99));
  child->ScrollTo(0, 40);
  EXPECT_EQ(child->Bounds(), BRect(0, 40, 99, 139));
  EXPECT_EQ(child->Frame(), BRect(20, 30, 119, 129)) << "scrolling leaves the frame";
  // The conversion subtracts the scroll offset and adds the frame's origin: (0 - 0 + 20, 40 - 40 +
  // 30) = (20, 30).
  EXPECT_EQ(child->ConvertToParent(BPoint(0, 40)), BPoint(20, 30));
  EXPECT_EQ(child->ConvertFromParent(BPoint(20, 30)), BPoint(0, 40));
  // ScrollBy is relative to the current offset: (0 + 5, 40 - 40) = (5, 0).
  child->ScrollBy(5, -40);
  EXPECT_EQ(child->Bounds().LeftTop(), BPoint(5, 0));
}

TEST(ViewTest, FindViewSearchesTheWholeTree)
{
  BView root(BRect(0, 0, 99, 99), "root", B_FOLLOW_NONE, 0);
  auto* a = new BView(BRect(0, 0, 9, 9), "a", B_FOLLOW_NONE, 0);
  auto* b = new BView(BRect(0, 0, 9, 9), "b", B_FOLLOW_NONE, 0);
  auto* deep = new BView(BRect(0, 0, 5, 5), "deep", B_FOLLOW_NONE, 0);
  root.AddChild(a);
  root.AddChild(b);
  b->AddChild(deep);
  EXPECT_EQ(root.FindView("deep"), deep);
  EXPECT_EQ(root.FindView("missing"), nullptr);
  // Counts direct children, so the nested view is left out.
  EXPECT_EQ(root.CountChildren(), 2);
  EXPECT_EQ(a->NextSibling(), b);
  // Removing a view takes its whole subtree out of the search and hands it back to the caller;
  // deleting it below deletes the nested view too.
  EXPECT_TRUE(root.RemoveChild(b));
  EXPECT_EQ(root.FindView("deep"), nullptr);
  delete b;
}

} // namespace
