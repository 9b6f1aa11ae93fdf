// Boxes: frames around groups of views.
#include <gtest/gtest.h>

#include <Box.h>

#include "KitFixture.h"

namespace {

using kit_fixture::KitTest;

// Checks that a BBox holds a child view, keeps its border style and passes its own resize on to
// that child.
class BoxTest : public KitTest {};

TEST_F(BoxTest, HoldsItsChildrenAndKeepsItsBorder)
{
  MakeWindow();
  auto* box = new BBox(BRect(80, 10, 260, 45), "bbox", B_FOLLOW_LEFT | B_FOLLOW_TOP,
                       B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER);
  auto* entry = new BView(BRect(1, 1, 178, 33), "findview", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
  box->AddChild(entry);
  fWindow->AddChild(box);
  Show();
  EXPECT_EQ(box->Border(), B_FANCY_BORDER);
  EXPECT_EQ(fWindow->FindView("findview"), entry);
  EXPECT_EQ(entry->Parent(), box);
  EXPECT_EQ(box->Label(), nullptr);
  fWindow->Lock();
  box->ResizeBy(20, 10);
  fWindow->Unlock();
  // The entry starts 178 - 1 = 177 wide and the box grows by 20, so 197 is expected.
  EXPECT_FLOAT_EQ(entry->Frame().Width(), 197) << "the entry follows the box's sides";
}

} // namespace
