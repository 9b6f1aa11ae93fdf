// Every menu of the week window and of the year file window: labels, codes,
// shortcuts, targets, marks and enabled states as built, and the Font menu's marks
// as the style commands move them.
#include <string>
#include <vector>

#include <AppDefs.h>
#include <Application.h>
#include <Font.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>

#include "DiaryFixture.h"
#include "app/PnApp.h"
#include "prefs/PnPreference.h"
#include "text/PnTextView.h"
#include "window/PnWindow.h"
#include "yearwindow/PnFileWindow.h"

namespace {

// Where a chosen item's message is to go, as ExpectItems checks it: kApp is be_app itself, kFocus
// the window with no handler named, kWindow an item that was given no target, and kNone is not
// checked.
enum class To { kApp, kFocus, kWindow, kNone };

// One expected menu item. A shortcut of 0 means the item has none, and a row that leaves out
// extraModifiers expects the Command key alone.
struct ItemRow {
  const char* label; // null for a separator
  uint32 what;
  char shortcut;
  To target;
  bool marked;
  bool enabled;
  // Modifiers the shortcut needs besides the Command key.
  uint32 extraModifiers = 0;
};

// Only the null label counts: ExpectItems goes on to the next row once it has seen the separator,
// so the other values merely fill the row.
constexpr ItemRow kSeparator = {nullptr, 0, 0, To::kNone, false, true};

// Checks a built menu against its rows in order. A failed ASSERT leaves only this helper and not
// the test that called it, so the caller's later menus are still checked.
void ExpectItems(BWindow* window, BMenu* menu, const std::vector<ItemRow>& rows)
{
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->CountItems(), static_cast<int32>(rows.size())) << menu->Name();
  for (size_t i = 0; i < rows.size(); i++) {
    const ItemRow& row = rows[i];
    BMenuItem* item = menu->ItemAt(static_cast<int32>(i));
    SCOPED_TRACE(std::string(menu->Name()) + " item " + std::to_string(i));
    if (row.label == nullptr) {
      EXPECT_TRUE(item->IsSeparator());
      continue;
    }
    EXPECT_STREQ(item->Label(), row.label);
    ASSERT_NE(item->Message(), nullptr);
    EXPECT_EQ(item->Message()->what, row.what);
    uint32 modifiers = 0;
    EXPECT_EQ(item->Shortcut(&modifiers), row.shortcut);
    if (row.shortcut != 0) {
      // Equality and not a mask test: Z with Command is Undo and Z with Command and Shift is Redo,
      // so a missing or an extra modifier must fail.
      EXPECT_EQ(modifiers, static_cast<uint32>(B_COMMAND_KEY) | row.extraModifiers);
    }
    BLooper* looper = nullptr;
    BHandler* handler = item->Target(&looper);
    switch (row.target) {
    case To::kApp:
      EXPECT_EQ(handler, be_app);
      break;
    case To::kFocus:
      // A null handler beside a known looper stands for the looper's preferred handler, in a
      // window its focus view, looked up when the message is delivered. That is how one item
      // serves whichever pane has the focus.
      EXPECT_EQ(handler, nullptr);
      EXPECT_EQ(looper, window);
      break;
    case To::kWindow:
      EXPECT_FALSE(item->HasTarget());
      break;
    case To::kNone:
      break;
    }
    EXPECT_EQ(item->IsMarked(), row.marked);
    EXPECT_EQ(item->IsEnabled(), row.enabled);
  }
}

