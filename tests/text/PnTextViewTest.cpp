// PnTextView without a window: the undo record, the modified flag, dropped files and
// line-end conversion, driven through the view's own key and message hooks.
#include "text/PnTextView.h"
#include "tests/platform/storage/TempFolder.h"
#include "text/UndoClock.h"

#include <AppDefs.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <OS.h>
#include <TypeConstants.h>

#include <functional>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Globals let the capture-less hooks of SetUp reach them. They outlive the fixture, so SetUp
// zeroes both before each test.
std::atomic<int> gBeeps{0};
std::atomic<uint32> gModifiers{0};
// In microseconds, and far enough above zero that a test can also turn the clock back.
constexpr bigtime_t kStartTime = 1000000000;

class PnTextViewTest : public testing::Test {
protected:
  void SetUp() override
  {
    gBeeps = 0;
    gModifiers = 0;
    set_beep_hook([] { gBeeps++; });
    set_modifiers_hook([] { return gModifiers.load(); });
    // The undo record's time stands still until a test moves it on.
    FixUndoClock(kStartTime);
    // A fatal failure here skips the test body, but TearDown still runs and removes the hooks set
    // above.
    ASSERT_FALSE(fFolder.empty());
    fView = std::make_unique<PnTextView>(BRect(0, 0, 299, 99), "textsun", BRect(2, 2, 297, 97),
                                         B_FOLLOW_ALL_SIDES, B_WILL_DRAW, 3);
    // Edits within 50 ms of building the view count as replacements; step past that.
    AdvanceUndoClock(60000);
  }
  // The hooks and the fixed clock are process-wide; left in place, they would carry over into
  // whatever test runs next.
  void TearDown() override
  {
    set_beep_hook(nullptr);
    set_modifiers_hook(nullptr);
    ReleaseUndoClock();
  }

