// String views and boxes: text that code changes, frames around groups of views.
#include <gtest/gtest.h>

#include <Box.h>
#include <StringView.h>

#include "KitFixture.h"

namespace {

using kit_fixture::KitTest;

class StringViewTest : public KitTest {};

TEST_F(StringViewTest, SetTextCopiesTheTextAndNullEmptiesIt)
{
  MakeWindow();
  auto* view = new BStringView(BRect(100, 30, 210, 50), "fontname", "");
  fWindow->AddChild(view);
  Show();
  std::string family = "Noto Sans";
  fWindow->Lock();
  view->SetText(family.c_str());
  // Changes the string after SetText has returned. A view that had kept the pointer instead of the
  // characters would fail the next check.
  family.assign("overwritten");
  fWindow->Unlock();
  EXPECT_STREQ(view->Text(), "Noto Sans");
  fWindow->Lock();
  view->SetText(nullptr);
  fWindow->Unlock();
  EXPECT_STREQ(view->Text(), "");
  EXPECT_EQ(fWindow->FindView("fontname"), view);
}

TEST_F(StringViewTest, BoxHoldsItsChildrenAndKeepsItsBorder)
{
  MakeWindow();
  auto* box = new BBox(BRect(80, 10, 260, 45), "bbox", B_FOLLOW_LEFT | B_FOLLOW_TOP,
                       B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER);
  // The box's bounds run to 180 by 35, so the entry leaves 1 unit free at the left and top and 2
  // at the right and bottom.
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
  // Width() is right minus left: 178 - 1 = 177 at the start, plus the 20 the box grew by gives
  // 197.
  EXPECT_FLOAT_EQ(entry->Frame().Width(), 197) << "the entry follows the box's sides";
}

} // namespace
