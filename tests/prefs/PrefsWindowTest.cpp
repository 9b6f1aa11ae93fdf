// The preferences window through clicks and keys: what it shows, what each control
// changes, and what "Set", "Cancel" and Command-W do to the settings and their file.
#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <AppDefs.h>
#include <Application.h>
#include <Button.h>
#include <CheckBox.h>
#include <Font.h>
#include <Menu.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <StringView.h>
#include <Tab.h>
#include <TestAlerts.h>
#include <TestApp.h>
#include <TestInput.h>

#include "PrefsWindowFixture.h"
#include "prefs/DateView.h"
#include "prefs/FontView.h"
#include "prefs/OthersView.h"
#include "prefs/PnPreference.h"
#include "prefs/PrefsTabView.h"
#include "prefs/PrefsView.h"
#include "prefs/PrefsWindow.h"

namespace {

namespace fs = std::filesystem;

// Copies a T out of the file's bytes with memcpy, so `at` needs no alignment; the bytes are read
// in the machine's own order. The range is the caller's part: at + sizeof(T) must not pass
// bytes.size(). ValueAt<int32>(bytes, 136) reads bytes 136 to 139.
template <typename T> T ValueAt(const std::vector<uint8>& bytes, size_t at)
{
  T value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

// Compares red, green and blue alone; a difference in alpha goes unnoticed.
bool SameColor(rgb_color a, rgb_color b)
{
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The family item of the font menu with this label, and its position.
int32 FamilyIndex(const BMenu* familyMenu, const std::string& family)
{
  for (int32 i = 0; i < familyMenu->CountItems(); i++) {
    if (family == familyMenu->ItemAt(i)->Label())
      return i;
  }
  // The same value MarkedIndex gives when nothing is marked. A caller that needs a real family has
  // to rule it out before using it as an index.
  return -1;
}

// Goes through the built window table by table: the views and tabs, the controls, the strings, the
// menu fields and the menus' items. A failed ASSERT stops the test before a later step goes
// through a null pointer or past the end of a list; a failed EXPECT lets the rest of the table be
// checked.
TEST_F(PrefsWindowTest, TheWindowIsBuiltAsItsTablesSay)
{
  Open();
  EXPECT_STREQ(window->Title(), "Preference");
  EXPECT_EQ(window->Type(), B_TITLED_WINDOW);
  // It has a close box, which answers as Cancel does.
  EXPECT_EQ(window->Flags() & (B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE),
            B_NOT_RESIZABLE | B_NOT_ZOOMABLE);
  EXPECT_EQ(window->Frame(), PrefsTestFrame());
  EXPECT_FALSE(window->IsHidden());
  EXPECT_EQ(be_app->Cursor(), B_HAND_CURSOR);

  // Every view knows its place, and each page was attached once.
  ASSERT_NE(window->prefsView, nullptr);
  ASSERT_NE(window->tabView, nullptr);
  ASSERT_NE(window->dateView, nullptr);
  ASSERT_NE(window->fontView, nullptr);
  ASSERT_NE(window->othersView, nullptr);
  EXPECT_STREQ(window->prefsView->Name(), "prefsview");
  EXPECT_EQ(window->prefsView->Frame(), window->Bounds());
  // The tab view bears the same name as the view around it, so the two are told apart by the
  // window's own pointers and not by name.
  EXPECT_STREQ(window->tabView->Name(), "prefsview");
  EXPECT_EQ(window->tabView->Frame(), BRect(5, 5, 345, 170));
  // The three lists go by the same index. Label and name are separate things: the second tab reads
  // "Font and Size" while its page is named "Font, Size".
  const char* const labels[] = {"Date Style", "Font and Size", "Others"};
  const BView* const pages[] = {window->dateView, window->fontView, window->othersView};
  const char* const pageNames[] = {"Date Style", "Font, Size", "Others"};
  ASSERT_EQ(window->tabView->CountTabs(), 3);
  for (int32 i = 0; i < 3; i++) {
    EXPECT_STREQ(window->tabView->TabAt(i)->Label(), labels[i]);
    EXPECT_EQ(window->tabView->TabAt(i)->View(), pages[i]);
    EXPECT_STREQ(pages[i]->Name(), pageNames[i]);
  }
  EXPECT_EQ(window->tabView->Selection(), 0);
  // A page fills the tab view less 5 on each side and less the tab's height at the bottom. The tab
  // view's bounds are (0, 0, 340, 165), so the page is (5, 5, 335, 160) before the tab height
  // comes off.
  BRect page = window->tabView->Bounds().InsetByCopy(5, 5);
  page.bottom -= window->tabView->TabHeight();
  EXPECT_EQ(window->dateView->Frame(), page);
  for (const BView* view :
       {static_cast<const BView*>(window->prefsView), static_cast<const BView*>(window->tabView),
        pages[0], pages[1], pages[2]})
    EXPECT_TRUE(SameColor(view->ViewColor(), make_color(215, 215, 215))) << view->Name();

  // Each control is looked up under the parent given here, and its frame is in that parent's
  // coordinates.
  const struct {
    const BView* parent;
    const char* name;
    const char* label;
    BRect frame;
    uint32 what;
  } controls[] = {
      {window->prefsView, "okbutton", "Set", BRect(270, 180, 335, 205), 'okbn'},
      {window->prefsView, "cancelbutton", "Cancel", BRect(190, 180, 255, 205), 'clbn'},
      {pages[0], "djbox", "Date in Japanese", BRect(30, 30, 230, 60), 'dijp'},
      {pages[0], "debox", "Date in English", BRect(30, 60, 230, 90), 'dejp'},
      {pages[0], "hobox", "Show Japanese Holidays", BRect(30, 90, 230, 120), 'shho'},
      {pages[2], "wrapcheckbox", "Word Wrap", BRect(30, 30, 170, 60), 'wpcb'},
      {pages[2], "indextcheckbox", "Auto Indent", BRect(30, 60, 170, 90), 'aicb'},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.name);
    // The cast gives null both for a missing view and for one that is no BControl, so one check
    // covers both.
    auto* control = dynamic_cast<BControl*>(c.parent->FindView(c.name));
    ASSERT_NE(control, nullptr);
    // FindView searches the deeper levels too, so the direct parent needs a check of its own.
    EXPECT_EQ(control->Parent(), c.parent);
    EXPECT_STREQ(control->Label(), c.label);
    EXPECT_EQ(control->Frame(), c.frame);
    ASSERT_NE(control->Message(), nullptr);
    EXPECT_EQ(control->Message()->what, c.what);
    EXPECT_EQ(control->ResizingMode(), B_FOLLOW_LEFT | B_FOLLOW_TOP);
    // Masked to the two flags in question, so that further flags on a control do not matter.
    EXPECT_EQ(control->Flags() & (B_WILL_DRAW | B_NAVIGABLE), B_WILL_DRAW | B_NAVIGABLE);
    BFont font;
    control->GetFont(&font);
    EXPECT_EQ(font, *be_bold_font);
  }
  // The default button is recorded on two sides, by the button itself and by the window, and both
  // must agree.
  EXPECT_TRUE(dynamic_cast<BButton*>(Named("okbutton"))->IsDefault());
  EXPECT_EQ(window->DefaultButton(), Named("okbutton"));

  // A null text means that the string follows the settings; those texts are checked against stored
  // values in the next test.
  const struct {
    const BView* parent;
    const char* name;
    const char* text;
    BRect frame;
  } strings[] = {
      {pages[1], "fontname", nullptr, BRect(100, 30, 210, 50)},
      {pages[1], "slash", "/", BRect(210, 30, 320, 50)},
      {pages[1], "fontstyle", nullptr, BRect(225, 30, 335, 50)},
      {pages[1], "fontsize", nullptr, BRect(100, 60, 210, 80)},
      {pages[2], "tabwidth", nullptr, BRect(150, 90, 400, 110)},
  };
  for (const auto& s : strings) {
    SCOPED_TRACE(s.name);
    auto* view = dynamic_cast<BStringView*>(s.parent->FindView(s.name));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Frame(), s.frame);
    if (s.text != nullptr) {
      EXPECT_STREQ(view->Text(), s.text);
    }
  }

  // The menus: one family item per installed family, each with its styles; the sizes;
  // the tab widths. Menu fields keep their frame's width and take one line's height.
  const struct {
    const BMenu* menu;
    const char* label;
    BRect frame;
    uint32 what;
  } fields[] = {
      {window->fontView->familyMenu, "Font", BRect(20, 30, 100, 80), 'styl'},
      {window->fontView->sizeMenu, "Size", BRect(20, 60, 100, 110), 'size'},
      {window->othersView->tabMenu, "Tab Width", BRect(30, 90, 180, 140), 'tbwd'},
  };
  for (const auto& f : fields) {
    SCOPED_TRACE(f.label);
    BMenuField* field = FieldOf(f.menu);
    ASSERT_NE(field, nullptr);
    EXPECT_STREQ(field->Label(), f.label);
    // With an empty name a field cannot be found by name, so the tests reach it through FieldOf
    // and its menu.
    EXPECT_STREQ(field->Name(), "");
    // Left, top and right only: for the "Font" field these are 20, 30 and 100, while the bottom of
    // 80 is not compared.
    EXPECT_EQ(field->Frame().LeftTop(), f.frame.LeftTop());
    EXPECT_EQ(field->Frame().right, f.frame.right);
    EXPECT_TRUE(f.menu->IsRadioMode());
    // For the font menu the message is looked for one level down, on the first family's styles;
    // the sizes and tab widths carry it on the menu's own items.
    const BMenu* items = f.what == 'styl' ? f.menu->SubmenuAt(0) : f.menu;
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->ItemAt(0)->Message()->what, f.what);
  }
  const BMenu* families = window->fontView->familyMenu;
  // Equal counts come first, so that the loop can use one index for the menu and for the system's
  // list. The menu must hold the families in the system's order.
  ASSERT_EQ(families->CountItems(), count_font_families());
  for (int32 i = 0; i < families->CountItems(); i++) {
    font_family family;
    ASSERT_EQ(get_font_family(i, &family), B_OK);
    const BMenu* styles = families->SubmenuAt(i);
    ASSERT_NE(styles, nullptr);
    EXPECT_STREQ(styles->Name(), family);
    EXPECT_TRUE(styles->IsRadioMode());
    ASSERT_EQ(styles->CountItems(), count_font_styles(family));
    for (int32 j = 0; j < styles->CountItems(); j++) {
      font_style style;
      ASSERT_EQ(get_font_style(family, j, &style), B_OK);
      EXPECT_STREQ(styles->ItemAt(j)->Label(), style);
    }
  }
  // Tests below pick sizes by their position here: item 2 is "12", item 3 is "14" and item 5 is
  // "24".
  const char* const sizes[] = {"9", "10", "12", "14", "18", "24", "36", "48", "72"};
  ASSERT_EQ(window->fontView->sizeMenu->CountItems(), 9);
  for (int32 i = 0; i < 9; i++)
    EXPECT_STREQ(window->fontView->sizeMenu->ItemAt(i)->Label(), sizes[i]);
  // Item i stands for 7 * (i + 1): item 0 is 7, item 4 is 35, item 9 is 70, and item 14, the last,
  // is 105.
  ASSERT_EQ(window->othersView->tabMenu->CountItems(), 15);
  for (int32 i = 0; i < 15; i++)
    EXPECT_EQ(window->othersView->tabMenu->ItemAt(i)->Label(), std::to_string(7 * (i + 1)));
}

