// A menu bar built like the week window's (File, Edit, a Font menu with radio
// submenus, Option): what a shortcut, a click on an item and a choice in the open menu
// deliver, to whom, with which "source" and "index".
#include <functional>
#include <gtest/gtest.h>

#include <memory>

#include <Font.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <PopupMenuHost.h>
#include <TestMenus.h>

#include "KitFixture.h"

namespace {

using kit_fixture::KitTest;
using kit_fixture::RecordingHandler;
using kit_fixture::RecordingView;

// Stands in for the display's popup: it remembers what was opened and lets the test
// choose an item as the user would.
class FakePopupHost : public PopupMenuHost {
public:
  // Holds one open menu at a time and returns at once, leaving the menu open until Choose or
  // Close. The parameters hide the members of the same name, hence this->.
  status_t Open(BMenu* menu, BPoint where, BWindow* window, PopupMenuClient* client) override
  {
    // The earlier client is told that its popup closed before its pointer is overwritten;
    // otherwise it would go on believing its menu was open.
    if (this->client != nullptr)
      this->client->PopupClosed();
    opened = menu;
    this->where = where;
    this->window = window;
    this->client = client;
    opens++;
    return B_OK;
  }
  void Close(PopupMenuClient* client) override
  {
    // A client that is no longer the current one is ignored, so a late Close cannot drop the menu
    // opened after it.
    if (this->client == client)
      this->client = nullptr;
  }
  // Plays the user's choice: reports the item, then the closing, then delivers what was sent. Any
  // item is passed on, even one from a submenu or one no longer in the menu, so the tests can see
  // how the client deals with it.
  void Choose(BMenuItem* item)
  {
    PopupMenuClient* chosenBy = client;
    // Cleared before the calls below, so that a Close or a new Open made from within them does not
    // find the old client still registered.
    client = nullptr;
    // On failure this leaves Choose only, not the test that called it; the fatal assertion is also
    // why Choose returns void.
    ASSERT_NE(chosenBy, nullptr);
    chosenBy->PopupItemChosen(item);
    chosenBy->PopupClosed();
    kit_fixture::Pump();
  }
  BMenu* opened = nullptr;
  BPoint where;
  BWindow* window = nullptr;
  PopupMenuClient* client = nullptr;
  // Lets a test see that no menu was opened: `opened` alone would still hold the previous one.
  int opens = 0;
};

class MenuBarTest : public KitTest {
protected:
  void SetUp() override
  {
    // The host is shared by the whole program, so the one in place is kept here and put back in
    // TearDown, before fHost goes away with the fixture.
    fPrevious = popup_menu_host();
    if (UsesFakeHost())
      set_popup_menu_host(&fHost);
  }
  // Asked in SetUp and not in a constructor, where an override in a derived fixture would not yet
  // be in effect.
  virtual bool UsesFakeHost() const { return true; }
  // The order matters: the handler leaves the window, the base class quits the window, and only
  // then is the handler deleted. The host is put back last, so that a menu still open while the
  // window closes finds the host it was opened with.
  void TearDown() override
  {
    // Without a window, as after a test that closed it and cleared fWindow, there is nothing to
    // detach from and the handler is only deleted.
    if (fAppTarget != nullptr && fWindow != nullptr && fWindow->Lock()) {
      fWindow->RemoveHandler(fAppTarget);
      fWindow->Unlock();
    }
    KitTest::TearDown();
    delete fAppTarget;
    set_popup_menu_host(fPrevious);
  }

