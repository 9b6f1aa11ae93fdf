// PnTextView in a window, driven headless through the same event path a person's key
// presses, clicks, drops and input method take.
#include "tests/platform/storage/TempFolder.h"
#include "text/PnTextView.h"
#include "text/UndoClock.h"

#include <AppDefs.h>
#include <Clipboard.h>
#include <InterfaceDefs.h>
#include <OS.h>
#include <TestApp.h>
#include <TestInput.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Each test gets its own window, view and temporary folder. The helpers take the window's lock
// themselves and release it before events are pumped or sent, so a test calls them without holding
// it. Offsets are in bytes, as the view counts them, not in characters.
class PnTextViewGuiTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_FALSE(fFolder.empty());
    // The undo record's time stands still until a test moves it on.
    FixUndoClock(1000000000);
    fWindow = new BWindow(BRect(100, 100, 499, 299), "diary", B_TITLED_WINDOW, 0);
    fView = new PnTextView(BRect(0, 0, 399, 199), "textsun", BRect(2, 2, 397, 197),
                           B_FOLLOW_ALL_SIDES, B_WILL_DRAW, 0);
    // The window owns the view from here on, so quitting the window deletes both.
    fWindow->AddChild(fView);
    fWindow->Show();
    TestApp::PumpUntilIdle();
    fWindow->Lock();
    // Key presses go to the focus view, so without this the typed text would not reach fView.
    fView->MakeFocus(true);
    fWindow->Unlock();
    TestApp::PumpUntilIdle();
    TestApp::ResetBeeps();
    // Insertions within 50 ms of building the view count as replacements.
    AdvanceUndoClock(60000);
  }
  void TearDown() override
  {
    fWindow->Lock();
    // Quit() wants the looper locked and destroys the window, so there is no Unlock() after it and
    // neither fWindow nor fView may be used again.
    fWindow->Quit();
    TestApp::PumpUntilIdle();
    // The fixed clock is shared by the whole program, so it is let go here rather than left
    // standing for whatever runs next.
    ReleaseUndoClock();
  }

  void SetText(const char* text)
  {
    fWindow->Lock();
    fView->SetText(text);
    fWindow->Unlock();
    // Moves 60 ms on, past the 50 ms limit, so that what a test types next is not taken for part
    // of this SetText().
    AdvanceUndoClock(60000);
  }
  void Select(int32 start, int32 end)
  {
    fWindow->Lock();
    fView->Select(start, end);
    fWindow->Unlock();
  }
  void Undo()
  {
    // As the undo command does; a person's presses lie more than 50 ms apart.
    fWindow->Lock();
    // The view has one undo step that works as a toggle: a second call in a row redoes what the
    // first undid.
    fView->Undo();
    fWindow->Unlock();
    TestApp::PumpUntilIdle();
    AdvanceUndoClock(60000);
  }
  void Press(uint32 key, int times = 1, uint32 modifiers = 0)
  {
    for (int i = 0; i < times; i++)
      TestInput::PressKey(fWindow, key, modifiers);
  }
  std::string Text()
  {
    fWindow->Lock();
    // Text() points into the view's own buffer, so the copy has to be made while the lock is held.
    std::string text = fView->Text();
    fWindow->Unlock();
    return text;
  }
  std::string Selection()
  {
    int32 start = 0, end = 0;
    fWindow->Lock();
    fView->GetSelection(&start, &end);
    fWindow->Unlock();
    return std::to_string(start) + "-" + std::to_string(end);
  }
  // The window point in the middle of the character at offset.
  BPoint PointOf(int32 offset)
  {
    fWindow->Lock();
    float height = 0;
    BPoint point = fView->PointAt(offset, &height);
    // One pixel in from the left edge puts the point on this character but still nearest to the
    // boundary before it. A drop at PointOf(1) therefore goes in at offset 1.
    point.x += 1;
    point.y += height / 2;
    // The view is a direct child of the window, so its parent's coordinates are the window's.
    BPoint inWindow = fView->ConvertToParent(point);
    fWindow->Unlock();
    return inWindow;
  }
  std::string MakeFile(const std::string& name, const std::string& bytes)
  {
    std::string path = fFolder + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  void PutOnClipboard(const char* text)
  {
    ASSERT_TRUE(be_clipboard->Lock());
    be_clipboard->Clear();
    // The length leaves out the terminating zero, as text/plain data carries its size with it.
    be_clipboard->Data()->AddData("text/plain", B_MIME_TYPE, text, std::strlen(text));
    be_clipboard->Commit();
    be_clipboard->Unlock();
  }

  TempFolder fTemp;
  // Initialised from fTemp, so it must stay declared after it.
  const std::string fFolder = fTemp.Path();
  BWindow* fWindow = nullptr;
  PnTextView* fView = nullptr;
};

