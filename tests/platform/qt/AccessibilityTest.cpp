// The kit's windows as a screen reader reads them through Qt: the tree, roles, names,
// states, places on the screen, actions and what is announced.
#include "AccessibilityFixture.h"

#include <QApplication>

#include <Alert.h>
#include <Application.h>
#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <PictureButton.h>
#include <ScrollBar.h>
#include <StringView.h>
#include <Tab.h>
#include <TabView.h>
#include <TestAlerts.h>
#include <TestInput.h>
#include <TextView.h>

using namespace accessibility_fixture;

namespace {

// Keeps the codes of the messages that reach the window, in the order they arrive, so a test can
// compare them with the actions it performed.
class RecordingWindow : public BWindow {
public:
  RecordingWindow() : BWindow(BRect(100, 100, 499, 399), "Notes", B_TITLED_WINDOW, 0) {}
  void MessageReceived(BMessage* message) override
  {
    // The top byte of a four-character code is its first character: 'btn ' shifted by 24 gives 'b'
    // and is recorded, while a code beginning with an underscore goes to BWindow and stays out of
    // the list.
    if ((message->what >> 24) == '_')
      BWindow::MessageReceived(message);
    else
      received.push_back(message->what);
  }
  std::vector<uint32> received;
};

// One window with one of each kind of view.
class AccessibilityTest : public Listening {
protected:
  // Builds the whole window before Show, then pumps the loop before asking for its node. The tests
  // rely on these positions, labels and the order of adding, so a view added here changes the
  // child count they expect.
  void SetUp() override
  {
    Listening::SetUp();
    window = new RecordingWindow;
    auto* bar = new BMenuBar(BRect(0, 0, 399, 19), "menu bar");
    auto* file = new BMenu("File");
    file->AddItem(new BMenuItem("Save", new BMessage('save'), 'S'));
    auto* wrap = new BMenuItem("Wrap lines", new BMessage('wrap'));
    // The one marked item, so that the menu test has both a checked and an unchecked item to read.
    wrap->SetMarked(true);
    file->AddItem(wrap);
    bar->AddItem(file);
    window->AddChild(bar);
    fSave = new BButton(BRect(10, 30, 89, 54), "save", "Save", new BMessage('btn '));
    window->AddChild(fSave);
    fWrapBox = new BCheckBox(BRect(100, 30, 199, 54), "wrap", "Wrap", new BMessage('chk '));
    window->AddChild(fWrapBox);
    BPicture off;
    BPicture on;
    auto* picture =
        new BPictureButton(BRect(210, 30, 229, 49), "next", &off, &on, new BMessage('next'));
    // The button shows pictures and has no text of its own, so this label is what gives its node a
    // name.
    picture->SetAccessibleLabel("Next week");
    window->AddChild(picture);
    auto* box = new BBox(BRect(10, 60, 199, 159), "box");
    box->SetLabel("Today");
    // The frame is in the box's coordinates: left 5 and top 20 inside a box at (10, 60) put the
    // text at (15, 80) in the window.
    box->AddChild(new BStringView(BRect(5, 20, 150, 35), "label", "Monday"));
    window->AddChild(box);
    auto* tabs = new BTabView(BRect(210, 60, 389, 159), "tabs");
    tabs->AddTab(new BView(BRect(0, 0, 50, 50), "first page", 0, 0), new BTab);
    tabs->AddTab(new BView(BRect(0, 0, 50, 50), "second page", 0, 0), new BTab);
    // The labels differ from the page views' names, so a tab that read "first page" would not be
    // found by the tests.
    tabs->TabAt(0)->SetLabel("Week");
    tabs->TabAt(1)->SetLabel("Year");
    window->AddChild(tabs);
    text = new BTextView(BRect(10, 170, 189, 269), "text", BRect(0, 0, 179, 99), B_FOLLOW_NONE,
                         B_WILL_DRAW | B_NAVIGABLE);
    text->SetAccessibleLabel("text");
    window->AddChild(text);
    // A bar with a range of its own: one that scrolls the text view takes the text's height.
    fBar2 = new BScrollBar(BRect(190, 170, 204, 269), "scroller", nullptr, 0, 100, B_VERTICAL);
    fBar2->SetAccessibleLabel("scroller");
    window->AddChild(fBar2);
    // The menu is titled "12" but the field around it is labelled "Size", and it is the label that
    // the combo box node is expected to carry.
    auto* sizes = new BMenu("12");
    sizes->AddItem(new BMenuItem("12", new BMessage('size')));
    window->AddChild(new BMenuField(BRect(210, 170, 389, 194), "size", "Size", sizes));
    // A bare view without an accessible label: it stands for the pane with an empty name.
    window->AddChild(new BView(BRect(210, 200, 389, 269), "calendar", 0, 0));
    window->Show();
    TestApp::PumpUntilIdle();
    fRoot = WindowNode(window);
    // A fatal failure in SetUp skips the test's body, which uses fRoot unchecked; TearDown still
    // runs and closes the window.
    ASSERT_NE(fRoot, nullptr);
  }
  void TearDown() override
  {
    window->Lock();
    // Quit must be called with the window locked and destroys it, so no Unlock follows and the
    // view pointers are dead from here on. The pump lets the closing finish before the base class
    // tears down.
    window->Quit();
    TestApp::PumpUntilIdle();
    Listening::TearDown();
  }