  // The week window's bar; "application" items go to `appTarget` here.
  void Build()
  {
    MakeWindow(BRect(0, 0, 639, 479));
    fAppTarget = new RecordingHandler();
    // Starts at y 40, below the bar, whose natural height is checked to be less than that.
    fFocusView = new RecordingView(BRect(10, 40, 200, 200), "textsun");
    fWindow->Lock();
    fWindow->AddHandler(fAppTarget);
    fWindow->Unlock();

    // The 1 by 1 frame is only a start: once attached, the bar is as wide as the window and has
    // its natural height.
    fBar = new BMenuBar(BRect(0, 0, 1, 1), "menubar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
                        B_ITEMS_IN_ROW, true);
    auto toApp = [&](BMenuItem* item) {
      item->SetTarget(fAppTarget);
      return item;
    };
    auto toFocus = [&](BMenuItem* item) {
      // No handler but a looper means whichever view has the focus when the item is chosen. This
      // differs from an item with no target at all, which goes to the window itself.
      item->SetTarget(nullptr, fWindow);
      return item;
    };
    file = new BMenu("File");
    file->AddItem(toApp(new BMenuItem("About Plenna...", new BMessage(B_ABOUT_REQUESTED))));
    file->AddItem(toApp(new BMenuItem("Help", new BMessage('help'))));
    // Separators count as items. Here About is 0, Help 1, the separator 2, Revert 3 and Quit 4,
    // the indexes the tests expect.
    file->AddSeparatorItem();
    file->AddItem(toFocus(new BMenuItem("Revert to Saved", new BMessage('revt'))));
    file->AddItem(toApp(new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED), 'Q')));

    edit = new BMenu("Edit");
    BMenuItem* makeEditable = toFocus(new BMenuItem("Make Editable", new BMessage('edit'), 'M'));
    makeEditable->SetMarked(true);
    edit->AddItem(makeEditable);
    // With both separators counted, Undo is 2, Cut 4, Copy 5 and Paste 6.
    edit->AddSeparatorItem();
    edit->AddItem(toFocus(new BMenuItem("Undo", new BMessage('undo'), 'Z')));
    edit->AddSeparatorItem();
    edit->AddItem(toFocus(new BMenuItem("Cut", new BMessage(B_CUT), 'X')));
    edit->AddItem(toFocus(new BMenuItem("Copy", new BMessage(B_COPY), 'C')));
    edit->AddItem(toFocus(new BMenuItem("Paste", new BMessage(B_PASTE), 'V')));

    font = new BMenu("Font");
    size = new BMenu("Size");
    // No target is set, so these go to the window. Nine labels from index 0: "12" is 2, "14" is 3
    // and "24" is 5.
    for (const char* label : {"9", "10", "12", "14", "18", "24", "36", "48", "72"}) {
      BMenuItem* item = new BMenuItem(label, new BMessage('size'));
      // Made a std::string because == on two char pointers would compare addresses, not text.
      item->SetMarked(std::string(label) == "12");
      size->AddItem(item);
    }
    font->AddItem(size);
    size->SetRadioMode(true);
    auto* color = new BMenu("Color");
    for (const char* label : {"Black", "Red"})
      color->AddItem(new BMenuItem(label, new BMessage('colr')));
    color->ItemAt(0)->SetMarked(true);
    font->AddItem(color);
    color->SetRadioMode(true);
    font->AddItem(new BMenu("Tab Width"));
    font->AddSeparatorItem();
    // The families depend on the machine, so at most two are added, and none if it has none. The
    // tests therefore use only the entries before them.
    for (int32 i = 0; i < std::min<int32>(2, count_font_families()); i++) {
      font_family family;
      get_font_family(i, &family);
      auto* styles = new BMenu(family);
      for (int32 j = 0; j < count_font_styles(family); j++) {
        font_style style;
        get_font_style(family, j, &style);
        styles->AddItem(toFocus(new BMenuItem(style, new BMessage('styl'))));
      }
      font->AddItem(styles);
      styles->SetRadioMode(true);
    }

    fOption = new BMenu("Option");
    fOption->AddItem(toApp(new BMenuItem("Preference...", new BMessage('pref'))));
    fOption->AddSeparatorItem();
    fOption->AddItem(toFocus(new BMenuItem("Word Wrap", new BMessage('wwrp'), 'D')));

