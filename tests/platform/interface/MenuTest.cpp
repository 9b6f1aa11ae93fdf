// The menu model on its own, without a window: items, positions, submenus, marks,
// radio mode, enabled state, labels and shortcuts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <AppDefs.h>
#include <InterfaceDefs.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>
#include <Mnemonics.h>
#include <SeparatorItem.h>

namespace {

// Returns a bare pointer because the caller hands the menu on to a parent through AddItem. The
// labels' order matters to the tests: "9" is at 0, "12" at 2, "18" at 4 and "24" at 5.
BMenu* MakeSizeMenu()
{
  auto* menu = new BMenu("Size");
  for (const char* label : {"9", "10", "12", "14", "18", "24", "36", "48", "72"})
    menu->AddItem(new BMenuItem(label, new BMessage('size')));
  return menu;
}

// A Font menu as the week window builds it: Size, Color, Tab Width, a separator, then
// one submenu per family.
std::unique_ptr<BMenu> MakeFontMenu()
{
  auto font = std::make_unique<BMenu>("Font");
  BMenu* size = MakeSizeMenu();
  font->AddItem(size);
  size->SetRadioMode(true);
  auto* color = new BMenu("Color");
  for (const char* label : {"Black", "Red", "Green"})
    color->AddItem(new BMenuItem(label, new BMessage('colr')));
  font->AddItem(color);
  color->SetRadioMode(true);
  auto* tab = new BMenu("Tab Width");
  tab->AddItem(new BMenuItem("7", new BMessage('tbwd')));
  font->AddItem(tab);
  font->AddSeparatorItem();
  for (const char* family : {"Sans", "Serif"}) {
    auto* styles = new BMenu(family);
    styles->AddItem(new BMenuItem("Regular", new BMessage('styl')));
    styles->AddItem(new BMenuItem("Bold", new BMessage('styl')));
    font->AddItem(styles);
    styles->SetRadioMode(true);
  }
  return font;
}

// The three fixed submenus take positions 0 to 2 and the separator takes 3, so the families are at
// 4 and 5. Six items make 0 to 5 the valid positions; -1 and 6 give null rather than an error.
TEST(MenuModel, PositionsCountSeparatorsAndFamiliesStartAtFour)
{
  auto font = MakeFontMenu();
  ASSERT_EQ(font->CountItems(), 6);
  EXPECT_STREQ(font->ItemAt(0)->Label(), "Size");
  EXPECT_TRUE(font->ItemAt(3)->IsSeparator());
  EXPECT_STREQ(font->ItemAt(4)->Label(), "Sans");
  EXPECT_EQ(font->ItemAt(6), nullptr);
  EXPECT_EQ(font->ItemAt(-1), nullptr);

  BMenu* size = font->SubmenuAt(0);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->CountItems(), 9);
  EXPECT_EQ(size->IndexOf(size->FindItem("24")), 5);
  // Given a submenu, IndexOf answers with the position of the item that carries it, so Size is at
  // 0 although the item was made by AddItem and never named here.
  EXPECT_EQ(font->IndexOf(size), 0);
  EXPECT_EQ(font->IndexOf(size->ItemAt(0)), -1) << "IndexOf looks in its own menu only";
}

// Checks the links in both directions: an item leads up to its menu, that menu to its superitem
// and supermenu, and the superitem back down to the submenu. The top menu has neither a superitem
// nor a supermenu, so code that climbs must expect null there.
TEST(MenuModel, SubmenuKnowsItsItemAndSupermenu)
{
  auto font = MakeFontMenu();
  BMenu* serif = font->SubmenuAt(5);
  ASSERT_NE(serif, nullptr);
  BMenuItem* bold = serif->ItemAt(1);
  // The family of a style item: its menu's superitem's label.
  EXPECT_EQ(bold->Menu(), serif);
  EXPECT_EQ(serif->Superitem(), font->ItemAt(5));
  EXPECT_STREQ(bold->Menu()->Superitem()->Label(), "Serif");
  EXPECT_EQ(serif->Supermenu(), font.get());
  EXPECT_EQ(font->Superitem(), nullptr);
  EXPECT_EQ(font->Supermenu(), nullptr);
  EXPECT_EQ(font->ItemAt(5)->Submenu(), serif);
}

