// The roles a program gives its views beyond their classes, read through Qt as a
// screen reader reads them: a table drawn by one view with its cells and headers, a
// list, check boxes acting as a radio pair, a fStatus text, a menu field's choice and
// a window's description.
#include "AccessibilityFixture.h"

#include <CheckBox.h>
#include <Menu.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <StringView.h>
#include <View.h>

#include <string>

using namespace accessibility_fixture;

namespace {

// Two rows of three days under three headers; the cursor is on one day.
class DaysGrid : public BView {
public:
  DaysGrid() : BView(BRect(10, 10, 159, 89), "grid", B_FOLLOW_NONE, B_WILL_DRAW | B_NAVIGABLE)
  {
    SetAccessibleLabel("March");
  }
  // An empty path means the view itself, which has three headers and six cells. Parts 0 to 2 are
  // the headers and 3 to 8 the cells; a part has no parts of its own.
  int32 CountAccessibleParts(const accessible_path& path) const override
  {
    return path.empty() ? 3 + 6 : 0;
  }
  void GetAccessibleDescription(const accessible_path& path,
                                accessible_description* description) const override
  {
    // The base class fills the description first, and the lines below replace what differs for the
    // table and its parts.
    BView::GetAccessibleDescription(path, description);
    if (path.empty()) {
      description->role = B_ACCESSIBLE_TABLE;
      description->rowCount = 2;
      description->columnCount = 3;
      return;
    }
    const int32 part = path[0];
    // Drops whatever state the base put in, so that a part is selected or focused only as decided
    // below.
    description->state = 0;
    if (part < 3) {
      description->role = B_ACCESSIBLE_COLUMN_HEADER;
      // Picks one letter by index: part 1 gives "T".
      description->name = std::string(1, "MTW"[part]);
      description->column = part;
      description->frame = BRect(part * 50, 0, part * 50 + 49, 19);
      return;
    }
    // Cells are counted along the rows after the three headers. Part 8 is cell 5: "day 6", row 1,
    // column 2, with a frame from (100, 50) to (149, 79), which ends in the view's bottom right
    // corner.
    const int32 cell = part - 3;
    description->role = B_ACCESSIBLE_TABLE_CELL;
    description->name = "day " + std::to_string(cell + 1);
    description->row = cell / 3;
    description->column = cell % 3;
    description->frame = BRect(description->column * 50, 20 + description->row * 30,
                               description->column * 50 + 49, 49 + description->row * 30);
    // The cursor's cell is selected whether or not the grid has the focus, but focused only while
    // it has.
    if (cell == cursor) {
      description->state |= B_ACCESSIBLE_SELECTED;
      if (IsFocus())
        description->state |= B_ACCESSIBLE_FOCUSED;
    }
  }
  void MoveCursor(int32 to)
  {
    // The cursor moves before the event goes out, so a listener that asks at once is told about
    // the new cell. The event takes a part's number, not a cell's: cell 0 is part 3.
    cursor = to;
    _AccessibleEvent(B_ACCESSIBLE_PART_FOCUSED, 3 + to);
  }
  // Cell 4 is "day 5", in row 1 and column 1.
  int32 cursor = 4;
};

class AccessibleRolesTest : public Listening {
protected:
  void SetUp() override
  {
    Listening::SetUp();
    window = new BWindow(BRect(100, 100, 499, 399), "Roles", B_TITLED_WINDOW, 0);
    fGrid = new DaysGrid;
    window->AddChild(fGrid);
    fJapanese = new BCheckBox(BRect(200, 10, 389, 29), "djbox", "Date in Japanese", nullptr);
    fEnglish = new BCheckBox(BRect(200, 30, 389, 49), "debox", "Date in English", nullptr);
    for (BCheckBox* box : {fJapanese, fEnglish}) {
      // Changes how the boxes are read while they stay check boxes, so their action is still a
      // toggle.
      box->SetAccessibleRole(B_ACCESSIBLE_RADIO_BUTTON);
      window->AddChild(box);
    }
    fEnglish->SetValue(B_CONTROL_ON);
    // Starts empty, so the node has no name yet and its test has to find it by role.
    fStatus = new BStringView(BRect(200, 60, 389, 79), "matchcount", "");
    fStatus->SetAccessibleRole(B_ACCESSIBLE_STATUS);
    window->AddChild(fStatus);
    fFamilies = new BMenu("");
    for (const char* family : {"Serif", "Sans"}) {
      auto* styles = new BMenu(family);
      for (const char* style : {"Book", "Bold"})
        styles->AddItem(new BMenuItem(style, new BMessage('styl')));
      // Each family's menu keeps its own mark, apart from the mark among the families. The choice
      // is therefore the marked family followed by the marked style inside it: item 1 and its item
      // 1 give "Sans Bold".
      styles->SetRadioMode(true);
      fFamilies->AddItem(styles);
    }
    fFamilies->SetRadioMode(true);
    fFamilies->ItemAt(1)->SetMarked(true);
    fFamilies->SubmenuAt(1)->ItemAt(1)->SetMarked(true);
    window->AddChild(new BMenuField(BRect(200, 90, 389, 114), "", "Font", fFamilies));
    window->Show();
    TestApp::PumpUntilIdle();
    fRoot = WindowNode(window);
    ASSERT_NE(fRoot, nullptr);
  }
  void TearDown() override
  {
    window->Lock();
    // Quit takes the locked window and destroys it, so there is nothing left to unlock.
    window->Quit();
    TestApp::PumpUntilIdle();
    Listening::TearDown();
  }
  // Runs a change with the window locked and unlocks it afterwards. The action must leave the
  // window alive, because Unlock is called on it next.
  template <typename Action> void Locked(Action action)
  {
    window->Lock();
    action();
    window->Unlock();
  }