// A value shows twice, as text and as a mark in its menu. The text follows the stored value even
// where no item offers it, with a size cut to whole points: 13.5 reads "13" and marks nothing.
TEST_F(PrefsWindowTest, TheControlsShowTheAppliedValuesAndWhatIsNotOffered)
{
  const std::string plain = PlainFamily();
  // An item of -1 means that nothing is marked. The expected tab items follow width / 7 - 1 in
  // whole numbers: 30 gives 4 - 1 = 3 and 111 gives 15 - 1 = 14, but 112 gives 15, which is past
  // the last item, and 6 gives -1. Cases with six stored values leave the rest at the defaults of
  // StoredSettings.
  const struct {
    const char* what;
    StoredSettings stored;
    bool familyMarked;
    bool styleMarked;
    const char* sizeText;
    int32 sizeItem;
    const char* tabText;
    int32 tabItem;
  } cases[] = {
      {"offered values",
       {false, true, plain, PlainStyle(), 18, 35, true, true},
       true,
       true,
       "18",
       4,
       "35",
       4},
      {"a family that is not installed",
       {true, false, "No Such Family", "Book", 12, 28, false, false},
       false,
       false,
       "12",
       2,
       "28",
       3},
      {"a style the family lacks",
       {true, true, plain, "No Such Style", 13.5f, 30},
       true,
       false,
       "13",
       -1,
       "30",
       3},
      {"a tab width below the first",
       {true, true, plain, PlainStyle(), 72, 6},
       true,
       true,
       "72",
       8,
       "6",
       -1},
      {"a tab width past the last",
       {true, true, plain, PlainStyle(), 9, 112},
       true,
       true,
       "9",
       0,
       "112",
       -1},
      {"the last tab width",
       {true, true, plain, PlainStyle(), 9, 111},
       true,
       true,
       "9",
       0,
       "111",
       14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.stored);
    EXPECT_EQ(ValueOf("djbox"), c.stored.dateJp ? 1 : 0);
    EXPECT_EQ(ValueOf("debox"), c.stored.dateJp ? 0 : 1);
    EXPECT_EQ(ValueOf("hobox"), c.stored.showHolidays ? 1 : 0);
    EXPECT_EQ(ValueOf("wrapcheckbox"), c.stored.wordWrap ? 1 : 0);
    EXPECT_EQ(ValueOf("indextcheckbox"), c.stored.autoIndent ? 1 : 0);
    // The stored names are shown as they are, installed or not.
    EXPECT_EQ(TextOf("fontname"), c.stored.family);
    EXPECT_EQ(TextOf("fontstyle"), c.stored.style);
    const BMenu* families = window->fontView->familyMenu;
    const int32 family = MarkedIndex(families);
    EXPECT_EQ(family, c.familyMarked ? FamilyIndex(families, c.stored.family) : -1);
    // Counted over every family, since a mark left in some other family's submenu would not show
    // in the marked one.
    int32 stylesMarked = 0;
    for (int32 i = 0; i < families->CountItems(); i++) {
      const int32 style = MarkedIndex(families->SubmenuAt(i));
      if (style >= 0) {
        stylesMarked++;
        // Without a marked family `family` is -1, which no i equals, so a marked style anywhere
        // fails here.
        EXPECT_EQ(i, family);
        EXPECT_EQ(families->SubmenuAt(i)->ItemAt(style)->Label(), c.stored.style);
      }
    }
    EXPECT_EQ(stylesMarked, c.styleMarked ? 1 : 0);
    EXPECT_EQ(TextOf("fontsize"), c.sizeText);
    EXPECT_EQ(MarkedIndex(window->fontView->sizeMenu), c.sizeItem);
    EXPECT_EQ(TextOf("tabwidth"), c.tabText);
    EXPECT_EQ(MarkedIndex(window->othersView->tabMenu), c.tabItem);
    // Ends this round by hand, so that the next Open() starts afresh. The framework runs TearDown
    // once more after the test body, so it must bear being run twice in a row.
    TearDown();
  }
}