TEST(MenuModel, FindItemByLabelSearchesSubmenusDepthFirst)
{
  auto font = MakeFontMenu();
  struct Case {
    const char* label;
    const char* menu; // the menu expected to hold the found item
  };
  const Case cases[] = {
      {"Size", "Font"},      {"Green", "Color"},
      {"72", "Size"},        {"Bold", "Sans"}, // the first family that has it
      {"Tab Width", "Font"},
  };
  for (const Case& c : cases) {
    BMenuItem* item = font->FindItem(c.label);
    ASSERT_NE(item, nullptr) << c.label;
    EXPECT_STREQ(item->Label(), c.label);
    // The label alone would not tell the two "Bold" items apart, so the name of the menu holding
    // the found item shows which one the search reached: Sans at position 4 comes before Serif at
    // 5.
    EXPECT_STREQ(item->Menu()->Name(), c.menu) << c.label;
  }
  EXPECT_EQ(font->FindItem("Bol"), nullptr) << "whole labels only";
  EXPECT_EQ(font->FindItem("bold"), nullptr) << "case counts";
  EXPECT_EQ(font->FindItem(static_cast<const char*>(nullptr)), nullptr);
  // Only the "7" item carries 'tbwd', so searching by message code and searching by label must
  // arrive at the same item.
  EXPECT_EQ(font->FindItem('tbwd'), font->FindItem("7"));
}

TEST(MenuModel, RadioModeKeepsOneMarkOtherMenusKeepMany)
{
  auto font = MakeFontMenu();
  BMenu* size = font->SubmenuAt(0);
  size->ItemAt(2)->SetMarked(true);
  // Marking position 4 clears the mark that position 2 was just given; the caller does not unmark
  // the old choice itself.
  size->ItemAt(4)->SetMarked(true);
  EXPECT_FALSE(size->ItemAt(2)->IsMarked());
  EXPECT_TRUE(size->ItemAt(4)->IsMarked());
  EXPECT_EQ(size->FindMarked(), size->ItemAt(4));

  // Radio mode of a submenu does not reach into its siblings or its supermenu.
  font->SubmenuAt(4)->ItemAt(0)->SetMarked(true);
  // Position 0 in Sans and position 1 in Serif are both marked, and the mark in Size must survive
  // them, since each radio menu clears marks among its own items only.
  font->SubmenuAt(5)->ItemAt(1)->SetMarked(true);
  EXPECT_TRUE(font->SubmenuAt(4)->ItemAt(0)->IsMarked());
  EXPECT_TRUE(size->ItemAt(4)->IsMarked());

  // The Font menu itself is not in radio mode: family items are marked one by one.
  font->ItemAt(4)->SetMarked(true);
  font->ItemAt(5)->SetMarked(true);
  EXPECT_TRUE(font->ItemAt(4)->IsMarked());
  EXPECT_TRUE(font->ItemAt(5)->IsMarked());

  // Unmarking in radio mode may leave none marked.
  size->ItemAt(4)->SetMarked(false);
  EXPECT_EQ(size->FindMarked(), nullptr);
}

// The radio rule also holds on AddItem, not just on SetMarked. Both items are marked while they
// belong to no menu, so the clash arises only when the second joins, and the newcomer wins.
TEST(MenuModel, MarkedItemAddedToRadioMenuTakesTheMark)
{
  BMenu menu("m");
  menu.SetRadioMode(true);
  auto* first = new BMenuItem("a", new BMessage('a'));
  first->SetMarked(true);
  menu.AddItem(first);
  auto* second = new BMenuItem("b", new BMessage('b'));
  second->SetMarked(true);
  menu.AddItem(second);
  EXPECT_FALSE(first->IsMarked());
  EXPECT_TRUE(second->IsMarked());
}

// An item's answer combines its own setting with those of the menus above it. Disabling something
// higher up does not overwrite the item's own setting: switching the parent back on is enough to
// make the item enabled again.
TEST(MenuModel, EnabledStateFollowsMenusAndSubmenus)
{
  auto font = MakeFontMenu();
  BMenu* size = font->SubmenuAt(0);
  BMenuItem* item = size->ItemAt(0);
  EXPECT_TRUE(item->IsEnabled());

  item->SetEnabled(false);
  EXPECT_FALSE(item->IsEnabled());
  item->SetEnabled(true);

  // A disabled submenu item disables the submenu and everything in it.
  font->ItemAt(0)->SetEnabled(false);
  EXPECT_FALSE(size->IsEnabled());
  EXPECT_FALSE(item->IsEnabled());
  font->ItemAt(0)->SetEnabled(true);
  EXPECT_TRUE(item->IsEnabled());

  // Here the switch is two levels above the item, on the Font menu itself, so the check has to
  // climb the whole chain and not stop at the item's own menu.
  font->SetEnabled(false);
  EXPECT_FALSE(item->IsEnabled()) << "a disabled menu disables its submenus' items";
  font->SetEnabled(true);
  EXPECT_TRUE(item->IsEnabled());
}