    // The order gives the title indexes used with ClickTitle and OpenIndex: File 0, Edit 1, Font
    // 2, Option 3.
    fBar->AddItem(file);
    fBar->AddItem(edit);
    fBar->AddItem(font);
    fBar->AddItem(fOption);
    fWindow->AddChild(fBar);
    fWindow->AddChild(fFocusView);
    Show();
    fWindow->Lock();
    // The view takes the focus only once it is in the window; items made with toFocus reach it
    // from here on.
    fFocusView->MakeFocus(true);
    fWindow->Unlock();
  }

  void ClickTitle(int32 index)
  {
    // The frame is in the bar's coordinates and is used as a window point. That works because the
    // bar sits at the window's top left corner, (0, 0).
    const BRect frame = fBar->ItemAt(index)->Frame();
    Click(BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2));
  }

  FakePopupHost fHost;
  BMenuBar* fBar = nullptr;
  BMenu* file = nullptr;
  BMenu* edit = nullptr;
  BMenu* font = nullptr;
  BMenu* size = nullptr;
  BMenu* fOption = nullptr;
  RecordingHandler* fAppTarget = nullptr;
  RecordingView* fFocusView = nullptr;

private:
  PopupMenuHost* fPrevious = nullptr;
};

TEST_F(MenuBarTest, BarStretchesAcrossTheTopAtItsNaturalHeight)
{
  Build();
  EXPECT_EQ(fWindow->FindView("menubar"), fBar);
  EXPECT_EQ(fWindow->KeyMenuBar(), fBar);
  EXPECT_FLOAT_EQ(fBar->Frame().left, 0);
  EXPECT_FLOAT_EQ(fBar->Frame().top, 0);
  EXPECT_FLOAT_EQ(fBar->Frame().Width(), fWindow->Bounds().Width());
  EXPECT_FLOAT_EQ(fBar->Frame().Height(), fBar->NaturalHeight());
  EXPECT_GT(fBar->NaturalHeight(), 10);
  EXPECT_LT(fBar->NaturalHeight(), 40);
  // Titles lie side by side, left to right, in the order they were added.
  for (int32 i = 1; i < fBar->CountItems(); i++)
    EXPECT_GT(fBar->ItemAt(i)->Frame().left, fBar->ItemAt(i - 1)->Frame().right);

  fWindow->Lock();
  fWindow->ResizeBy(100, 50);
  fWindow->Unlock();
  kit_fixture::Pump();
  EXPECT_FLOAT_EQ(fBar->Frame().Width(), fWindow->Bounds().Width()) << "follows left and right";
  EXPECT_FLOAT_EQ(fBar->Frame().Height(), fBar->NaturalHeight());
}

TEST_F(MenuBarTest, ShortcutDeliversOneMessageWithSourceAndIndexToItsTarget)
{
  Build();
  struct Case {
    char key;
    uint32 what;
    const char* label;
    int32 index;
    bool toFocus;
  };
  // The keys come in both cases with Command alone, so the case of the letter does not matter. The
  // index is the place in the item's own menu, separators included.
  const Case cases[] = {
      {'z', 'undo', "Undo", 2, true},
      {'X', B_CUT, "Cut", 4, true},
      {'q', B_QUIT_REQUESTED, "Quit", 4, false},
      {'d', 'wwrp', "Word Wrap", 2, true},
  };
  for (const Case& c : cases) {
    // Both recorders are emptied in each round, since one of them must end with exactly one
    // message and the other with none.
    fFocusView->received.clear();
    fAppTarget->received.clear();
    PressKey(c.key, B_COMMAND_KEY);
    auto& got = c.toFocus ? fFocusView->received : fAppTarget->received;
    auto& none = c.toFocus ? fAppTarget->received : fFocusView->received;
    ASSERT_EQ(got.size(), 1u) << c.label;
    EXPECT_TRUE(none.empty()) << c.label;
    EXPECT_TRUE(fWindow->received.empty()) << c.label;
    EXPECT_EQ(got[0].what, c.what) << c.label;
    EXPECT_EQ(got[0].source, fBar->FindItem(c.label)) << c.label;
    EXPECT_EQ(got[0].index, c.index) << c.label;
    EXPECT_TRUE(got[0].hasWhen) << c.label;
  }
  // The letter alone, or with Shift too, is no shortcut.
  PressKey('z');
  PressKey('Z', B_COMMAND_KEY | B_SHIFT_KEY);
  // The one message is from the last round, Word Wrap; neither of the two keys above added to it.
  EXPECT_EQ(fFocusView->received.size(), 1u);
}