TEST_F(PrefsWindowTest, TheDateBoxesAreAlwaysOpposite)
{
  // `editJp` is the choice expected after the click. Unticking one box has to tick the other, so
  // that neither click leaves the pair with both or none ticked.
  const struct {
    const char* what;
    bool storedJp;
    const char* click;
    bool editJp;
  } cases[] = {
      {"ticking English while Japanese is ticked", true, "debox", false},
      {"unticking English", false, "debox", true},
      {"ticking Japanese while English is ticked", false, "djbox", true},
      {"unticking Japanese", true, "djbox", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StoredSettings stored;
    stored.dateJp = c.storedJp;
    Open(stored);
    ClickNamed(c.click);
    EXPECT_EQ(ValueOf("djbox"), c.editJp ? 1 : 0);
    EXPECT_EQ(ValueOf("debox"), c.editJp ? 0 : 1);
    EXPECT_EQ(prefs->editDateJp, c.editJp);
    // The click reaches the edited value alone; the applied one keeps what was stored, as "Set"
    // has not been clicked.
    EXPECT_EQ(prefs->dateJp, c.storedJp);
    TearDown();
  }
}

TEST_F(PrefsWindowTest, TheArrowKeysMoveInTheDatePairAndChooseAsARadioGroupDoes)
{
  StoredSettings stored;
  stored.dateJp = false;
  Open(stored);
  // The focus is moved from outside the window's own thread, which needs the window locked.
  ASSERT_TRUE(window->Lock());
  Named("debox")->MakeFocus(true);
  window->Unlock();
  // Each step starts where the one before left the focus, so their order counts. "djbox" stands
  // above "debox": the first Up goes to it, the second wraps round to "debox", and Down from there
  // wraps back to "djbox". Right and Left move within the pair as well.
  const struct {
    uint32 key;
    const char* focus;
    bool editJp;
  } steps[] = {
      {B_UP_ARROW, "djbox", true},     {B_UP_ARROW, "debox", false},  {B_DOWN_ARROW, "djbox", true},
      {B_RIGHT_ARROW, "debox", false}, {B_LEFT_ARROW, "djbox", true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.focus);
    TestInput::PressKey(window, step.key);
    ASSERT_NE(window->CurrentFocus(), nullptr);
    EXPECT_STREQ(window->CurrentFocus()->Name(), step.focus);
    // The arrow alone changes the choice, with no further key to confirm it.
    EXPECT_EQ(prefs->editDateJp, step.editJp);
    EXPECT_EQ(ValueOf("djbox"), step.editJp ? 1 : 0);
    EXPECT_EQ(ValueOf("debox"), step.editJp ? 0 : 1);
  }
  // The holidays box is no member of the pair: the arrows leave it alone.
  ASSERT_TRUE(window->Lock());
  Named("hobox")->MakeFocus(true);
  window->Unlock();
  // Read before the key is pressed, so that the check holds whichever value the box started with.
  const int32 holidays = ValueOf("hobox");
  TestInput::PressKey(window, B_UP_ARROW);
  EXPECT_STREQ(window->CurrentFocus()->Name(), "hobox");
  EXPECT_EQ(ValueOf("hobox"), holidays);
}

TEST_F(PrefsWindowTest, TabTakesTheControlsInReadingOrder)
{
  Open();
  ClickTab(2);
  ASSERT_TRUE(window->Lock());
  Named("wrapcheckbox")->MakeFocus(true);
  window->Unlock();
  std::vector<std::string> walk;
  for (int i = 0; i < 4; i++) {
    TestInput::PressKey(window, B_TAB);
    BView* focus = window->CurrentFocus();
    // The menu field has an empty name, so it is known by its pointer and written down by its
    // label. "nothing" stands for no focus or for a view without a name.
    walk.push_back(focus == FieldOf(window->othersView->tabMenu)  ? "Tab Width"
                   : focus != nullptr && focus->Name() != nullptr ? focus->Name()
                                                                  : "nothing");
  }
  // The buttons belong to the view around the tabs and follow the page's controls. "Cancel" lies
  // left of "Set", at 190 against 270, so it comes first.
  const std::vector<std::string> expected = {"indextcheckbox", "Tab Width", "cancelbutton",
                                             "okbutton"};
  EXPECT_EQ(walk, expected);
}

TEST_F(PrefsWindowTest, AListenerHearsTheMenuFieldsChoicesAndTheDateBoxesAsARadioPair)
{
  StoredSettings stored;
  stored.family = PlainFamily();
  stored.style = PlainStyle();
  stored.size = 14;
  stored.tabWidth = 35;
  Open(stored);
  // Gives the text that describes the field around this menu, and checks the field's role on the
  // way.
  auto choice = [&](const BMenu* menu) {
    accessible_description description;
    FieldOf(menu)->DescribeAccessible({}, &description);
    EXPECT_EQ(description.role, B_ACCESSIBLE_COMBO_BOX);
    return description.description;
  };
  // The "Date Style" page shows first.
  for (const char* box : {"djbox", "debox"}) {
    accessible_description description;
    Named(box)->DescribeAccessible({}, &description);
    EXPECT_EQ(description.role, B_ACCESSIBLE_RADIO_BUTTON) << box;
    // `dateJp` is not set above, so this rests on English being the default in StoredSettings.
    EXPECT_EQ((description.state & B_ACCESSIBLE_CHECKED) != 0, std::string(box) == "debox");
  }

  // The pages of these fields have not been brought to the front yet, and the fields must answer
  // all the same. Family and style come as one text with a space between them.
  EXPECT_EQ(choice(window->fontView->familyMenu), PlainFamily() + " " + PlainStyle());
  EXPECT_EQ(choice(window->fontView->sizeMenu), "14");
  EXPECT_EQ(choice(window->othersView->tabMenu), "35");
  // A choice changes what is heard at once.
  ClickTab(2);
  Choose(window->othersView->tabMenu, {0});
  EXPECT_EQ(choice(window->othersView->tabMenu), "7");
}

TEST_F(PrefsWindowTest, CancelAndCommandWDropTheEditsAndShowTheAppliedValuesNextTime)
{
  // Both ways out must have the same effect, so the whole run is done twice with only the closing
  // step different.
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "Command-W" : "Cancel");
    Open();
    const std::vector<uint8> bytes = FileBytes();
    ClickTab(1);
    Choose(window->fontView->sizeMenu, {3});
    EXPECT_EQ(TextOf("fontsize"), "14");
    EXPECT_EQ(MarkedIndex(window->fontView->sizeMenu), 3);
    EXPECT_EQ(prefs->editFontSize, 14.0f);
    ClickTab(0);
    ClickNamed("hobox");
    EXPECT_TRUE(prefs->editShowHolidays);
    if (byKey)
      PressCommand('w');
    else
      ClickNamed("cancelbutton");
    EXPECT_TRUE(window->IsHidden());
    EXPECT_TRUE(FileUntouched(bytes));
    // The edits are dropped as soon as the window hides, not when it is shown again.
    EXPECT_EQ(prefs->editFontSize, 12.0f);
    EXPECT_FALSE(prefs->editShowHolidays);
    EXPECT_EQ(prefs->fontSize, 12.0f);
    // Shown again, the window has the applied values.
    window->Lock();
    // Closing only hid the window, so the same object can be shown a second time.
    window->Show();
    window->Unlock();
    // Lets the pending messages run before the controls are read.
    TestApp::PumpUntilIdle();
    EXPECT_EQ(TextOf("fontsize"), "12");
    EXPECT_EQ(MarkedIndex(window->fontView->sizeMenu), 2);
    EXPECT_EQ(ValueOf("hobox"), 0);
    EXPECT_EQ(TestAlerts::Records().size(), 0u);
    TearDown();
  }
}