// Characters of several bytes count as one key press each, like ASCII ones.
const char* const kThreeCharacters[] = {"abc", "äöü", "日本語"};

TEST_F(PnTextViewGuiTest, ThreeTypedCharactersUndoRedoAndUndoAgain)
{
  for (const char* typed : kThreeCharacters) {
    SCOPED_TRACE(typed);
    SetText("");
    // The caret is expected at the byte length: 3 for "abc", 6 for "äöü" and 9 for "日本語".
    std::string end = std::to_string(std::strlen(typed));
    // The clock stands still during the typing, and the three characters make one undo step.
    TestInput::Type(fWindow, typed);
    EXPECT_EQ(Text(), typed);
    Undo();
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Selection(), "0-0");
    Undo();
    EXPECT_EQ(Text(), typed);
    EXPECT_EQ(Selection(), end + "-" + end);
    Undo();
    EXPECT_EQ(Text(), "");
    // Back to the empty text the view began with: nothing is changed.
    EXPECT_FALSE(fView->modified);
  }
  EXPECT_EQ(TestApp::BeepCount(), 0);
}

TEST_F(PnTextViewGuiTest, ThreeBackspacesComeBackTogether)
{
  for (const char* word : kThreeCharacters) {
    SCOPED_TRACE(word);
    std::string text = std::string("di") + word;
    std::string end = std::to_string(text.size());
    SetText(text.c_str());
    Select(static_cast<int32>(text.size()), static_cast<int32>(text.size()));
    Press(B_BACKSPACE, 3);
    EXPECT_EQ(Text(), "di");
    Undo();
    EXPECT_EQ(Text(), text);
    EXPECT_EQ(Selection(), end + "-" + end);
  }
}

TEST_F(PnTextViewGuiTest, ThreeDeletesGiveBackOnlyTheLast)
{
  SetText("diary");
  Select(0, 0);
  Press(B_DELETE, 3);
  EXPECT_EQ(Text(), "ry");
  Undo();
  // The deletes took "d", "i" and "a" in turn. Unlike backspaces they do not add up in the record,
  // so just the "a" returns, with the caret after it.
  EXPECT_EQ(Text(), "ary");
  EXPECT_EQ(Selection(), "1-1");
}

TEST_F(PnTextViewGuiTest, OneCharacterOverADoubleClickedWordUndoesToTheWordSelected)
{
  SetText("a quiet day");
  // Offset 4 is the "i" of "quiet", which fills bytes 2 to 7.
  TestInput::Click(fWindow, PointOf(4), 2); // "quiet"
  EXPECT_EQ(Selection(), "2-7");
  TestInput::Type(fWindow, "Z");
  EXPECT_EQ(Text(), "a Z day");
  Undo();
  EXPECT_EQ(Text(), "a quiet day");
  EXPECT_EQ(Selection(), "2-7");
}