  // One KeyDown for each byte, so keys must be single-byte characters. The undo clock does not
  // move between them, so "abc" arrives as three insertions at one instant.
  void Type(const std::string& keys)
  {
    for (char key : keys)
      fView->KeyDown(&key, 1);
  }
  void Press(char key, int times = 1)
  {
    for (int i = 0; i < times; i++)
      fView->KeyDown(&key, 1);
  }
  std::string Text() const { return fView->Text(); }
  // The selection as "start-end" in byte offsets; a bare caret shows as two equal numbers, such as
  // "3-3".
  std::string Selection() const
  {
    int32 start = 0, end = 0;
    fView->GetSelection(&start, &end);
    return std::to_string(start) + "-" + std::to_string(end);
  }
  // Binary mode keeps carriage returns and NUL bytes as given. The temporary stream is destroyed
  // at the end of its statement, so the file is written and closed before the path is returned.
  std::string MakeFile(const std::string& name, const std::string& bytes)
  {
    std::string path = fFolder + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Hands the view a file drop directly, without a message loop. The point is given in the view's
  // coordinates, while a message carries its drop point in screen coordinates, hence the
  // conversion.
  void Drop(const std::vector<std::string>& paths, BPoint where)
  {
    BMessage drop(B_SIMPLE_DATA);
    for (const std::string& path : paths) {
      entry_ref ref(path);
      drop.AddRef("refs", &ref);
    }
    drop.SetDropped(fView->ConvertToScreen(where));
    fView->MessageReceived(&drop);
  }

  // fTemp must be declared before fFolder, which is initialised from it. Members are destroyed in
  // reverse, so the folder also outlives the view.
  TempFolder fTemp;
  const std::string fFolder = fTemp.Path();
  std::unique_ptr<PnTextView> fView;
};

TEST_F(PnTextViewTest, StartsWithNothingRecordedAndTheSettingsFont)
{
  EXPECT_FALSE(fView->modified);
  EXPECT_EQ(fView->undoKind, PnTextView::kUndoNothing);
  EXPECT_EQ(fView->undoText, "");
  EXPECT_EQ(fView->dayIndex, 3);
  ASSERT_NE(fView->baseFont, nullptr);
  EXPECT_EQ(*fView->baseFont, *be_plain_font);
  // With nothing recorded, Undo answers with a beep and leaves both the text and the modified flag
  // alone.
  fView->Undo();
  EXPECT_EQ(gBeeps, 1);
  EXPECT_EQ(Text(), "");
  EXPECT_FALSE(fView->modified);
}

TEST_F(PnTextViewTest, UndoOfThreeTypedCharactersTogglesThemOutAndIn)
{
  // The three keys adjoin one another and merge into one insertion, so a single Undo removes all
  // of them. Undo then records its own effect, which is why the next one puts them back.
  Type("abc");
  EXPECT_EQ(fView->undoKind, PnTextView::kUndoInsertion);
  // A person's undo presses lie more than 50 ms apart; closer, an undo that inserts
  // would count as replacing what the one before deleted.
  fView->Undo();
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(Selection(), "0-0");
  AdvanceUndoClock(60000);
  fView->Undo();
  EXPECT_EQ(Text(), "abc");
  EXPECT_EQ(Selection(), "3-3");
  AdvanceUndoClock(60000);
  fView->Undo();
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(gBeeps, 0);
}

TEST_F(PnTextViewTest, BackspacesMergeButDeletesAtOneOffsetDoNot)
{
  fView->SetText("abcdef");
  AdvanceUndoClock(60000);
  fView->Select(3, 3);
  // From offset 3 the backspaces remove c, b and a, each ending where the previous one began, so
  // they join into one deletion of "abc".
  Press(B_BACKSPACE, 3);
  EXPECT_EQ(Text(), "def");
  fView->Undo();
  EXPECT_EQ(Text(), "abcdef");
  EXPECT_EQ(Selection(), "3-3");

  fView->Select(0, 0);
  // Here a, b and c all go from offset 0. The record is replaced each time and ends up holding
  // just the c.
  Press(B_DELETE, 3);
  EXPECT_EQ(Text(), "def");
  fView->Undo();
  EXPECT_EQ(Text(), "cdef"); // only the last of the three comes back
}

TEST_F(PnTextViewTest, TypingOverASelectedWordIsUndoneAsOneReplacement)
{
  fView->SetText("one word here");
  AdvanceUndoClock(60000);
  // Offsets 4 to 8 cover "word". The key deletes it and inserts X at the same instant, which makes
  // the two edits one replacement.
  fView->Select(4, 8);
  Type("X");
  EXPECT_EQ(fView->undoKind, PnTextView::kUndoReplacement);
  EXPECT_EQ(Text(), "one X here");
  fView->Undo();
  EXPECT_EQ(Text(), "one word here");
  EXPECT_EQ(Selection(), "4-8");
  fView->Undo(); // a replacement again, the other way round
  EXPECT_EQ(Text(), "one X here");
}

TEST_F(PnTextViewTest, TheSecondCharacterOverAWordIsUndoneAlone)
{
  fView->SetText("one word here");
  AdvanceUndoClock(60000);
  fView->Select(4, 8);
  Type("X");
  AdvanceUndoClock(60000);
  Type("Y");
  EXPECT_EQ(Text(), "one XY here");
  // The record now holds Y alone, inserted at offset 5. X stays, and the caret returns to where Y
  // began.
  fView->Undo();
  EXPECT_EQ(Text(), "one X here");
  EXPECT_EQ(Selection(), "5-5");
}

// The replacement rule at its edge: under 50 ms after a deletion (a clock that went
// back included) an insertion replaces what was deleted; from 50 ms on it stands alone.
TEST_F(PnTextViewTest, AnInsertionReplacesTheDeletionOnlyWithinFiftyMilliseconds)
{
  // The gap between deletion and insertion is in microseconds, so 49999 and 50000 lie on either
  // side of the limit.
  const struct {
    bigtime_t after;
    int32 kind;
  } cases[] = {{0, PnTextView::kUndoReplacement},
               {49999, PnTextView::kUndoReplacement},
               {50000, PnTextView::kUndoInsertion},
               {60000, PnTextView::kUndoInsertion},
               {-1000, PnTextView::kUndoReplacement}};
  for (const auto& c : cases) {
    fView->SetText("one word here");
    // Puts the loading of the text more than 50 ms behind, so that c.after alone decides the
    // outcome.
    AdvanceUndoClock(60000);
    fView->Delete(4, 8);
    AdvanceUndoClock(c.after);
    fView->Insert(4, "X", 1);
    EXPECT_EQ(fView->undoKind, c.kind) << c.after;
    AdvanceUndoClock(60000);
  }
}

TEST_F(PnTextViewTest, UndoingADeletionOfStyledTextBringsTheBytesBackPlain)
{
  fView->SetStylable(true);
  fView->SetText("plain BIG plain");
  BFont big;
  big.SetSize(40);
  // Offsets 6 to 9 are "BIG"; the undo record keeps these bytes but not their font.
  fView->SetFontAndColor(6, 9, &big, B_FONT_SIZE);
  AdvanceUndoClock(60000);
  fView->Delete(6, 9);
  fView->Undo();
  EXPECT_EQ(Text(), "plain BIG plain");
  BFont font;
  fView->GetFontAndColor(7, &font);
  EXPECT_NE(font.Size(), 40); // the style before the gap, not the old one
}

TEST_F(PnTextViewTest, EveryChangeSetsModified)
{
  struct Step {
    const char* name;
    void (*act)(PnTextView&);
  };
  // The steps share one view and their order matters: the insertion gives the deletion its "a",
  // and the deletion gives the undo something to bring back.
  const Step steps[] = {
      {"insert", [](PnTextView& v) { v.Insert(0, "a", 1); }},
      {"delete", [](PnTextView& v) { v.Delete(0, 1); }},
      {"undo", [](PnTextView& v) { v.Undo(); }},
      {"set text", [](PnTextView& v) { v.SetText("x"); }},
  };
  for (const Step& step : steps) {
    fView->modified = false;
    step.act(*fView);
    EXPECT_TRUE(fView->modified) << step.name;
  }
  // Moving the selection is not an edit, so the flag must stay clear.
  fView->Select(0, 1);
  fView->modified = false;
  fView->Select(0, 0);
  EXPECT_FALSE(fView->modified);
}

// Keys as the view's KeyDown takes them, outside the fixture's own helpers.
void Keys(PnTextView& view, const std::string& keys)
{
  for (char key : keys)
    view.KeyDown(&key, 1);
}

void Later()
{
  AdvanceUndoClock(60000);
}

TEST_F(PnTextViewTest, AnEditThatBringsTheTextBackToWhatItsOwnerTookIsNoChange)
{
  const std::string backspace(1, B_BACKSPACE);
  // Some flows capture the backspace string, so a plain function pointer as in the test above
  // would not do.
  struct Flow {
    const char* what;
    std::function<void(PnTextView&)> act;
    bool modified;
  };
  // Clearing the flag marks the text as the owner's; later edits are judged by whether the text
  // equals that one. Length alone does not settle it: an x typed in front and the final line feed
  // rubbed out leave 12 bytes again, but different ones. A flag set by hand, as for restyling,
  // survives even when the text comes back.
  const Flow flows[] = {
      {"typing undone", [](PnTextView& v) { Keys(v, "abc"), v.Undo(); }, false},
      {"typing undone and redone", [](PnTextView& v) { Keys(v, "abc"), v.Undo(), v.Undo(); }, true},
      {"a letter typed and rubbed out", [&](PnTextView& v) { Keys(v, "x" + backspace); }, false},
      {"backspaces undone",
       [&](PnTextView& v) { v.Select(5, 5), Keys(v, backspace + backspace + backspace), v.Undo(); },
       false},
      {"a word typed over, undone", [](PnTextView& v) { v.Select(0, 5), Keys(v, "x"), v.Undo(); },
       false},
      {"a letter typed over with another", [](PnTextView& v) { v.Select(0, 1), Keys(v, "X"); },
       true},
      {"a letter typed over with itself", [](PnTextView& v) { v.Select(0, 1), Keys(v, "h"); },
       false},
      {"the same length rubbed out elsewhere",
       [&](PnTextView& v) { v.Select(0, 0), Keys(v, "x"), v.Select(12, 13), Keys(v, backspace); },
       true},
      {"edits at both ends taken back one by one",
       [&](PnTextView& v) {
         // After the A the text has 13 bytes, so offset 13 is its new end, where the Z goes. The
         // backspaces then take Z and A away separately.
         v.Select(0, 0), Keys(v, "A"), Later();
         v.Select(13, 13), Keys(v, "Z"), Later();
         Keys(v, backspace), v.Select(1, 1), Keys(v, backspace);
       },
       false},
      // The undo record began before the owner took the text: undoing it leaves theirs.
      {"typing the owner took midway, undone",
       [](PnTextView& v) { Keys(v, "a"), v.modified = false, Keys(v, "b"), v.Undo(); }, true},
      {"restyled, then a letter typed and rubbed out",
       [&](PnTextView& v) { v.modified = true, Keys(v, "x" + backspace); }, true},
  };
  for (const Flow& flow : flows) {
    SCOPED_TRACE(flow.what);
    fView->SetText("hello world\n");
    // The text has 12 bytes, so flows that do not select first type at its end.
    fView->Select(12, 12);
    // As an owner that loaded the text: nothing to undo, nothing changed.
    fView->undoKind = PnTextView::kUndoNothing;
    fView->modified = false;
    Later();
    flow.act(*fView);
    EXPECT_EQ(static_cast<bool>(fView->modified), flow.modified) << Text();
  }
}

TEST_F(PnTextViewTest, ConvertReturnsToLFInPlace)
{
  struct Case {
    std::string in, out;
  };
  // A pair counts as one line end and a lone return as another: "\r\r\n\n" holds a return, a pair
  // and a line feed, giving three. "\n\r" is not a pair and gives two.
  const Case cases[] = {
      {"a\r\nb", "a\nb"}, {"a\rb", "a\nb"}, {"\r\r\n\n", "\n\n\n"}, {"end\r", "end\n"},
      {"plain", "plain"}, {"", ""},         {"\n\r", "\n\n"},
  };
  for (const Case& c : cases) {
    std::string buffer = c.in;
    fView->ConvertReturnsToLF(buffer.data());
    // The conversion can shorten the text, but the string keeps its old size; c_str() reads up to
    // the new terminator instead.
    EXPECT_EQ(std::string(buffer.c_str()), c.out) << c.in;
  }
}

TEST_F(PnTextViewTest, ADroppedFileIsInsertedWithLineFeedsAndSelected)
{
  fView->SetText("[]");
  std::string path = MakeFile("crlf.txt", "one\r\ntwo\rthree\n");
  // One pixel inside the character at offset 1, so the drop lands between the brackets.
  Drop({path}, fView->PointAt(1) + BPoint(1, 1));
  EXPECT_EQ(Text(), "[one\ntwo\nthree\n]");
  // The 15 bytes of the file lose one return to the pair, and the 14 left run from offset 1 to 15.
  EXPECT_EQ(Selection(), "1-15");
  EXPECT_EQ(gBeeps, 0);
}

TEST_F(PnTextViewTest, EmptyFilesBeepAndFoldersAreSkipped)
{
  std::string empty = MakeFile("empty.txt", "");
  std::string text = MakeFile("text.txt", "T");
  // One unusable entry does not stop the others: the empty file gives the single beep, the folder
  // and the missing path pass silently, and the last file is inserted.
  Drop({empty, fFolder, fFolder + "/missing", text}, BPoint(3, 3));
  EXPECT_EQ(Text(), "T");
  EXPECT_EQ(gBeeps, 1);
}

TEST_F(PnTextViewTest, AFileTooLargeForATextBeepsAndInsertsNothing)
{
  // Sparse: three gigabytes that take no room on the disk.
  std::string path = MakeFile("huge.txt", "");
  // Text offsets are int32, which ends just below 2 GB. The LL suffix keeps the shift itself from
  // overflowing an int.
  ASSERT_EQ(truncate(path.c_str(), 3LL << 30), 0);
  fView->SetText("kept");
  Drop({path}, BPoint(3, 3));
  EXPECT_EQ(Text(), "kept");
  EXPECT_EQ(gBeeps, 1);
}

TEST_F(PnTextViewTest, AFileWithANulByteIsCutThere)
{
  // The explicit length carries the bytes past the NUL, where the literal alone would end.
  std::string path = MakeFile("nul.bin", std::string("ab\0cd", 5));
  Drop({path}, BPoint(3, 3));
  EXPECT_EQ(Text(), "ab");
}

TEST_F(PnTextViewTest, TwoFilesDroppedWithOptionInsertTheirNamesInReverse)
{
  fView->SetText("<>");
  std::string first = MakeFile("first.txt", "1");
  std::string second = MakeFile("second.txt", "2");
  gModifiers = B_OPTION_KEY;
  Drop({first, second}, fView->PointAt(1) + BPoint(1, 1));
  EXPECT_EQ(Text(), "<second.txtfirst.txt>");
  // The second name stands first, and just its ten bytes are selected, not both names.
  EXPECT_EQ(Selection(), "1-11");
}

TEST_F(PnTextViewTest, AReadOnlyViewTakesNoFiles)
{
  std::string path = MakeFile("text.txt", "T");
  fView->MakeEditable(false);
  Drop({path}, BPoint(3, 3));
  EXPECT_EQ(Text(), "");
}

TEST_F(PnTextViewTest, TheCaretFollowsThePointerWhileFilesOrTextAreDragged)
{
  fView->SetText("0123456789");
  fView->Select(0, 4);
  BMessage files(B_SIMPLE_DATA);
  // The test does not create this file; refs in the message are enough to move the caret.
  entry_ref ref("/tmp/x.txt");
  files.AddRef("refs", &ref);
  fView->MouseMoved(fView->PointAt(6) + BPoint(1, 1), B_INSIDE_VIEW, &files);
  EXPECT_EQ(Selection(), "6-6");
  BMessage text(B_MIME_DATA);
  text.AddString("text/plain", "words");
  fView->MouseMoved(fView->PointAt(3) + BPoint(1, 1), B_INSIDE_VIEW, &text);
  EXPECT_EQ(Selection(), "3-3");
  BMessage other(B_MIME_DATA);
  other.AddInt32("something", 1);
  fView->MouseMoved(fView->PointAt(8) + BPoint(1, 1), B_INSIDE_VIEW, &other);
  EXPECT_EQ(Selection(), "3-3"); // neither files nor text: the caret stays
  gModifiers = B_OPTION_KEY;
  fView->MouseMoved(fView->PointAt(8) + BPoint(1, 1), B_INSIDE_VIEW, &other);
  EXPECT_EQ(Selection(), "8-8"); // any drag with Option held
  // Option is still held here, so it is the missing drag message that keeps the caret in place.
  fView->MouseMoved(fView->PointAt(1) + BPoint(1, 1), B_INSIDE_VIEW, nullptr);
  EXPECT_EQ(Selection(), "8-8"); // no drag, no change
}

TEST_F(PnTextViewTest, SetBaseFontTakesOwnership)
{
  // Copied from the current font before SetBaseFont replaces it. The pointer comparison below
  // shows that the view keeps this very object, so the test must not delete it.
  auto* font = new BFont(fView->baseFont);
  font->SetSize(33);
  fView->SetBaseFont(font);
  EXPECT_EQ(fView->baseFont, font);
  EXPECT_EQ(fView->baseFont->Size(), 33);
}

} // namespace