TEST_F(PrefsWindowTest, AfterCancelNoChosenTabWidthStaysMarkedBesideAnUnofferedOne)
{
  StoredSettings stored;
  stored.tabWidth = 112;
  Open(stored);
  ClickTab(2);
  // 112 is past the last item, so Cancel has no item to mark in place of item 4, the 35 chosen
  // here. Radio mode unmarks an item when another one is marked, so here the old mark has to be
  // taken away by itself.
  Choose(window->othersView->tabMenu, {4});
  ClickNamed("cancelbutton");
  EXPECT_EQ(TextOf("tabwidth"), "112");
  EXPECT_EQ(MarkedIndex(window->othersView->tabMenu), -1);
}

TEST_F(PrefsWindowTest, SetStoresEveryEditAndHidesTheWindow)
{
  Open();
  // Drops the alerts recorded so far, so that the count at the end speaks only of what follows.
  TestAlerts::Clear();
  ClickTab(2);
  Choose(window->othersView->tabMenu, {4});
  EXPECT_EQ(TextOf("tabwidth"), "35");
  EXPECT_EQ(MarkedIndex(window->othersView->tabMenu), 4);
  ClickNamed("wrapcheckbox");
  ClickNamed("indextcheckbox");
  ClickTab(0);
  ClickNamed("hobox");
  ClickNamed("okbutton");

  EXPECT_TRUE(window->IsHidden());
  const std::vector<uint8> bytes = FileBytes();
  // The offsets below hold for this length, and a shorter file would be read past its end.
  ASSERT_EQ(bytes.size(), 144u);
  // The tab width is the int32 at 136 to 139 and the holidays choice is the byte at 141. Bytes 0
  // and 1 are 0 because both boxes of the "Others" page were unticked.
  EXPECT_EQ(ValueAt<int32>(bytes, 136), 35);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[1], 0);
  EXPECT_EQ(bytes[141], 1);
  EXPECT_EQ(prefs->tabWidth, 35);
  EXPECT_FALSE(prefs->wordWrap);
  // Nothing that needs a new start changed: no word about one.
  EXPECT_EQ(TestAlerts::Records().size(), 0u);
  // No file of this name may stay beside the settings once the save is over.
  EXPECT_FALSE(fs::exists(fs::path(fFolder.Path()) / ".Pn-Settings.saving"));
}

