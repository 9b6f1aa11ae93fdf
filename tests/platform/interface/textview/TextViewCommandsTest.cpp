// BTextView's keys and clicks that are commands, not text: Tab and the focus, Alt
// chords, the context menu, and the input method where nothing can be typed; through
// the event path a person's input takes.
#include <AppDefs.h>
#include <Clipboard.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <TestApp.h>
#include <TestInput.h>
#include <TestMenus.h>
#include <TextView.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A text view that can undo, as the diary's does.
class UndoingTextView : public BTextView {
public:
  // The text rectangle is in the view's own coordinates, so the frame is moved to the origin
  // before the inset: both views get (2, 2) to (237, 97), wherever they stand in the window.
  // B_NAVIGABLE lets keyboard navigation reach the view.
  UndoingTextView(BRect frame, const char* name)
      : BTextView(frame, name, frame.OffsetToCopy(0, 0).InsetByCopy(2, 2), B_FOLLOW_NONE,
                  B_WILL_DRAW | B_NAVIGABLE)
  {
  }
  undo_state UndoState(bool*) const override
  {
    return canUndo ? B_UNDO_TYPING : B_UNDO_UNAVAILABLE;
  }
  // Only counts the call, so a test can tell that the command arrived without any text changing.
  void Undo(BClipboard*) override { undone++; }
  bool canUndo = false;
  int undone = 0;
};

// Counts each B_CANCEL that arrives, then hands every message on to BWindow as usual.
class CancelWindow : public BWindow {
public:
  CancelWindow() : BWindow(BRect(100, 100, 599, 399), "text", B_TITLED_WINDOW, 0) {}
  void MessageReceived(BMessage* message) override
  {
    if (message->what == B_CANCEL)
      cancels++;
    BWindow::MessageReceived(message);
  }
  int cancels = 0;
};

// Gives each test a shown window with two text views side by side, the first one focused. Views
// are touched with the window locked, through Locked or the small readers below; keys and clicks
// go through TestInput without the lock.
class TextViewCommandsTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    fWindow = new CancelWindow;
    fFirst = new UndoingTextView(BRect(0, 0, 239, 99), "first");
    fSecond = new UndoingTextView(BRect(250, 0, 489, 99), "second");
    fWindow->AddChild(fFirst);
    fWindow->AddChild(fSecond);
    fWindow->Show();
    Locked([&] { fFirst->MakeFocus(true); });
  }
  void TearDown() override
  {
    // An assertion that fails while a menu is open leaves the test early, so the menu has to be
    // closed here before its window goes.
    while (TestMenus::OpenCount() > 0)
      TestMenus::PressKey(B_ESCAPE);
    // Quit must be called with the window locked. It destroys the window and its views, so nothing
    // is unlocked or deleted afterwards.
    fWindow->Lock();
    fWindow->Quit();
    TestApp::PumpUntilIdle();
  }
  // Pumps after unlocking, so whatever the action set off has been handled by the time this
  // returns.
  template <typename Action> void Locked(Action action)
  {
    fWindow->Lock();
    action();
    fWindow->Unlock();
    TestApp::PumpUntilIdle();
  }
  void Press(uint32 key, uint32 modifiers = 0) { TestInput::PressKey(fWindow, key, modifiers); }
  std::string Text(BTextView* view)
  {
    fWindow->Lock();
    // Copied while locked, since the pointer belongs to the view and the next edit may change what
    // it points to.
    std::string text = view->Text();
    fWindow->Unlock();
    return text;
  }
  BView* Focus()
  {
    fWindow->Lock();
    BView* focus = fWindow->CurrentFocus();
    fWindow->Unlock();
    return focus;
  }
  // Null leaves the clipboard empty: the clearing is still committed, so nothing remains from an
  // earlier test or case. The data goes in without its terminator.
  void PutOnClipboard(const char* text)
  {
    be_clipboard->Lock();
    be_clipboard->Clear();
    if (text != nullptr)
      be_clipboard->Data()->AddData("text/plain", B_MIME_TYPE, text, strlen(text));
    be_clipboard->Commit();
    be_clipboard->Unlock();
  }
  // The open context menu as a person reads it: each item's label, with a "-" before
  // those that cannot be chosen.
  std::vector<std::string> OpenMenu()
  {
    std::vector<std::string> items;
    for (int32 i = 0; i < TestMenus::ItemCount(); i++) {
      const std::string label = TestMenus::ItemLabel(i);
      // Items without a label are left out, so the expected lists hold only commands.
      if (!label.empty())
        items.push_back((TestMenus::IsItemEnabled(i) ? "" : "-") + label);
    }
    return items;
  }

  // Clicks the open menu's item that reads label.
  static void ChooseItem(const std::string& label)
  {
    // Returns void because ASSERT_EQ and FAIL leave the function with a plain return; a failure
    // here is recorded, but the calling test goes on.
    for (int32 i = 0; i < TestMenus::ItemCount(); i++) {
      if (TestMenus::ItemLabel(i) == label) {
        ASSERT_EQ(TestMenus::ClickItem(i), B_OK) << label;
        return;
      }
    }
    FAIL() << "no item " << label;
  }

  CancelWindow* fWindow = nullptr;
  UndoingTextView* fFirst = nullptr;
  UndoingTextView* fSecond = nullptr;
};