TEST_F(MenuBarTest, ItemWithoutTargetGoesToTheWindow)
{
  Build();
  auto* plain = new BMenuItem("Close", new BMessage('shrk'), 'W');
  fWindow->Lock();
  file->AddItem(plain);
  fWindow->Unlock();
  PressKey('w', B_COMMAND_KEY);
  ASSERT_EQ(fWindow->received.size(), 1u);
  EXPECT_EQ(fWindow->received[0].what, static_cast<uint32>('shrk'));
  // File held items 0 to 4, so the added one is 5.
  EXPECT_EQ(fWindow->received[0].index, 5);
  EXPECT_TRUE(fFocusView->received.empty()) << "no target: the window, not its focus";
}

TEST_F(MenuBarTest, ItemTargetingAnotherLooperReachesThatLooperItself)
{
  // As the diary's items that target the application: a looper given as the handler.
  Build();
  auto* other = new kit_fixture::RecordingWindow(BRect(300, 300, 500, 400));
  other->Show();
  kit_fixture::Pump();
  fWindow->Lock();
  BMenuItem* help = file->FindItem("Help");
  help->SetTarget(other);
  fWindow->Unlock();
  // A window is a looper and a handler in one, so both answers must be the same object.
  BLooper* looper = nullptr;
  EXPECT_EQ(help->Target(&looper), other);
  EXPECT_EQ(looper, other);
  // Opens the menu first, because Choose needs the client that Open registered.
  ClickTitle(0);
  fHost.Choose(help);
  ASSERT_EQ(other->received.size(), 1u);
  EXPECT_EQ(other->received[0].what, static_cast<uint32>('help'));
  EXPECT_EQ(other->received[0].source, help);
  EXPECT_EQ(other->received[0].index, 1);
  EXPECT_TRUE(fAppTarget->received.empty());
  EXPECT_TRUE(fWindow->received.empty());
  // The fixture closes only fWindow, so this second window is closed here. Quit is called with the
  // lock held.
  other->Lock();
  other->Quit();
  kit_fixture::Pump();
}

TEST_F(MenuBarTest, ClickOnATitleOpensItsMenuBelowAndAChoiceSendsIt)
{
  Build();
  ClickTitle(1);
  ASSERT_EQ(fHost.opened, edit);
  EXPECT_EQ(fHost.window, fWindow);
  EXPECT_EQ(fBar->OpenIndex(), 1);
  const BPoint below = fBar->ConvertToScreen(fBar->ItemAt(1)->Frame().LeftBottom());
  EXPECT_FLOAT_EQ(fHost.where.x, below.x);
  // One below the title's bottom edge, so the menu does not cover the title.
  EXPECT_FLOAT_EQ(fHost.where.y, below.y + 1);

  fHost.Choose(edit->FindItem("Copy"));
  EXPECT_EQ(fBar->OpenIndex(), -1) << "the title is no longer shown open";
  ASSERT_EQ(fFocusView->received.size(), 1u);
  EXPECT_EQ(fFocusView->received[0].what, static_cast<uint32>(B_COPY));
  EXPECT_EQ(fFocusView->received[0].index, 5);
  EXPECT_EQ(fFocusView->received[0].source, edit->FindItem("Copy"));
}