TEST(MenuModel, DisabledAndSeparatorItemsSendNothing)
{
  BMenu menu("m");
  auto* item = new BMenuItem("a", new BMessage('a'));
  menu.AddItem(item);
  menu.AddSeparatorItem();
  item->SetEnabled(false);
  EXPECT_EQ(item->Invoke(), B_NOT_ALLOWED);
  // For a separator, Invoke is refused and the two setters have no effect: it stays unmarked and
  // disabled even when told otherwise.
  BMenuItem* separator = menu.ItemAt(1);
  EXPECT_EQ(separator->Invoke(), B_NOT_ALLOWED);
  separator->SetMarked(true);
  separator->SetEnabled(true);
  EXPECT_FALSE(separator->IsMarked());
  EXPECT_FALSE(separator->IsEnabled());
}

// A refused AddItem returns false and takes no ownership, so the caller must still free the item.
// An accepted one belongs to the menu.
TEST(MenuModel, AddItemRefusesWhatCannotBelong)
{
  BMenu menu("m");
  BMenu other("o");
  auto* item = new BMenuItem("a", new BMessage('a'));
  ASSERT_TRUE(menu.AddItem(item));
  EXPECT_FALSE(other.AddItem(item)) << "an item belongs to one menu";
  EXPECT_FALSE(menu.AddItem(static_cast<BMenuItem*>(nullptr)));

  auto stray = std::make_unique<BMenuItem>("b", new BMessage('b'));
  // The menu holds one item at this point, so 5 is out of range. The refused calls get stray.get()
  // and leave the unique_ptr in charge; release() is used only for the call that must succeed, and
  // inserting at 0 moves "a" to position 1.
  EXPECT_FALSE(menu.AddItem(stray.get(), 5)) << "past the end";
  EXPECT_FALSE(menu.AddItem(stray.get(), -1));
  EXPECT_TRUE(menu.AddItem(stray.release(), 0));
  EXPECT_STREQ(menu.ItemAt(0)->Label(), "b");
  EXPECT_STREQ(menu.ItemAt(1)->Label(), "a");

  // A menu cannot end up inside itself.
  auto* sub = new BMenu("sub");
  ASSERT_TRUE(menu.AddItem(sub));
  // Accepting this would close a ring, with menu holding sub and sub holding menu, and any search
  // or climb through it would not end.
  EXPECT_FALSE(sub->AddItem(&menu));
  auto* loop = new BMenuItem(sub);
  EXPECT_EQ(loop->Submenu(), nullptr) << "an owned submenu cannot be taken by a second item";
  // The second item never took the submenu, so deleting it leaves sub with menu, which still owns
  // it.
  delete loop;
}

TEST(MenuModel, RemoveItemHandsItBackAndPositionsClose)
{
  BMenu menu("m");
  for (const char* label : {"a", "b", "c"})
    menu.AddItem(new BMenuItem(label, new BMessage('x')));
  // RemoveItem passes ownership back to the caller, hence the unique_ptr. With "b" gone from
  // position 1, "c" moves from 2 to 1; a position out of range gives null and removes nothing.
  std::unique_ptr<BMenuItem> removed(menu.RemoveItem(1));
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(removed->Menu(), nullptr);
  EXPECT_EQ(menu.CountItems(), 2);
  EXPECT_EQ(menu.IndexOf(menu.FindItem("c")), 1);
  EXPECT_EQ(menu.RemoveItem(7), nullptr);
}