TEST_F(PrefsWindowTest, AStyleOfAnotherFamilyMovesTheMarks)
{
  Open();
  BMenu* families = window->fontView->familyMenu;
  const int32 applied = FamilyIndex(families, PlainFamily());
  ASSERT_GE(applied, 0);
  ASSERT_GE(MarkedIndex(families->SubmenuAt(applied)), 0);
  int32 other = -1;
  // Takes the first family, other than the applied one, that has at least two styles, since style
  // item 1 is chosen below.
  for (int32 i = 0; i < families->CountItems() && other < 0; i++) {
    if (i != applied && families->SubmenuAt(i)->CountItems() > 1)
      other = i;
  }
  ASSERT_GE(other, 0) << "no second family with two styles is installed";
  const std::string family = families->ItemAt(other)->Label();
  const std::string style = families->SubmenuAt(other)->ItemAt(1)->Label();

  ClickTab(1);
  // The path gives the family's position first, then the style's position in its submenu.
  Choose(families, {other, 1});
  EXPECT_EQ(MarkedIndex(families), other);
  EXPECT_EQ(MarkedIndex(families->SubmenuAt(other)), 1);
  // Each submenu keeps radio mode for itself alone, so marking a style here does not clear the
  // mark in the family left behind; that has to be done separately.
  for (int32 i = 0; i < families->CountItems(); i++) {
    if (i != other) {
      EXPECT_EQ(MarkedIndex(families->SubmenuAt(i)), -1) << families->ItemAt(i)->Label();
    }
  }
  EXPECT_EQ(TextOf("fontname"), family);
  EXPECT_EQ(TextOf("fontstyle"), style);
  EXPECT_EQ(prefs->editFontFamily, family);
  EXPECT_EQ(prefs->editFontStyle, style);
  EXPECT_EQ(prefs->fontFamily, PlainFamily());

  // Cancel puts the marks back on the applied family and style.
  ClickNamed("cancelbutton");
  EXPECT_EQ(MarkedIndex(families), applied);
  EXPECT_EQ(MarkedIndex(families->SubmenuAt(other)), -1);
  EXPECT_EQ(TextOf("fontname"), PlainFamily());
}