  BWindow* window = nullptr;
  DaysGrid* fGrid = nullptr;
  BCheckBox* fJapanese = nullptr;
  BCheckBox* fEnglish = nullptr;
  BStringView* fStatus = nullptr;
  BMenu* fFamilies = nullptr;
  QAccessibleInterface* fRoot = nullptr;
};

TEST_F(AccessibleRolesTest, AViewsOwnTableHasCellsByRowAndColumnUnderTheirHeaders)
{
  QAccessibleInterface* table = Find(fRoot, QAccessible::Table, QStringLiteral("March"));
  ASSERT_NE(table, nullptr);
  QAccessibleTableInterface* rows = table->tableInterface();
  ASSERT_NE(rows, nullptr);
  // The header row is not counted among the rows.
  EXPECT_EQ(rows->rowCount(), 2);
  EXPECT_EQ(rows->columnCount(), 3);
  EXPECT_EQ(rows->columnDescription(1), QStringLiteral("T"));
  // Row 1, column 2 is cell 1 * 3 + 2 = 5, whose name counts from one.
  QAccessibleInterface* cell = rows->cellAt(1, 2);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->role(), QAccessible::Cell);
  EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("day 6"));
  QAccessibleTableCellInterface* place = cell->tableCellInterface();
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(place->rowIndex(), 1);
  EXPECT_EQ(place->columnIndex(), 2);
  EXPECT_EQ(place->table(), table);
  ASSERT_EQ(place->columnHeaderCells().size(), 1);
  EXPECT_EQ(place->columnHeaderCells()[0]->role(), QAccessible::ColumnHeader);
  EXPECT_EQ(place->columnHeaderCells()[0]->text(QAccessible::Name), QStringLiteral("W"));
  // The grid has no focus yet, so this shows that the selection does not depend on it.
  ASSERT_EQ(rows->selectedCells().size(), 1);
  EXPECT_EQ(rows->selectedCells()[0]->text(QAccessible::Name), QStringLiteral("day 5"));
}