TEST_F(MenuBarTest, ChoosingInARadioSubmenuMovesTheMark)
{
  Build();
  ClickTitle(2);
  ASSERT_EQ(fHost.opened, font);
  // The host was given Font, yet the item comes from its Size submenu: the client must deliver to
  // the item's own menu and move the mark there.
  fHost.Choose(size->FindItem("24"));
  EXPECT_TRUE(size->FindItem("24")->IsMarked());
  EXPECT_FALSE(size->FindItem("12")->IsMarked());
  EXPECT_EQ(size->FindMarked(), size->FindItem("24"));
  ASSERT_EQ(fWindow->received.size(), 1u) << "size items have no target: the window";
  EXPECT_EQ(fWindow->received[0].what, static_cast<uint32>('size'));
  EXPECT_EQ(fWindow->received[0].index, 5);

  // Choosing the marked item keeps it marked; a shortcut-less radio item by Invoke too.
  ClickTitle(2);
  fHost.Choose(size->FindItem("24"));
  EXPECT_TRUE(size->FindItem("24")->IsMarked());
  EXPECT_EQ(fWindow->received.size(), 2u);
  // Marks of the other submenus stay as they were.
  EXPECT_TRUE(font->FindItem("Black")->IsMarked());
}

TEST_F(MenuBarTest, DisabledItemsSendNothingByShortcutOrChoice)
{
  Build();
  fWindow->Lock();
  edit->FindItem("Undo")->SetEnabled(false);
  edit->FindItem("Cut")->SetEnabled(false);
  edit->FindItem("Paste")->SetEnabled(false);
  fWindow->Unlock();
  PressKey('z', B_COMMAND_KEY);
  PressKey('x', B_COMMAND_KEY);
  ClickTitle(1);
  fHost.Choose(edit->FindItem("Paste"));
  EXPECT_TRUE(fFocusView->received.empty());
  EXPECT_TRUE(fWindow->received.empty());
  // Copy was never disabled.
  PressKey('c', B_COMMAND_KEY);
  EXPECT_EQ(fFocusView->received.size(), 1u);

  // A disabled menu does not open.
  fWindow->Lock();
  fOption->SetEnabled(false);
  fWindow->Unlock();
  // Counted because fHost.opened still points to Edit from the click above and could not show that
  // nothing happened.
  const int opens = fHost.opens;
  ClickTitle(3);
  EXPECT_EQ(fHost.opens, opens);
  // Word Wrap itself is enabled; being in a disabled menu is enough to stop its shortcut.
  PressKey('d', B_COMMAND_KEY);
  EXPECT_EQ(fFocusView->received.size(), 1u);
}

TEST_F(MenuBarTest, ItemRemovedWhileTheMenuIsOpenSendsNothing)
{
  Build();
  ClickTitle(0);
  fWindow->Lock();
  // RemoveItem hands the item to the caller, so the unique_ptr frees it. It stays alive through
  // Choose, which then reports an item its menu no longer has.
  std::unique_ptr<BMenuItem> help(file->RemoveItem(1));
  fWindow->Unlock();
  fHost.Choose(help.get());
  EXPECT_TRUE(fAppTarget->received.empty());
}

TEST_F(MenuBarTest, ShortcutBelongsToTheWindowWhoseMenuHoldsIt)
{
  Build();
  // A second window with a bar of its own: Command-Z there reaches only its items.
  auto* other = new kit_fixture::RecordingWindow(BRect(300, 300, 500, 400));
  auto* otherBar = new BMenuBar(BRect(0, 0, 1, 1), "menubar");
  auto* otherEdit = new BMenu("Edit");
  otherEdit->AddItem(new BMenuItem("Undo", new BMessage('oudo'), 'Z'));
  otherBar->AddItem(otherEdit);
  other->AddChild(otherBar);
  other->Show();
  kit_fixture::Pump();
  // Sent through TestInput because the fixture's PressKey goes to fWindow only.
  TestInput::PressKey(other, 'z', B_COMMAND_KEY);
  EXPECT_TRUE(fFocusView->received.empty());
  ASSERT_EQ(other->received.size(), 1u);
  EXPECT_EQ(other->received[0].what, static_cast<uint32>('oudo'));
  other->Lock();
  other->Quit();
  kit_fixture::Pump();
}