TEST_F(PnTextViewGuiTest, TheSecondOfTwoCharactersOverAWordIsUndoneAlone)
{
  SetText("a quiet day");
  TestInput::Click(fWindow, PointOf(4), 2);
  TestInput::Type(fWindow, "Z");
  // Puts more than 50 ms between the two characters, so that "Y" counts as an insertion of its own
  // and not as part of replacing the word.
  AdvanceUndoClock(60000);
  TestInput::Type(fWindow, "Y");
  EXPECT_EQ(Text(), "a ZY day");
  Undo();
  EXPECT_EQ(Text(), "a Z day");
  EXPECT_EQ(Selection(), "3-3");
}

TEST_F(PnTextViewGuiTest, UndoWithNothingRecordedBeeps)
{
  SetText("");
  Undo();
  EXPECT_EQ(TestApp::BeepCount(), 1);
  EXPECT_EQ(Text(), "");
}

TEST_F(PnTextViewGuiTest, CutAndCopyWithNothingSelectedKeepTheClipboard)
{
  PutOnClipboard("older");
  SetText("new text");
  Select(3, 3);
  Press('c', 1, B_COMMAND_KEY);
  Press('x', 1, B_COMMAND_KEY);
  EXPECT_EQ(Text(), "new text");
  Press('v', 1, B_COMMAND_KEY);
  // "older" arriving at offset 3 shows that neither the copy nor the cut emptied the clipboard or
  // put anything else there.
  EXPECT_EQ(Text(), "newolder text");

  // With a selection they do take it.
  Select(0, 3);
  Press('x', 1, B_COMMAND_KEY);
  EXPECT_EQ(Text(), "older text");
  Select(10, 10);
  Press('v', 1, B_COMMAND_KEY);
  EXPECT_EQ(Text(), "older textnew");
}

TEST_F(PnTextViewGuiTest, ADroppedCrLfFileArrivesWithLineFeeds)
{
  SetText("[]");
  std::string path = MakeFile("week.txt", "Monday\r\nTuesday\r\n");
  TestInput::DropFiles(fWindow, PointOf(1), {path});
  EXPECT_EQ(Text(), "[Monday\nTuesday\n]");
  // The 17 bytes of the file become 15 once both carriage returns are gone, and all that was
  // inserted is selected: 1 to 16.
  EXPECT_EQ(Selection(), "1-16");
}

TEST_F(PnTextViewGuiTest, TwoFilesDroppedWithAltInsertTheirNamesInReverseOrder)
{
  SetText("<>");
  std::string first = MakeFile("first.txt", "1");
  std::string second = MakeFile("second.txt", "2");
  // The modifier has to be down while the drop is handled; it makes the view insert the files'
  // names instead of their contents.
  TestInput::HoldModifiers(B_OPTION_KEY);
  TestInput::DropFiles(fWindow, PointOf(1), {first, second});
  TestInput::ReleaseModifiers();
  EXPECT_EQ(Text(), "<second.txtfirst.txt>");
  // Both names go in at the drop point, so the later one pushes the earlier to the right. The
  // selection covers just the last one inserted, the 10 bytes of "second.txt".
  EXPECT_EQ(Selection(), "1-11");
}

TEST_F(PnTextViewGuiTest, AJapaneseStringCommittedByAnInputMethodIsInserted)
{
  SetText("[]");
  Select(1, 1);
  TestInput::Preedit(fWindow, "\xE3\x81\xAB\xE3\x81\xA3\xE3\x81\x8D"); // にっき
  // Text still being composed is kept apart from the diary text, in InlineInput(), until it is
  // committed.
  EXPECT_EQ(Text(), "[]");
  fWindow->Lock();
  EXPECT_EQ(fView->InlineInput(), "\xE3\x81\xAB\xE3\x81\xA3\xE3\x81\x8D");
  fWindow->Unlock();
  TestInput::Commit(fWindow, "\xE6\x97\xA5\xE8\xA8\x98"); // 日記
  EXPECT_EQ(Text(), "[\xE6\x97\xA5\xE8\xA8\x98]");
  // Two characters of three bytes each, put in at offset 1, leave the caret at 7.
  EXPECT_EQ(Selection(), "7-7");
  EXPECT_EQ(fView->undoKind, PnTextView::kUndoInsertion);
  EXPECT_EQ(fView->insertStart, 1);
  EXPECT_EQ(fView->insertEnd, 7);
  Undo();
  EXPECT_EQ(Text(), "[]");
}