TEST_F(PrefsWindowTest, ANewDateLanguageOrFontSaysWhenItTakesEffect)
{
  // The opening words depend on which of the two changed, and a change of both still brings a
  // single alert.
  const struct {
    const char* what;
    bool date;
    bool size;
    const char* text;
  } cases[] = {
      {"the date language", true, false, "The new date language takes effect"},
      {"the size", false, true, "The new font takes effect"},
      {"both", true, true, "The new date language and font take effect"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open();
    TestAlerts::Clear();
    if (c.date)
      ClickNamed("djbox");
    if (c.size) {
      ClickTab(1);
      // Item 5 is the size 24, against an applied 12.
      Choose(window->fontView->sizeMenu, {5});
    }
    // Has to be queued before the click, because the alert comes up while "Set" is being handled.
    TestAlerts::AnswerNext({0});
    ClickNamed("okbutton");
    ASSERT_EQ(TestAlerts::Records().size(), 1u);
    const AlertRecord& alert = TestAlerts::Records()[0];
    // With position 0, rfind can match only at the very start, so this asks whether the alert
    // begins with c.text.
    EXPECT_EQ(alert.text.rfind(c.text, 0), 0u) << alert.text;
    EXPECT_NE(alert.text.find("Restart the diary now?"), std::string::npos);
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Later", "Restart Now"}));
    EXPECT_TRUE(window->IsHidden());
    // Byte 140 holds the date language, 1 for Japanese. The new choice is in the file already,
    // before any restart.
    EXPECT_EQ(FileBytes()[140], c.date ? 1 : 0);
    TearDown();
  }
}

TEST_F(PrefsWindowTest, ASetThatCannotBeSavedSaysSoAndKeepsTheWindowAndTheOldFile)
{
  Open();
  const std::vector<uint8> bytes = FileBytes();
  ClickTab(2);
  Choose(window->othersView->tabMenu, {9});
  TestAlerts::Clear();
  TestAlerts::AnswerNext({0});
  // A file size limit stops the write as a full disk does.
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit before{};
  ::getrlimit(RLIMIT_FSIZE, &before);
  // 100 bytes are fewer than the 144 of a whole settings file, so the save cannot finish. Only the
  // soft limit is lowered; an ordinary process could not raise the hard one again.
  const rlimit limit{100, before.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  // The limit holds for this click alone. It and the signal handler are put back before the first
  // ASSERT, which could leave the test early and pass them on to later tests.
  ClickNamed("okbutton");
  ::setrlimit(RLIMIT_FSIZE, &before);
  ::signal(SIGXFSZ, oldHandler);

  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  EXPECT_EQ(TestAlerts::Records()[0].text,
            "Could not save the settings file \"" + fSettings.string() + "\": File too large.");
  EXPECT_EQ(TestAlerts::Records()[0].buttons, std::vector<std::string>{"OK"});
  EXPECT_FALSE(window->IsHidden());
  EXPECT_TRUE(FileUntouched(bytes));
  EXPECT_FALSE(fs::exists(fs::path(fFolder.Path()) / ".Pn-Settings.saving"));
  // After the failure the text and the edited value keep 70, which is item 9, while the applied
  // value stays 28. The second "Set" below works from that kept edit.
  EXPECT_EQ(TextOf("tabwidth"), "70");
  EXPECT_EQ(prefs->editTabWidth, 70);
  EXPECT_EQ(prefs->tabWidth, 28);

  // Once the disk has room, "Set" stores what is still shown.
  TestAlerts::Clear();
  ClickNamed("okbutton");
  EXPECT_TRUE(window->IsHidden());
  EXPECT_EQ(ValueAt<int32>(FileBytes(), 136), 70);
  EXPECT_EQ(TestAlerts::Records().size(), 0u);
}

TEST_F(PrefsWindowTest, WithoutASettingsFileSetSaysTheSettingsCannotBeKept)
{
  // A folder in the record's place: the diary runs on the defaults with nothing to
  // save to.
  fs::create_directory(fSettings);
  // The folder has to be in the file's place before this constructor runs, so the preferences and
  // the window are made by hand here.
  prefs = std::make_unique<PnPreference>(fFolder.Path().c_str());
  // The window gets a bare pointer to the preferences, which therefore have to outlive it.
  window = new PrefsWindow(PrefsTestFrame(), prefs.get());
  TestApp::PumpUntilIdle();
  ClickNamed("hobox");
  TestAlerts::Clear();
  TestAlerts::AnswerNext({0});
  ClickNamed("okbutton");
  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  EXPECT_EQ(TestAlerts::Records()[0].text,
            "Could not save the settings file \"" + fSettings.string() +
                "\": it could not be opened when the diary started.");
  EXPECT_FALSE(window->IsHidden());
  // As after a failed write, the edit is kept but not applied.
  EXPECT_FALSE(prefs->showHolidays);
  EXPECT_TRUE(prefs->editShowHolidays);
  // Nothing may have been written into the folder either.
  EXPECT_TRUE(fs::is_empty(fSettings));
}

} // namespace