// The same bar with the display's own popup menus, clicked and keyed as a person does.
class PopupMenuTest : public MenuBarTest {
protected:
  // SetUp then leaves the program's own host in place, so fHost is never called in these tests.
  bool UsesFakeHost() const override { return false; }
  void TearDown() override
  {
    // A test that failed half way leaves no popup open for the next.
    while (TestMenus::OpenCount() > 0)
      TestMenus::PressKey(B_ESCAPE);
    MenuBarTest::TearDown();
  }
};

TEST_F(PopupMenuTest, ClickOnAnItemOfTheOpenMenuSendsIt)
{
  Build();
  ClickTitle(1);
  ASSERT_EQ(TestMenus::OpenCount(), 1);
  EXPECT_EQ(TestMenus::ItemCount(), edit->CountItems());
  EXPECT_EQ(fBar->OpenIndex(), 1);
  // Index 4 is Cut, as the separators are counted here too.
  ASSERT_EQ(TestMenus::ClickItem(4), B_OK);
  EXPECT_EQ(TestMenus::OpenCount(), 0);
  EXPECT_EQ(fBar->OpenIndex(), -1);
  ASSERT_EQ(fFocusView->received.size(), 1u);
  EXPECT_EQ(fFocusView->received[0].what, static_cast<uint32>(B_CUT));
  EXPECT_EQ(fFocusView->received[0].index, 4);
  EXPECT_EQ(fFocusView->received[0].source, edit->FindItem("Cut"));
}

TEST_F(PopupMenuTest, KeyboardChoiceInASubmenuSendsItAndMovesTheRadioMark)
{
  Build();
  ClickTitle(2);
  ASSERT_EQ(TestMenus::OpenCount(), 1);
  // A menu opened from its title has nothing selected, so the first Down lands on item 0.
  TestMenus::PressKey(B_DOWN_ARROW); // "Size"
  TestMenus::PressKey(B_RIGHT_ARROW);
  ASSERT_EQ(TestMenus::OpenCount(), 2);
  EXPECT_EQ(TestMenus::ItemCount(), 9);
  // The submenu opens on its first item; two down is "12", three "14".
  TestMenus::PressKey(B_DOWN_ARROW);
  TestMenus::PressKey(B_DOWN_ARROW);
  TestMenus::PressKey(B_DOWN_ARROW);
  TestMenus::PressKey(B_ENTER);
  // Enter closes the whole chain, the submenu and the Font menu it came from.
  EXPECT_EQ(TestMenus::OpenCount(), 0);
  ASSERT_EQ(fWindow->received.size(), 1u);
  EXPECT_EQ(fWindow->received[0].what, static_cast<uint32>('size'));
  EXPECT_EQ(fWindow->received[0].index, 3);
  EXPECT_EQ(fWindow->received[0].source, size->FindItem("14"));
  EXPECT_TRUE(size->FindItem("14")->IsMarked());
  EXPECT_FALSE(size->FindItem("12")->IsMarked());
}

