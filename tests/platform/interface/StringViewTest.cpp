// String views: text that code changes.
#include <gtest/gtest.h>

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
  // Changing the source string after SetText shows that the view holds its own copy; a kept
  // pointer would not read "Noto Sans" below.
  family.assign("overwritten");
  fWindow->Unlock();
  EXPECT_STREQ(view->Text(), "Noto Sans");
  fWindow->Lock();
  view->SetText(nullptr);
  fWindow->Unlock();
  // Text gives an empty string after null, since EXPECT_STREQ treats a null pointer as different
  // from "".
  EXPECT_STREQ(view->Text(), "");
  EXPECT_EQ(fWindow->FindView("fontname"), view);
}

} // namespace