// Size, Color and Tab Width submenus with the default settings (12 points, tab 28).
void ExpectFontMenu(BMenu* font, const PnPreference& prefs)
{
  ASSERT_NE(font, nullptr);
  BMenu* sizes = font->SubmenuAt(0);
  BMenu* colors = font->SubmenuAt(1);
  BMenu* tabs = font->SubmenuAt(2);
  ASSERT_NE(sizes, nullptr);
  ASSERT_NE(colors, nullptr);
  ASSERT_NE(tabs, nullptr);
  EXPECT_STREQ(font->ItemAt(0)->Label(), "Size");
  EXPECT_STREQ(font->ItemAt(1)->Label(), "Color");
  EXPECT_STREQ(font->ItemAt(2)->Label(), "Tab Width");
  EXPECT_TRUE(font->ItemAt(3)->IsSeparator());
  const char* sizeLabels[] = {"9", "10", "12", "14", "18", "24", "36", "48", "72"};
  ASSERT_EQ(sizes->CountItems(), 9);
  for (int32 i = 0; i < 9; i++) {
    EXPECT_STREQ(sizes->ItemAt(i)->Label(), sizeLabels[i]);
    EXPECT_EQ(sizes->ItemAt(i)->Message()->what, static_cast<uint32>('size'));
    EXPECT_FALSE(sizes->ItemAt(i)->HasTarget());
    // Every entry's mark is tested, so a second marked size fails as well; index 2 is 12 points.
    EXPECT_EQ(sizes->ItemAt(i)->IsMarked(), i == 2) << sizeLabels[i];
  }
  EXPECT_TRUE(sizes->IsRadioMode());
  const char* colorLabels[] = {"Black", "Red",     "Green",  "Blue",
                               "Cyan",  "Magenta", "Yellow", "White"};
  ASSERT_EQ(colors->CountItems(), 8);
  for (int32 i = 0; i < 8; i++) {
    EXPECT_STREQ(colors->ItemAt(i)->Label(), colorLabels[i]);
    EXPECT_EQ(colors->ItemAt(i)->Message()->what, static_cast<uint32>('colr'));
    EXPECT_EQ(colors->ItemAt(i)->IsMarked(), i == 0);
  }
  EXPECT_TRUE(colors->IsRadioMode());
  ASSERT_EQ(tabs->CountItems(), 15);
  for (int32 k = 1; k <= 15; k++) {
    EXPECT_EQ(std::string(tabs->ItemAt(k - 1)->Label()), std::to_string(7 * k));
    EXPECT_EQ(tabs->ItemAt(k - 1)->Message()->what, static_cast<uint32>('tbwd'));
    // The labels are multiples of 7, so the default 28 is k = 4 at index 3. A tab width that is no
    // such multiple is expected to leave the submenu unmarked.
    EXPECT_EQ(tabs->ItemAt(k - 1)->IsMarked(), 7 * k == prefs.tabWidth);
  }
  EXPECT_TRUE(tabs->IsRadioMode());

  // One submenu per installed family, its styles in order, the settings' marked.
  ASSERT_EQ(font->CountItems(), 4 + count_font_families());
  int32 markedFamilies = 0;
  for (int32 f = 0; f < count_font_families(); f++) {
    font_family family;
    ASSERT_EQ(get_font_family(f, &family), B_OK);
    BMenuItem* familyItem = font->ItemAt(4 + f);
    EXPECT_STREQ(familyItem->Label(), family);
    BMenu* styles = familyItem->Submenu();
    ASSERT_NE(styles, nullptr);
    EXPECT_TRUE(styles->IsRadioMode());
    ASSERT_EQ(styles->CountItems(), count_font_styles(family));
    const bool settingsFamily = std::string(family) == prefs.fontFamily;
    EXPECT_EQ(familyItem->IsMarked(), settingsFamily) << family;
    markedFamilies += familyItem->IsMarked() ? 1 : 0;
    for (int32 s = 0; s < styles->CountItems(); s++) {
      BMenuItem* style = styles->ItemAt(s);
      EXPECT_EQ(style->Message()->what, static_cast<uint32>('styl'));
      // Styles such as Bold can occur in more than one family, so a style's name alone does not
      // earn the mark; its family must be the settings' too.
      EXPECT_EQ(style->IsMarked(), settingsFamily && std::string(style->Label()) == prefs.fontStyle)
          << family << " " << style->Label();
    }
  }
  // The loop would also pass with nothing marked if the settings' family were not installed; the
  // count demands exactly one.
  EXPECT_EQ(markedFamilies, 1);
}