TEST_F(PopupMenuTest, CommandEscapeAndF10OpenTheFirstMenuForTheKeyboard)
{
  Build();
  const struct {
    const char* name;
    // The two lambdas have different types; std::function lets them share one array.
    std::function<void()> press;
  } openers[] = {
      {"Command-Escape", [this] { PressKey(B_ESCAPE, B_COMMAND_KEY); }},
      {"F10", [this] { TestInput::PressFunctionKey(fWindow, B_F10_KEY); }},
  };
  for (const auto& opener : openers) {
    SCOPED_TRACE(opener.name);
    // Both rounds use the same window, so the messages and counters of the first must go before
    // the second.
    fAppTarget->received.clear();
    fWindow->menusBegun = fWindow->menusEnded = 0;
    opener.press();
    ASSERT_EQ(TestMenus::OpenCount(), 1);
    EXPECT_EQ(fBar->OpenIndex(), 0);
    EXPECT_EQ(fWindow->menusBegun, 1) << "the window was told before the menu opened";
    TestMenus::PressKey(B_DOWN_ARROW);
    // The first Down selects About, the second Help at index 1, which shows that the menu opened
    // with nothing selected.
    TestMenus::PressKey(B_DOWN_ARROW);
    TestMenus::PressKey(B_ENTER);
    ASSERT_EQ(fAppTarget->received.size(), 1u);
    EXPECT_EQ(fAppTarget->received[0].what, static_cast<uint32>('help'));
    EXPECT_EQ(fAppTarget->received[0].index, 1);
    EXPECT_EQ(fWindow->menusEnded, 1);
  }
  // With a modifier F10 is the focus view's, as any other function key.
  TestInput::PressFunctionKey(fWindow, B_F10_KEY, B_SHIFT_KEY);
  EXPECT_EQ(TestMenus::OpenCount(), 0);
}

TEST_F(PopupMenuTest, AltWithATitlesUnderlinedLetterOpensItsMenuAndALetterChoosesAnItem)
{
  Build();
  // Each title has a letter of its own: F is taken by File, so Font answers to O, and O being
  // taken, Option answers to P. An `opens` of -1 means that no menu may open.
  const struct {
    char letter;
    uint32 modifiers;
    int32 opens;
  } cases[] = {
      {'f', 0, 0}, {'E', B_SHIFT_KEY, 1}, {'o', 0, 2}, {'p', 0, 3}, {'z', 0, -1}, {'1', 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letter);
    PressKey(c.letter, B_OPTION_KEY | c.modifiers);
    EXPECT_EQ(fBar->OpenIndex(), c.opens);
    EXPECT_EQ(TestMenus::OpenCount(), c.opens >= 0 ? 1 : 0);
    // Closes the menu, so that the next letter goes to the window and not to an open popup.
    if (c.opens >= 0)
      TestMenus::PressKey(B_ESCAPE);
  }
  EXPECT_TRUE(fFocusView->received.empty()) << "no Alt chord reached the focused view";

  // In the open File menu, Q is the Quit item's letter.
  PressKey('f', B_OPTION_KEY);
  TestMenus::PressKey('q');
  ASSERT_EQ(fAppTarget->received.size(), 1u);
  EXPECT_EQ(fAppTarget->received[0].what, static_cast<uint32>(B_QUIT_REQUESTED));
  EXPECT_EQ(TestMenus::OpenCount(), 0);
}

TEST_F(PopupMenuTest, LeftAndRightMoveBetweenTheMenusOfTheBar)
{
  Build();
  ClickTitle(0);
  ASSERT_EQ(fBar->OpenIndex(), 0);
  TestMenus::PressKey(B_RIGHT_ARROW);
  EXPECT_EQ(fBar->OpenIndex(), 1);
  EXPECT_EQ(TestMenus::OpenCount(), 1) << "one menu open at a time";
  EXPECT_EQ(TestMenus::ItemCount(), edit->CountItems());
  // From Edit the first Left goes to File, the second past the start to Option.
  TestMenus::PressKey(B_LEFT_ARROW);
  TestMenus::PressKey(B_LEFT_ARROW);
  EXPECT_EQ(fBar->OpenIndex(), 3) << "round from the first to the last";
  // Right on an item with a submenu opens the submenu instead.
  TestMenus::PressKey(B_LEFT_ARROW);
  ASSERT_EQ(fBar->OpenIndex(), 2);
  // Selects Size, the first item, so that Right has a submenu to enter instead of moving on to
  // Option.
  TestMenus::PressKey(B_DOWN_ARROW);
  TestMenus::PressKey(B_RIGHT_ARROW);
  EXPECT_EQ(TestMenus::OpenCount(), 2);
  EXPECT_EQ(fBar->OpenIndex(), 2);
  // Each Escape closes one level: first the submenu, then the menu.
  TestMenus::PressKey(B_ESCAPE);
  TestMenus::PressKey(B_ESCAPE);
  EXPECT_EQ(TestMenus::OpenCount(), 0);
  EXPECT_EQ(fBar->OpenIndex(), -1);
  // Moving along the bar opened several menus, but the window hears of it as one stretch: one
  // beginning, one end.
  EXPECT_EQ(fWindow->menusBegun, 1);
  EXPECT_EQ(fWindow->menusEnded, 1);
  EXPECT_TRUE(fFocusView->received.empty());
  EXPECT_TRUE(fAppTarget->received.empty());
}