TEST_F(TextViewCommandsTest, TabTypesWhereTheTextTakesItAndControlTabAlwaysMovesTheFocus)
{
  // Shift-Tab types a tab as well here, hence two of them and an unmoved focus.
  Press(B_TAB);
  Press(B_TAB, B_SHIFT_KEY);
  EXPECT_EQ(Text(fFirst), "\t\t");
  EXPECT_EQ(Focus(), fFirst);
  // B_COMMAND_KEY is the Control key of these chords, and B_SHIFT_KEY reverses the direction.
  Press(B_TAB, B_COMMAND_KEY);
  EXPECT_EQ(Focus(), fSecond);
  Press(B_TAB, B_COMMAND_KEY | B_SHIFT_KEY);
  EXPECT_EQ(Focus(), fFirst);
  EXPECT_EQ(Text(fFirst), "\t\t") << "Control-Tab types nothing";

  // A one-line entry and a read-only text pass Tab on.
  Locked([&] { fFirst->SetTabChangesFocus(true); });
  Press(B_TAB);
  EXPECT_EQ(Focus(), fSecond);
  // The second view is made read-only while it has the focus, so the Shift-Tab that follows starts
  // from a text that cannot take it.
  Locked([&] { fSecond->MakeEditable(false); });
  Press(B_TAB, B_SHIFT_KEY);
  EXPECT_EQ(Focus(), fFirst);
  EXPECT_EQ(Text(fFirst), "\t\t");
  EXPECT_EQ(Text(fSecond), "");
}

TEST_F(TextViewCommandsTest, AltChordsTypeNothingAndEscapeGoesToTheWindow)
{
  Press('x', B_OPTION_KEY);
  Press('.', B_OPTION_KEY);
  Press('E', B_OPTION_KEY | B_SHIFT_KEY);
  // The plain key shows that typing works, so a text of just "a" means the three chords before it
  // typed nothing.
  Press('a');
  EXPECT_EQ(Text(fFirst), "a");
  Press(B_ESCAPE);
  EXPECT_EQ(fWindow->cancels, 1);
  Press(B_ESCAPE, B_SHIFT_KEY);
  EXPECT_EQ(fWindow->cancels, 1) << "only a plain Escape cancels";
}