TEST_F(AccessibleRolesTest, TheFocusOnATablesCellIsHeardAsThatCell)
{
  Locked([&] { fGrid->MakeFocus(true); });
  QAccessibleInterface* table = Find(fRoot, QAccessible::Table, QStringLiteral("March"));
  QAccessibleInterface* fifth = table->tableInterface()->cellAt(1, 1);
  // The focus went to the grid as a whole, yet what must be announced is the cell under its
  // cursor.
  EXPECT_EQ(CountTold(QAccessible::Focus, fifth), 1) << "the table's focus is its cursor's";
  EXPECT_EQ(fRoot->focusChild(), fifth);
  EXPECT_TRUE(fifth->state().focused);
  Locked([&] { fGrid->MoveCursor(0); });
  QAccessibleInterface* first = table->tableInterface()->cellAt(0, 0);
  EXPECT_EQ(CountTold(QAccessible::Focus, first), 1);
  EXPECT_EQ(fRoot->focusChild(), first);
  // The node of the old cell is still held and must have given up the focus along with the cursor.
  EXPECT_FALSE(fifth->state().focused);
}

TEST_F(AccessibleRolesTest, CheckBoxesOfAPairReadAsRadioButtons)
{
  QAccessibleInterface* japaneseNode =
      Find(fRoot, QAccessible::RadioButton, QStringLiteral("Date in Japanese"));
  QAccessibleInterface* englishNode =
      Find(fRoot, QAccessible::RadioButton, QStringLiteral("Date in English"));
  ASSERT_TRUE(japaneseNode && englishNode);
  EXPECT_TRUE(englishNode->state().checked);
  EXPECT_FALSE(japaneseNode->state().checked);
  EXPECT_TRUE(japaneseNode->state().checkable);
  EXPECT_EQ(japaneseNode->actionInterface()->actionNames(),
            QStringList{QAccessibleActionInterface::toggleAction()});
}

TEST_F(AccessibleRolesTest, AStatusTextIsAStatusWhoseChangesAreTold)
{
  QAccessibleInterface* node = nullptr;
  for (int i = 0; i < fRoot->childCount() && node == nullptr; i++) {
    if (fRoot->child(i)->role() == QAccessible::StatusBar)
      node = fRoot->child(i);
  }
  ASSERT_NE(node, nullptr);
  Locked([&] { fStatus->SetText("3 matches"); });
  EXPECT_EQ(node->text(QAccessible::Name), QStringLiteral("3 matches"));
  EXPECT_EQ(CountTold(QAccessible::NameChanged, node), 1);
}

TEST_F(AccessibleRolesTest, AMenuFieldTellsItsChoiceAndWhenItChanges)
{
  QAccessibleInterface* field = Find(fRoot, QAccessible::ComboBox, QStringLiteral("Font"));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(QAccessible::Value), QStringLiteral("Sans Bold"));
  EXPECT_EQ(field->text(QAccessible::Description), QStringLiteral("Sans Bold"));
  // A new choice takes two marks, the family and then its style. "Bold" stays marked under "Sans",
  // but no longer counts once "Serif" is the marked family.
  Locked([&] {
    fFamilies->ItemAt(0)->SetMarked(true);
    fFamilies->SubmenuAt(0)->ItemAt(0)->SetMarked(true);
  });
  EXPECT_EQ(field->text(QAccessible::Value), QStringLiteral("Serif Book"));
  // At least one and not exactly one, since the two marks may each be announced.
  EXPECT_GE(CountTold(QAccessible::DescriptionChanged, field), 1);
  EXPECT_GE(CountTold(QAccessible::ValueChanged, field), 1);
}

TEST_F(AccessibleRolesTest, AWindowsDescriptionIsSaidAfterItsTitle)
{
  Locked([&] { window->SetAccessibleDescription("Week of 1 March 2026 to 7 March 2026"); });
  // The description must leave the name alone, so a reader can say the title first and the rest
  // after it.
  EXPECT_EQ(fRoot->text(QAccessible::Name), QStringLiteral("Roles"));
  EXPECT_EQ(fRoot->text(QAccessible::Description),
            QStringLiteral("Week of 1 March 2026 to 7 March 2026"));
}

} // namespace