TEST_F(PopupMenuTest, PointerOverAnotherTitleOpensItsMenuAndAPressOnItCloses)
{
  Build();
  ClickTitle(0);
  ASSERT_EQ(fBar->OpenIndex(), 0);
  // Gives the middle of a title in screen coordinates, as the popup's pointer events are not tied
  // to the window. The lock is held while the bar's layout is read.
  auto titleOnScreen = [&](int32 index) {
    fWindow->Lock();
    const BRect frame = fBar->ItemAt(index)->Frame();
    const BPoint where = fBar->ConvertToScreen(
        BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2));
    fWindow->Unlock();
    return where;
  };
  TestMenus::MovePointer(titleOnScreen(2));
  EXPECT_EQ(fBar->OpenIndex(), 2);
  EXPECT_EQ(TestMenus::OpenCount(), 1);
  EXPECT_EQ(TestMenus::ItemCount(), font->CountItems());
  // Moving over the open title, or away from the bar, changes nothing.
  TestMenus::MovePointer(titleOnScreen(2));
  // The window ends at y 479, so this point is outside it altogether.
  TestMenus::MovePointer(BPoint(600, 700));
  EXPECT_EQ(fBar->OpenIndex(), 2);
  EXPECT_EQ(TestMenus::OpenCount(), 1);
  // A press on the open title closes its menu; opening it again at once would leave the count at
  // 1.
  TestMenus::PressAt(titleOnScreen(2));
  EXPECT_EQ(TestMenus::OpenCount(), 0);
  EXPECT_EQ(fBar->OpenIndex(), -1);
  EXPECT_EQ(fWindow->menusBegun, 1);
  EXPECT_EQ(fWindow->menusEnded, 1);
}

TEST_F(PopupMenuTest, DisabledItemOfTheOpenMenuSendsNothingAndEscapeCloses)
{
  Build();
  fWindow->Lock();
  edit->FindItem("Cut")->SetEnabled(false);
  fWindow->Unlock();
  ClickTitle(1);
  ASSERT_EQ(TestMenus::OpenCount(), 1);
  // The return value is left unchecked; what counts is that no message arrives and that Escape
  // then leaves nothing open.
  TestMenus::ClickItem(4);
  TestMenus::PressKey(B_ESCAPE);
  EXPECT_EQ(TestMenus::OpenCount(), 0);
  EXPECT_TRUE(fFocusView->received.empty());
  EXPECT_EQ(fBar->OpenIndex(), -1);
}

TEST_F(PopupMenuTest, WindowClosedWithItsMenuOpenLeavesNoPopup)
{
  Build();
  ClickTitle(0);
  ASSERT_EQ(TestMenus::OpenCount(), 1);
  fWindow->Lock();
  fWindow->Quit();
  // Quit ends the window, so the pointer is cleared to keep TearDown from using it.
  fWindow = nullptr;
  // No pump comes before this check: the popup must be gone by the time Quit returns.
  EXPECT_EQ(TestMenus::OpenCount(), 0);
}

} // namespace