TEST_F(TextViewCommandsTest, TheContextMenuOffersWhatCanActOnTheTextAsItStands)
{
  const std::vector<std::string> all = {"Undo", "Cut", "Copy", "Paste", "Select All"};
  // In the read-only case undo is available and the clipboard holds text, yet Undo and Paste are
  // disabled; Copy and Select All stay, as they change nothing.
  const struct {
    const char* name;
    bool editable;
    bool selection;
    bool canUndo;
    const char* clipboard;
    std::vector<std::string> items;
  } cases[] = {
      {"empty text, empty clipboard",
       true,
       false,
       false,
       nullptr,
       {"-Undo", "-Cut", "-Copy", "-Paste", "-Select All"}},
      {"a selection and text to paste",
       true,
       true,
       true,
       "pasted",
       {"Undo", "Cut", "Copy", "Paste", "Select All"}},
      {"read-only with a selection",
       false,
       true,
       true,
       "pasted",
       {"-Undo", "-Cut", "Copy", "-Paste", "Select All"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PutOnClipboard(c.clipboard);
    Locked([&] {
      fFirst->MakeEditable(c.editable);
      // The case's name picks the text: one starting with 'e' gets an empty text, any other "one
      // two". A new case has to be named accordingly.
      fFirst->SetText(c.name[0] == 'e' ? "" : "one two");
      // Selected after SetText, because the offsets refer to the new text; 0 to 3 covers "one".
      fFirst->Select(0, c.selection ? 3 : 0);
      fFirst->canUndo = c.canUndo;
      fFirst->MakeFocus(true);
    });
    TestInput::PressFunctionKey(fWindow, B_CONTEXT_MENU_KEY);
    ASSERT_EQ(TestMenus::OpenCount(), 1);
    EXPECT_EQ(OpenMenu(), c.items);
    // Closed before the next case, which expects exactly one open menu.
    TestMenus::PressKey(B_ESCAPE);
  }
}

TEST_F(TextViewCommandsTest, RightClickMenuKeyAndShiftF10OpenTheMenuWhoseItemsAct)
{
  PutOnClipboard("pasted");
  Locked([&] {
    fFirst->SetText("one two");
    fFirst->canUndo = true;
  });
  // A right click beside the selection puts the caret there; the menu then pastes.
  Locked([&] { fFirst->Select(0, 3); });
  // The point is inside the first view but right of its text, so the caret goes to offset 7 and
  // the paste gives "one twopasted". Had "one" stayed selected, the paste would have replaced it.
  TestInput::Click(fWindow, BPoint(200, 10), 1, 0, B_SECONDARY_MOUSE_BUTTON);
  ASSERT_EQ(TestMenus::OpenCount(), 1);
  ChooseItem("Paste");
  EXPECT_EQ(Text(fFirst), "one twopasted");

  TestInput::PressFunctionKey(fWindow, B_F10_KEY, B_SHIFT_KEY);
  ASSERT_EQ(TestMenus::OpenCount(), 1);
  // The selection made from this menu has to outlast it, as the Cut from the next menu is expected
  // to empty the text.
  ChooseItem("Select All");
  TestInput::PressFunctionKey(fWindow, B_CONTEXT_MENU_KEY);
  ChooseItem("Cut");
  EXPECT_EQ(Text(fFirst), "");
  TestInput::PressFunctionKey(fWindow, B_CONTEXT_MENU_KEY);
  // Enabled even though the text is now empty, since canUndo was set at the start.
  ChooseItem("Undo");
  EXPECT_EQ(fFirst->undone, 1);
  EXPECT_EQ(TestMenus::OpenCount(), 0);
}

TEST_F(TextViewCommandsTest, TheInputMethodIsOffWhereNothingCanBeTyped)
{
  EXPECT_TRUE(TestInput::InputMethodEnabled(fWindow));
  Locked([&] { fFirst->MakeEditable(false); });
  EXPECT_FALSE(TestInput::InputMethodEnabled(fWindow)) << "off at once for the focused view";
  // Text committed all the same must not get into the read-only view.
  TestInput::Commit(fWindow, "日本");
  EXPECT_EQ(Text(fFirst), "");
  Press(B_TAB, B_COMMAND_KEY);
  EXPECT_TRUE(TestInput::InputMethodEnabled(fWindow)) << "on again in an editable text";
  TestInput::Commit(fWindow, "日本");
  EXPECT_EQ(Text(fSecond), "日本");
  // With both views editable again, moving the focus must leave the input method on.
  Locked([&] { fFirst->MakeEditable(true); });
  Press(B_TAB, B_COMMAND_KEY);
  EXPECT_TRUE(TestInput::InputMethodEnabled(fWindow));
}

} // namespace