// Undo and redo bring what they changed into sight, wherever the view was scrolled
// to and whatever was restyled meanwhile.
TEST_F(PnTextViewGuiTest, UndoAndRedoScrollWhatTheyChangedIntoView)
{
  std::string text;
  for (int i = 10; i < 70; i++)
    text += "line " + std::to_string(i) + " of the diary\n"; // 21 bytes each
  auto lineStart = [](int32 line) { return line * 21; };
  // The range [start, end) shown whole.
  auto shown = [&](int32 start, int32 end) {
    fWindow->Lock();
    float height = 0;
    float top = fView->PointAt(start).y;
    // The end is exclusive, so the last character is at end - 1; max() keeps an empty range on its
    // start. One is taken off the height because a BRect's bottom is itself a row inside it.
    float bottom = fView->PointAt(std::max(start, end - 1), &height).y + height - 1;
    BRect bounds = fView->Bounds();
    fWindow->Unlock();
    return top >= bounds.top && bottom <= bounds.bottom;
  };
  auto scrollTo = [&](float y) {
    fWindow->Lock();
    fView->ScrollTo(BPoint(0, y));
    fWindow->Unlock();
    TestApp::PumpUntilIdle();
  };
  struct Case {
    const char* what;
    int32 start, end;  // what the edit takes away
    const char* typed; // typed over it, or cut when null
    float scrolledTo;
    // The line to restyle, counted in the text after the edit. In the first case 56 of the 60
    // lines are left, so 55 is the last one.
    int32 restyledLine;
  } cases[] = {
      {"four lines cut near the top, undone from the end", lineStart(2), lineStart(6), nullptr,
       2000, 55},
      {"a word cut near the end, undone from the top", lineStart(57) + 8, lineStart(57) + 10,
       nullptr, 0, 3},
      {"four lines typed over near the end, undone from the top", lineStart(50), lineStart(54), "x",
       0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetText(text.c_str());
    Select(c.start, c.end);
    if (c.typed != nullptr)
      TestInput::Type(fWindow, c.typed);
    else
      Press('x', 1, B_COMMAND_KEY);
    AdvanceUndoClock(60000);
    scrollTo(c.scrolledTo);
    Select(lineStart(c.restyledLine), lineStart(c.restyledLine) + 20);
    fWindow->Lock();
    BFont large(be_plain_font);
    large.SetSize(30);
    // The larger size changes the height of a line after the edit was recorded, so a scroll
    // position remembered from then would no longer fit; the view has to work from the present
    // layout. The restyling must not replace the recorded edit either, or the undo below would not
    // bring the text back.
    fView->SetFontAndColor(&large, B_FONT_SIZE);
    fWindow->Unlock();
    // The place of the edit must be out of sight first, or the checks after the undo would pass
    // without any scrolling.
    ASSERT_FALSE(shown(c.start, c.start));

    Undo();
    EXPECT_EQ(Text(), text);
    EXPECT_TRUE(shown(c.start, c.end));
    scrollTo(c.scrolledTo);
    ASSERT_FALSE(shown(c.start, c.start));
    Undo(); // and redone: the place where it went is in sight
    // After the redo the range is as long as what was typed: one byte for "x", and none for a cut,
    // where just the place itself must show.
    int32 typed = c.typed != nullptr ? static_cast<int32>(std::strlen(c.typed)) : 0;
    EXPECT_TRUE(shown(c.start, c.start + typed));
  }
}

} // namespace