// The letter matches in either case, and Command is required. Lock keys and the left-hand variant
// of Command are ignored, while an extra Shift or Option makes the match fail unless the item
// asked for it.
TEST(MenuModel, ShortcutsMatchTheLetterWithCommandAndNothingElse)
{
  BMenu bar("bar");
  auto* file = new BMenu("File");
  auto* quit = new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED), 'Q');
  file->AddItem(quit);
  auto* close = new BMenuItem("Close", new BMessage('shrk'), 'W');
  file->AddItem(close);
  // The modifier passed here is added to Command, not put in its place: Shortcut reports both
  // below, and 'o' with Command alone finds nothing.
  auto* shifted = new BMenuItem("Other", new BMessage('othr'), 'O', B_SHIFT_KEY);
  file->AddItem(shifted);
  bar.AddItem(file);
  auto* option = new BMenu("Option");
  auto* shrink = new BMenuItem("Shrink", new BMessage('shrk'), 'W');
  option->AddItem(shrink);
  // The order in which menus join the bar decides ties: File comes before Option, so Command-W
  // finds Close ahead of Shrink.
  bar.AddItem(option);

  struct Case {
    uint32 key;
    uint32 modifiers;
    BMenuItem* expected;
  };
  const Case cases[] = {
      {'q', B_COMMAND_KEY, quit},
      {'Q', B_COMMAND_KEY | B_CAPS_LOCK, quit},
      {'q', B_COMMAND_KEY | B_LEFT_COMMAND_KEY | B_NUM_LOCK, quit},
      {'q', 0, nullptr},
      {'q', B_COMMAND_KEY | B_SHIFT_KEY, nullptr},
      {'q', B_COMMAND_KEY | B_OPTION_KEY, nullptr},
      {'o', B_COMMAND_KEY, nullptr},
      {'O', B_COMMAND_KEY | B_SHIFT_KEY, shifted},
      {'w', B_COMMAND_KEY, close}, // the first of two items with one shortcut
  };
  for (const Case& c : cases)
    EXPECT_EQ(bar.FindShortcut(c.key, c.modifiers), c.expected)
        << "key " << c.key << " modifiers " << c.modifiers;

  uint32 modifiers = 0;
  EXPECT_EQ(shifted->Shortcut(&modifiers), 'O');
  EXPECT_EQ(modifiers, static_cast<uint32>(B_COMMAND_KEY | B_SHIFT_KEY));

  // A disabled item gives its shortcut to the next item that has it.
  close->SetEnabled(false);
  EXPECT_EQ(bar.FindShortcut('w', B_COMMAND_KEY), shrink);
  // Close is still disabled from the step above, so disabling the menu that holds Shrink leaves no
  // item able to take the shortcut.
  option->SetEnabled(false);
  EXPECT_EQ(bar.FindShortcut('w', B_COMMAND_KEY), nullptr);
}

TEST(MenuModel, HoldsItemReachesEveryDepth)
{
  auto font = MakeFontMenu();
  // The Serif menu's "Bold". The Sans menu has an item with the same label, so its answer of false
  // shows that items are compared by identity and not by label.
  BMenuItem* deep = font->SubmenuAt(5)->ItemAt(1);
  EXPECT_TRUE(font->HoldsItem(deep));
  EXPECT_FALSE(font->SubmenuAt(4)->HoldsItem(deep));
  std::unique_ptr<BMenuItem> removed(font->SubmenuAt(5)->RemoveItem(1));
  EXPECT_FALSE(font->HoldsItem(removed.get()));
}

TEST(MnemonicsTest, EachLabelTakesAFreeLetterWordStartsFirst)
{
  const struct {
    std::vector<std::string> labels;
    std::vector<int32> offsets;
  } cases[] = {
      // The week window's bar: Font and Option find their first letters taken.
      {{"File", "Edit", "Font", "Option"}, {0, 0, 1, 1}},
      {{"Edit", "Search", "Font", "Option"}, {0, 0, 0, 0}},
      // A later word's start before a letter inside the first word.
      {{"Select All", "Save As"}, {0, 5}},
      {{"Undo", "", "Cut", "Copy", "Paste", "", "Select All"}, {0, -1, 0, 1, 0, -1, 0}},
      // Case does not tell letters apart; a label without a free ASCII letter gets none.
      {{"size", "Size", "日本", "S"}, {0, 1, -1, -1}},
      {{"9", "10", "12"}, {0, 0, 1}},
      // Japanese labels name their letter at the end, before the dots of a dialog's item;
      // a named letter already taken leaves the label to the usual rule.
      {{"ファイル(F)", "編集(E)", "検索(F)...", "年を HTML で書き出す(X)..."}, {13, 7, -1, 28}},
      {{"HTML(H)", "(a)", "X(B)C"}, {5, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.labels.front());
    EXPECT_EQ(menu_mnemonics(c.labels), c.offsets);
  }
}

} // namespace