TEST_F(DiaryTest, TheWeekWindowsMenusHaveEveryItemWithItsShortcutTargetAndMark)
{
  Start();
  PnWindow* week = Week();
  BMenuBar* bar = MenuBar(week);
  ASSERT_EQ(bar->CountItems(), 5);
  const char* titles[] = {"File", "Edit", "Search", "Font", "Option"};
  for (int32 i = 0; i < 5; i++)
    EXPECT_STREQ(bar->ItemAt(i)->Label(), titles[i]);
  // The window's pointer must be the very menu in the bar and not a copy, since changes made to a
  // copy would not show.
  EXPECT_EQ(week->editMenu, bar->SubmenuAt(1));

  ExpectItems(week, bar->SubmenuAt(0),
              {{"About Plenna...", B_ABOUT_REQUESTED, 0, To::kApp, false, true},
               {"Help", 'help', 0, To::kApp, false, true},
               {"HelpJ", 'helj', 0, To::kApp, false, true},
               kSeparator,
               {"Revert to Saved", 'revt', 0, To::kFocus, false, true},
               {"Export Year as HTML...", 'expy', 0, To::kWindow, false, true},
               {"Export Year as Markdown...", 'expm', 0, To::kWindow, false, true},
               kSeparator,
               {"Print Week...", 'prwk', 'P', To::kWindow, false, true, B_SHIFT_KEY},
               {"Print Year...", 'pryr', 0, To::kWindow, false, true},
               kSeparator,
               {"Quit", B_QUIT_REQUESTED, 'Q', To::kApp, false, true}});
  // The panes begin editable, so Make Editable is marked and the editing items are enabled, Undo
  // and Redo among them though nothing has been typed yet.
  ExpectItems(week, bar->SubmenuAt(1),
              {{"Make Editable", 'edit', 'M', To::kFocus, true, true},
               kSeparator,
               {"Undo", 'undo', 'Z', To::kFocus, false, true},
               {"Redo", 'redo', 'Z', To::kFocus, false, true, B_SHIFT_KEY},
               kSeparator,
               {"Cut", B_CUT, 'X', To::kFocus, false, true},
               {"Copy", B_COPY, 'C', To::kFocus, false, true},
               {"Paste", B_PASTE, 'V', To::kFocus, false, true},
               kSeparator,
               {"Select All", B_SELECT_ALL, 'A', To::kFocus, false, true}});
  // The week window's Search serves it: Find and Find Next carry "week".
  ExpectItems(week, bar->SubmenuAt(2),
              {{"Find...", 'find', 'F', To::kApp, false, true},
               {"Find Next", 'fnda', 'G', To::kApp, false, true},
               {"Find in All Years...", 'fall', 'F', To::kApp, false, true, B_SHIFT_KEY},
               kSeparator,
               {"Show Year File", 'shyf', 'Y', To::kWindow, false, true, B_SHIFT_KEY}});
  // ExpectItems compares only the message's what, which for these two items is the same in the
  // year file window, so the field that tells the week's searches apart needs its own check.
  for (int32 i = 0; i < 2; i++) {
    bool forWeek = false;
    EXPECT_EQ(bar->SubmenuAt(2)->ItemAt(i)->Message()->FindBool("week", &forWeek), B_OK);
    EXPECT_TRUE(forWeek);
  }
  ExpectFontMenu(bar->SubmenuAt(3), *app->prefs);
  // P and Y here are also the letters of Print Week and Show Year File, which add Shift; only the
  // modifiers keep each pair apart.
  ExpectItems(week, bar->SubmenuAt(4),
              {{"Preference...", 'pref', 0, To::kApp, false, true},
               kSeparator,
               {"Word Wrap", 'wwrp', 'D', To::kFocus, true, true},
               {"Auto Indent", 'auid', 'I', To::kFocus, true, true},
               kSeparator,
               {"Expand", 'expd', 'E', To::kFocus, false, true},
               {"ExpandAll", 'expa', 'P', To::kFocus, false, true},
               {"ShrinkAll", 'shra', 'S', To::kFocus, false, true},
               {"RestoreView", 'resv', 'Y', To::kFocus, false, true},
               kSeparator,
               {"Mark Written Days", 'mkwd', 0, To::kWindow, false, true}});
}

TEST_F(DiaryTest, TheYearFileWindowsMenusHaveEveryItemWithItsShortcutTargetAndMark)
{
  Start();
  PnFileWindow* window = YearWindow();
  BMenuBar* bar = MenuBar(window);
  // This bar has no File menu, so the shared menus sit one index lower than in the week window:
  // Font is at 2 here and at 3 there.
  ASSERT_EQ(bar->CountItems(), 4);
  const char* titles[] = {"Edit", "Search", "Font", "Option"};
  for (int32 i = 0; i < 4; i++)
    EXPECT_STREQ(bar->ItemAt(i)->Label(), titles[i]);
  EXPECT_EQ(window->editMenu, bar->SubmenuAt(0));
  // The year text begins read-only: the mark is off and the four items that would change text are
  // disabled, while Copy and Select All only read it and stay enabled.
  ExpectItems(window, bar->SubmenuAt(0),
              {{"Make Editable", 'edit', 'M', To::kFocus, false, true},
               kSeparator,
               {"Undo", 'undo', 'Z', To::kFocus, false, false},
               {"Redo", 'redo', 'Z', To::kFocus, false, false, B_SHIFT_KEY},
               kSeparator,
               {"Cut", B_CUT, 'X', To::kFocus, false, false},
               {"Copy", B_COPY, 'C', To::kFocus, false, true},
               {"Paste", B_PASTE, 'V', To::kFocus, false, false},
               kSeparator,
               {"Select All", B_SELECT_ALL, 'A', To::kFocus, false, true}});
  ExpectItems(window, bar->SubmenuAt(1),
              {{"Find...", 'find', 'F', To::kApp, false, true},
               {"Find Next", 'fnda', 'G', To::kApp, false, true},
               {"Cancel", 'canc', 'N', To::kApp, false, true},
               {"Find in All Years...", 'fall', 'F', To::kApp, false, true, B_SHIFT_KEY}});
  ExpectFontMenu(bar->SubmenuAt(2), *app->prefs);
  ExpectItems(window, bar->SubmenuAt(3),
              {{"Preference...", 'pref', 0, To::kApp, false, true},
               kSeparator,
               {"Word Wrap", 'wwrp', 'D', To::kFocus, true, true},
               {"Auto Indent", 'auid', 'I', To::kFocus, true, true}});
}