  // The window owns the views added to it, so these pointers are borrowed. A test that takes a
  // view out of the window has to delete it itself, as is done with fSave below.
  RecordingWindow* window = nullptr;
  BButton* fSave = nullptr;
  BCheckBox* fWrapBox = nullptr;
  BTextView* text = nullptr;
  BScrollBar* fBar2 = nullptr;
  QAccessibleInterface* fRoot = nullptr;
};

TEST_F(AccessibilityTest, TheWindowIsAFrameNamedByItsTitleHoldingItsViews)
{
  EXPECT_EQ(fRoot->role(), QAccessible::Window);
  EXPECT_EQ(fRoot->text(QAccessible::Name), QStringLiteral("Notes"));
  // Ten views are added to the window itself; the text inside the box, the tabs and the menu's
  // items belong to nodes further down and do not count here.
  EXPECT_EQ(fRoot->childCount(), 10);
  for (int i = 0; i < fRoot->childCount(); i++) {
    // Parent and child links must agree in both directions, or a reader walking up from a view and
    // on to its neighbour would lose its place.
    EXPECT_EQ(fRoot->child(i)->parent(), fRoot);
    EXPECT_EQ(fRoot->indexOfChild(fRoot->child(i)), i);
  }
  QAccessibleInterface* label = Find(fRoot, QAccessible::StaticText, QStringLiteral("Monday"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->parent(), Find(fRoot, QAccessible::Grouping, QStringLiteral("Today")));
}

// Looks nodes up by role and name together, because a name alone is ambiguous here: "Save" is both
// a menu item and a push button. The empty names are expected values too: the menu bar, the tab
// list and the bare pane have nothing to say.
TEST_F(AccessibilityTest, EveryKindOfViewHasItsRoleAndName)
{
  const struct {
    QAccessible::Role role;
    const char* name;
  } cases[] = {
      {QAccessible::MenuBar, ""},
      {QAccessible::PopupMenu, "File"},
      {QAccessible::MenuItem, "Save"},
      {QAccessible::MenuItem, "Wrap lines"},
      {QAccessible::PushButton, "Save"},
      {QAccessible::CheckBox, "Wrap"},
      {QAccessible::PushButton, "Next week"},
      {QAccessible::Grouping, "Today"},
      {QAccessible::StaticText, "Monday"},
      {QAccessible::PageTabList, ""},
      {QAccessible::PageTab, "Week"},
      {QAccessible::PageTab, "Year"},
      {QAccessible::EditableText, "text"},
      {QAccessible::ScrollBar, "scroller"},
      {QAccessible::ComboBox, "Size"},
      {QAccessible::Pane, ""},
  };
  for (const auto& c : cases)
    EXPECT_NE(Find(fRoot, c.role, QString::fromUtf8(c.name)), nullptr) << c.name;
  // A view's name is the program's word for it, never what a listener hears.
  for (const char* viewName : {"menu bar", "tabs", "calendar", "box", "save", "wrap", "next"})
    EXPECT_EQ(FindNamed(fRoot, QString::fromUtf8(viewName)), nullptr) << viewName;
}

TEST_F(AccessibilityTest, MenuItemsTellTheirMarksAndShortcuts)
{
  QAccessibleInterface* file = Find(fRoot, QAccessible::PopupMenu, QStringLiteral("File"));
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(file->childCount(), 2);
  EXPECT_TRUE(file->state().hasPopup);
  QAccessibleInterface* saveItem = file->child(0);
  EXPECT_EQ(saveItem->parent(), file);
  // The item was made with the shortcut character 'S' alone; the modifier is added in what is read
  // out. The same string must come back through the action interface, where a reader may ask for
  // it instead.
  EXPECT_EQ(saveItem->text(QAccessible::Accelerator), QStringLiteral("Ctrl+S"));
  EXPECT_EQ(
      saveItem->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
      QStringList{QStringLiteral("Ctrl+S")});
  EXPECT_FALSE(saveItem->state().checked);
  EXPECT_TRUE(file->child(1)->state().checked);
  EXPECT_TRUE(file->child(1)->state().checkable);
}

TEST_F(AccessibilityTest, StatesFollowTheViews)
{
  // The nodes are looked up once and kept, so the checks after the changes prove that an existing
  // node reads the view's present state and not a copy from when it was found.
  QAccessibleInterface* button = Find(fRoot, QAccessible::PushButton, QStringLiteral("Save"));
  QAccessibleInterface* check = Find(fRoot, QAccessible::CheckBox, QStringLiteral("Wrap"));
  QAccessibleInterface* textNode = Find(fRoot, QAccessible::EditableText, QStringLiteral("text"));
  ASSERT_TRUE(button && check && textNode);
  EXPECT_TRUE(button->state().focusable);
  EXPECT_FALSE(button->state().disabled);
  EXPECT_FALSE(button->state().invisible);
  EXPECT_TRUE(textNode->state().editable);

  // Views are changed with their window locked. The lock is released before the nodes are asked
  // again.
  window->Lock();
  fSave->SetEnabled(false);
  fWrapBox->SetValue(B_CONTROL_ON);
  text->MakeEditable(false);
  text->MakeFocus();
  window->Unlock();
  EXPECT_TRUE(button->state().disabled);
  EXPECT_TRUE(check->state().checked);
  EXPECT_TRUE(textNode->state().readOnly);
  EXPECT_FALSE(textNode->state().editable);
  EXPECT_TRUE(textNode->state().focused);
  // The focus can be reached from two sides, the node's own state and the window's focusChild, and
  // both must name the text view.
  EXPECT_EQ(fRoot->focusChild(), textNode);

  QAccessibleInterface* year = Find(fRoot, QAccessible::PageTab, QStringLiteral("Year"));
  QAccessibleInterface* week = Find(fRoot, QAccessible::PageTab, QStringLiteral("Week"));
  // No tab has been chosen in SetUp, so this also fixes that the first one starts out selected.
  EXPECT_TRUE(week->state().selected);
  EXPECT_FALSE(year->state().selected);
}

TEST_F(AccessibilityTest, BoundsStandWhereTheViewsAreOnTheScreen)
{
  QWidget* host = dynamic_cast<QtHostWindow*>(window->_Host());
  // The screen position of the content's top left corner, taken from the host widget so that the
  // test does not depend on where the window was really placed.
  const QPoint origin = host->mapToGlobal(QPoint(0, 0));
  QAccessibleInterface* button = Find(fRoot, QAccessible::PushButton, QStringLiteral("Save"));
  // A BRect includes its right and bottom edges: 10 to 89 is 80 wide and 30 to 54 is 25 high,
  // which is the size a QRect is given.
  EXPECT_EQ(button->rect(), QRect(origin + QPoint(10, 30), QSize(80, 25)));
  QAccessibleInterface* label = Find(fRoot, QAccessible::StaticText, QStringLiteral("Monday"));
  EXPECT_EQ(label->rect().topLeft(), origin + QPoint(15, 80));
  // The point (20, 40) lies within the button's 10 to 89 by 30 to 54, so the hit test must return
  // the button and not the window.
  EXPECT_EQ(fRoot->childAt(origin.x() + 20, origin.y() + 40), button);
}

TEST_F(AccessibilityTest, ActionsDoWhatAPersonDoes)
{
  QAccessibleInterface* button = Find(fRoot, QAccessible::PushButton, QStringLiteral("Save"));
  QAccessibleInterface* check = Find(fRoot, QAccessible::CheckBox, QStringLiteral("Wrap"));
  QAccessibleInterface* year = Find(fRoot, QAccessible::PageTab, QStringLiteral("Year"));
  QAccessibleInterface* saveItem = Find(fRoot, QAccessible::MenuItem, QStringLiteral("Save"));
  QAccessibleInterface* scroller = Find(fRoot, QAccessible::ScrollBar, QStringLiteral("scroller"));
  ASSERT_TRUE(button && check && year && saveItem && scroller);

  // The offered action depends on the control: a button is pressed, a check box toggled. Readers
  // pick by these names, so the lists must match exactly.
  EXPECT_EQ(button->actionInterface()->actionNames(),
            QStringList{QAccessibleActionInterface::pressAction()});
  EXPECT_EQ(check->actionInterface()->actionNames(),
            QStringList{QAccessibleActionInterface::toggleAction()});
  button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  check->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  // The item is invoked without its menu having been opened.
  saveItem->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  year->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  // Messages are delivered by the loop, so it has to run before the list is read.
  TestApp::PumpUntilIdle();
  // The order is that of the doAction calls. Choosing the tab adds no entry; its effect shows in
  // the selected state instead.
  EXPECT_EQ(window->received, (std::vector<uint32>{'btn ', 'chk ', 'save'}));
  EXPECT_TRUE(check->state().checked);
  EXPECT_TRUE(year->state().selected);

  ASSERT_NE(scroller->valueInterface(), nullptr);
  EXPECT_EQ(scroller->valueInterface()->maximumValue().toDouble(), 100);
  // The value set through Qt is read back twice, from the node and from the scroll bar itself, to
  // show that the view moved and not just the number reported for it.
  scroller->valueInterface()->setCurrentValue(40);
  EXPECT_EQ(scroller->valueInterface()->currentValue().toDouble(), 40);
  window->Lock();
  EXPECT_EQ(fBar2->Value(), 40);
  window->Unlock();

  window->Lock();
  fSave->SetEnabled(false);
  window->Unlock();
  // A disabled button offers no action at all, so a reader does not propose a press that would do
  // nothing.
  EXPECT_TRUE(button->actionInterface()->actionNames().isEmpty());
}

// Makes one real change of each kind and expects exactly one announcement for it on the right
// node; a count of 2 would mean that a listener hears the same thing twice.
TEST_F(AccessibilityTest, ChangesAreAnnounced)
{
  QAccessibleInterface* button = Find(fRoot, QAccessible::PushButton, QStringLiteral("Save"));
  QAccessibleInterface* check = Find(fRoot, QAccessible::CheckBox, QStringLiteral("Wrap"));
  QAccessibleInterface* scroller = Find(fRoot, QAccessible::ScrollBar, QStringLiteral("scroller"));
  window->Lock();
  fSave->MakeFocus();
  fSave->SetLabel("Save now");
  fWrapBox->SetValue(B_CONTROL_ON);
  fBar2->SetValue(30);
  window->Unlock();
  EXPECT_EQ(CountTold(QAccessible::Focus, button), 1);
  EXPECT_EQ(CountTold(QAccessible::NameChanged, button), 1);
  // Read through the node found earlier, since looking for a push button called "Save" would no
  // longer find it.
  EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Save now"));
  EXPECT_EQ(CountTold(QAccessible::StateChanged, check), 1);
  EXPECT_EQ(CountTold(QAccessible::ValueChanged, scroller), 1);
}

TEST_F(AccessibilityTest, AViewThatLeavesTakesItsObjectsAlong)
{
  const int before = fRoot->childCount();
  QAccessibleInterface* button = Find(fRoot, QAccessible::PushButton, QStringLiteral("Save"));
  // The id is taken while the node still exists. After the view is deleted the pointer may not be
  // used, but the id can still be looked up, and must lead to nothing.
  const QAccessible::Id id = QAccessible::uniqueId(button);
  window->Lock();
  // RemoveSelf hands the view back to the caller, who then has to delete it.
  fSave->RemoveSelf();
  delete fSave;
  window->Unlock();
  EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
  EXPECT_EQ(fRoot->childCount(), before - 1);
  EXPECT_EQ(Find(fRoot, QAccessible::PushButton, QStringLiteral("Save")), nullptr);
}

// Go waits until the alert is answered, so the nodes are read by a callback while it is open. The
// callback copies what it finds into these strings, and the checks follow once Go has returned and
// the alert's nodes are no longer needed.
TEST_F(AccessibilityTest, AnAlertReadsAsAnAlertWithItsTextAndButtons)
{
  QString role;
  QString name;
  QString text;
  QStringList buttons;
  QString label;
  QString defaultButton;
  QString focusedButton;
  QString focusedAfterTab;
  TestAlerts::Clear();
  TestAlerts::AnswerNext({0});
  TestAlerts::WhileNextIsOpen([&] {
    auto* host = dynamic_cast<QtHostWindow*>(QApplication::activeModalWidget());
    QAccessibleInterface* frame =
        host != nullptr ? QAccessible::queryAccessibleInterface(host) : nullptr;
    // Leaving early keeps the strings empty, so the checks at the end fail instead of the callback
    // reading a null node.
    if (frame == nullptr || frame->childCount() != 1)
      return;
    QAccessibleInterface* alert = frame->child(0);
    // "other" marks a wrong role, as distinct from the empty string left when the callback did not
    // get this far.
    role = alert->role() == QAccessible::AlertMessage ? "alert" : "other";
    name = alert->text(QAccessible::Name);
    text = alert->text(QAccessible::Description);
    for (int i = 0; i < alert->childCount(); i++) {
      QAccessibleInterface* button = alert->child(i);
      if (button->role() == QAccessible::StaticText)
        label = button->text(QAccessible::Name);
      // A button is listed if it can also be pressed, in child order, which is expected to be the
      // order given to the alert.
      if (button->role() == QAccessible::PushButton &&
          button->actionInterface()->actionNames().contains(
              QAccessibleActionInterface::pressAction()))
        buttons << button->text(QAccessible::Name);
      if (button->role() == QAccessible::PushButton && button->state().defaultButton)
        defaultButton = button->text(QAccessible::Name);
      if (button->role() == QAccessible::PushButton && button->state().focused)
        focusedButton = button->text(QAccessible::Name);
    }
    // Tab moves the focus to the other button, and the screen reader is told so.
    Recorded().clear();
    // Takes the first alert among the program's windows; the key press needs the kit's window, not
    // Qt's host.
    BWindow* kitAlert = nullptr;
    for (int32 i = 0; i < be_app->CountWindows() && kitAlert == nullptr; i++)
      kitAlert = dynamic_cast<BAlert*>(be_app->WindowAt(i));
    TestInput::PressKey(kitAlert, B_TAB);
    TestApp::PumpUntilIdle();
    for (const Told& told : Recorded()) {
      // A later focus announcement overwrites an earlier one, so the name kept is where the focus
      // came to rest. With two buttons, Tab from "Save" leads to "Don't save".
      if (told.type == QAccessible::Focus && told.node->role() == QAccessible::PushButton)
        focusedAfterTab = told.node->text(QAccessible::Name);
    }
  });
  (new BAlert("Diary", "Save changes to the diary file?", "Don't save", "Save"))->Go();
  EXPECT_EQ(role, QStringLiteral("alert"));
  EXPECT_EQ(name, QStringLiteral("Diary"));
  EXPECT_EQ(text, QStringLiteral("Save changes to the diary file?"));
  EXPECT_EQ(buttons, (QStringList{QStringLiteral("Don't save"), QStringLiteral("Save")}));
  // The question is read in two places, as the alert's description and as a text node among its
  // children.
  EXPECT_EQ(label, QStringLiteral("Save changes to the diary file?"));
  EXPECT_EQ(defaultButton, QStringLiteral("Save"));
  EXPECT_EQ(focusedButton, QStringLiteral("Save"));
  EXPECT_EQ(focusedAfterTab, QStringLiteral("Don't save"));
}

} // namespace
