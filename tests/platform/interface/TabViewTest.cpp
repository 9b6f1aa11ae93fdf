// Tab views: a page is attached only while its tab is selected, and the user selects
// by clicking a tab or by the arrow keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <TabView.h>

#include "KitFixture.h"

namespace {

using kit_fixture::KitTest;

// A page that counts how often it joins and leaves the window.
class CountingPage : public BView {
public:
  CountingPage(BRect frame, const char* name) : BView(frame, name, B_FOLLOW_ALL, B_WILL_DRAW) {}
  void AttachedToWindow() override { attached++; }
  void DetachedFromWindow() override { detached++; }
  int attached = 0;
  int detached = 0;
};

// As the preferences window's tab view does: when attached, select the tabs from the
// last to the first so that every page is attached once.
class SelectingTabView : public BTabView {
public:
  SelectingTabView(BRect frame, const char* name) : BTabView(frame, name, B_WIDTH_AS_USUAL) {}
  void AttachedToWindow() override
  {
    BTabView::AttachedToWindow();
    Select(2);
    Select(1);
    Select(0);
  }
};

class TabViewTest : public KitTest {
protected:
  template <typename View> View* Build(std::vector<CountingPage*>* pages)
  {
    auto* tabs = new View(BRect(5, 5, 345, 170), "prefsview");
    const BRect bounds = tabs->Bounds();
    BRect page = bounds.InsetByCopy(5, 5);
    page.bottom -= tabs->TabHeight();
    for (const char* name : {"Date Style", "Font, Size", "Others"}) {
      auto* view = new CountingPage(page, name);
      pages->push_back(view);
      auto* tab = new BTab();
      tabs->AddTab(view, tab);
      if (std::string(name) == "Font, Size")
        tab->SetLabel("Font and Size");
    }
    return tabs;
  }
};

TEST_F(TabViewTest, SelectingEveryTabWhenAttachedAttachesEveryPageOnce)
{
  MakeWindow(BRect(100, 100, 449, 319));
  std::vector<CountingPage*> pages;
  SelectingTabView* tabs = Build<SelectingTabView>(&pages);
  fWindow->AddChild(tabs);
  for (CountingPage* page : pages)
    EXPECT_EQ(page->attached, 1) << page->Name();
  EXPECT_EQ(pages[0]->detached, 0);
  EXPECT_EQ(pages[1]->detached, 1);
  EXPECT_EQ(pages[2]->detached, 1);
  EXPECT_EQ(tabs->Selection(), 0);
  EXPECT_EQ(pages[0]->Window(), fWindow);
  EXPECT_EQ(pages[1]->Window(), nullptr) << "an unselected page is not attached";
  EXPECT_EQ(fWindow->FindView("Date Style"), pages[0]);
  EXPECT_EQ(fWindow->FindView("Others"), nullptr);
  EXPECT_STREQ(tabs->TabAt(1)->Label(), "Font and Size");
  EXPECT_STREQ(tabs->TabAt(2)->Label(), "Others") << "without a label, the page's name";
  EXPECT_STREQ(pages[1]->Name(), "Font, Size") << "labelling a tab keeps its page's name";
  Show();
}

TEST_F(TabViewTest, PlainTabViewShowsItsFirstPageAndPagesSitBelowTheTabs)
{
  MakeWindow(BRect(100, 100, 449, 319));
  std::vector<CountingPage*> pages;
  BTabView* tabs = Build<BTabView>(&pages);
  fWindow->AddChild(tabs);
  EXPECT_EQ(tabs->Selection(), 0);
  EXPECT_EQ(pages[0]->attached, 1);
  EXPECT_EQ(pages[1]->attached, 0);
  fWindow->Lock();
  const BPoint pageTop = pages[0]->ConvertToParent(BPoint(0, 0));
  const BPoint inTabView = tabs->ContainerView()->ConvertToParent(pageTop);
  fWindow->Unlock();
  EXPECT_FLOAT_EQ(inTabView.y, tabs->TabHeight() + 5);
  EXPECT_GT(tabs->TabHeight(), 10);
  // Coloured after it was built, as the preferences window's tab view is: the page
  // area around the pages matches.
  fWindow->Lock();
  tabs->SetViewColor(216, 216, 216);
  fWindow->Unlock();
  EXPECT_EQ(tabs->ContainerView()->ViewColor(), make_color(216, 216, 216));
}

TEST_F(TabViewTest, ClickOnATabAndArrowKeysSelect)
{
  MakeWindow(BRect(100, 100, 449, 319));
  std::vector<CountingPage*> pages;
  BTabView* tabs = Build<BTabView>(&pages);
  fWindow->AddChild(tabs);
  Show();
  fWindow->Lock();
  const BRect third = tabs->TabFrame(2);
  const BPoint where =
      tabs->ConvertToParent(BPoint((third.left + third.right) / 2, (third.top + third.bottom) / 2));
  fWindow->Unlock();
  Click(where);
  EXPECT_EQ(tabs->Selection(), 2);
  EXPECT_EQ(pages[2]->Window(), fWindow);
  EXPECT_EQ(pages[0]->Window(), nullptr);
  EXPECT_EQ(pages[0]->detached, 1);

  fWindow->Lock();
  tabs->MakeFocus(true);
  fWindow->Unlock();
  PressKey(B_LEFT_ARROW);
  EXPECT_EQ(tabs->Selection(), 1);
  PressKey(B_LEFT_ARROW);
  PressKey(B_LEFT_ARROW);
  EXPECT_EQ(tabs->Selection(), 0) << "the arrows stop at the ends";
  PressKey(B_RIGHT_ARROW);
  EXPECT_EQ(tabs->Selection(), 1);
}

TEST_F(TabViewTest, DestroyingTheTabViewDeletesEveryPageOnce)
{
  MakeWindow();
  std::vector<CountingPage*> pages;
  BTabView* tabs = Build<BTabView>(&pages);
  fWindow->AddChild(tabs);
  fWindow->Lock();
  tabs->Select(1);
  tabs->RemoveSelf();
  fWindow->Unlock();
  // Under the sanitizers a page deleted twice (as a child and by its tab) fails here.
  delete tabs;
  SUCCEED();
}

} // namespace