TEST_F(DiaryTest, AChosenStyleMarksItsFamilyAloneAndTheSizeCarriesOver)
{
  Start();
  BMenu* font = MenuBar(Week())->SubmenuAt(3);
  // Four fixed entries and two families make six; with a single family there would be no other
  // family whose marks could be left behind.
  ASSERT_GE(font->CountItems(), 6) << "needs two installed families";
  ClickPane(1);
  Type("styled");
  PressCommand('a');
  // The size is set before the style, so that the style command has a size other than the default
  // 12 to keep.
  ChooseMenu(Week(), {"Font", "Size", "24"});
  // The last family, its first style.
  const int32 last = font->CountItems() - 1;
  ChooseMenu(Week(),
             {"Font", font->ItemAt(last)->Label(), font->SubmenuAt(last)->ItemAt(0)->Label()});
  BMenuItem* chosenFamily = font->ItemAt(last);
  for (int32 c = 0; c < font->CountItems(); c++) {
    EXPECT_EQ(font->ItemAt(c)->IsMarked(), c == last) << c;
    BMenu* styles = font->SubmenuAt(c);
    // Indexes below 4 are Size, Color, Tab Width and the separator; those submenus keep marks of
    // their own, so only the other families must have none.
    if (c >= 4 && c != last && styles != nullptr) {
      EXPECT_EQ(styles->FindMarked(), nullptr) << c;
    }
  }
  EXPECT_EQ(chosenFamily->Submenu()->FindMarked(), chosenFamily->Submenu()->ItemAt(0));
  BFont applied;
  // Offset 2 lies within the typed word, all of it selected when the commands came, so its font
  // tells what they applied.
  Pane(1)->GetFontAndColor(2, &applied);
  EXPECT_EQ(applied.Size(), 24);
  EXPECT_STREQ(applied.FamilyName(), chosenFamily->Label());
  EXPECT_STREQ(applied.StyleName(), chosenFamily->Submenu()->ItemAt(0)->Label());
}

TEST_F(DiaryTest, WordWrapAndTabWidthChangeTheFocusedPaneOnly)
{
  Start();
  BMenu* option = MenuBar(Week())->SubmenuAt(4);
  BMenuItem* wrap = option->FindItem("Word Wrap");
  ClickPane(1);
  // The command flips the item's mark and gives the focused pane the mark's new state, so Monday
  // stops wrapping while Tuesday is left alone.
  PressCommand('d');
  EXPECT_FALSE(wrap->IsMarked());
  EXPECT_FALSE(Pane(1)->DoesWordWrap());
  // Without wrapping the text rect no longer follows the view: its right edge is a fixed 1500,
  // which lets lines run past the pane's edge.
  EXPECT_EQ(Pane(1)->TextRect().right, 1500);
  EXPECT_TRUE(Pane(2)->DoesWordWrap());
  // The mark belongs to the window: on Tuesday, still wrapping, it marks again.
  ClickPane(2);
  PressCommand('d');
  EXPECT_TRUE(wrap->IsMarked());
  EXPECT_TRUE(Pane(2)->DoesWordWrap());
  EXPECT_EQ(Pane(2)->TextRect().right, Pane(2)->Bounds().right);
  EXPECT_FALSE(Pane(1)->DoesWordWrap());

  ChooseMenu(Week(), {"Font", "Tab Width", "35"});
  EXPECT_EQ(Pane(2)->TabWidth(), 35);
  EXPECT_EQ(Pane(1)->TabWidth(), app->prefs->tabWidth);

  // The focus is still on Tuesday from the earlier click, so Auto Indent goes off there and Monday
  // keeps it.
  PressCommand('i');
  EXPECT_FALSE(option->FindItem("Auto Indent")->IsMarked());
  EXPECT_FALSE(Pane(2)->DoesAutoindent());
  EXPECT_TRUE(Pane(1)->DoesAutoindent());
}

} // namespace
