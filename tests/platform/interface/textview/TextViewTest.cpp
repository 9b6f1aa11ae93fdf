// BTextView without a window: the model behind the view, driven through its API and
// its KeyDown and MessageReceived hooks. Layout here measures with the kit's built-in
// font metrics, so the numbers do not depend on the fonts installed.
#include <AppDefs.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <TextView.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives a BTextView without a window and checks what each edit does to its text, its selection
// and its two editing hooks. RecordingView writes every InsertText and DeleteText call into one
// list and then passes it on to BTextView, so order and offsets can be compared as strings while
// the text really changes. Press sends keys straight to KeyDown, and Selection renders the
// selection for comparison. The list also holds the calls of the set-up, so tests that count only
// later edits clear it first.
class RecordingView : public BTextView {
public:
  RecordingView()
      : BTextView(BRect(0, 0, 299, 99), "text", BRect(2, 2, 297, 97), B_FOLLOW_ALL_SIDES,
                  B_WILL_DRAW)
  {
  }
  std::vector<std::string> calls;

protected:
  void InsertText(const char* text, int32 length, int32 offset, const text_run_array* runs) override
  {
    // The string is built from pointer and length, so only the inserted bytes are recorded.
    // Inserting " world" at 5 gives "insert  world @5", where the second blank belongs to the
    // text.
    calls.push_back("insert " + std::string(text, length) + " @" + std::to_string(offset) +
                    (runs != nullptr ? " runs" : ""));
    BTextView::InsertText(text, length, offset, runs);
  }
  void DeleteText(int32 start, int32 end) override
  {
    calls.push_back("delete " + std::to_string(start) + "-" + std::to_string(end));
    BTextView::DeleteText(start, end);
  }
};

void Press(BTextView& view, const std::string& bytes)
{
  view.KeyDown(bytes.data(), static_cast<int32>(bytes.size()));
}

// Offsets count bytes, not characters. A caret without a selection shows as two equal numbers,
// such as "4-4".
std::string Selection(const BTextView& view)
{
  int32 start = 0, end = 0;
  view.GetSelection(&start, &end);
  return std::to_string(start) + "-" + std::to_string(end);
}

TEST(TextViewTest, EveryEditReachesTheHooksWithItsOffsets)
{
  RecordingView view;
  // Setting text in an empty view is recorded as an insertion alone, since there is nothing to
  // delete first.
  view.SetText("hello");
  view.Insert(5, " world", 6);
  view.Delete(0, 1);
  view.Select(0, 4);
  Press(view, "J"); // typing over a selection: a deletion, then the insertion
  // The text is now "J world". Backspace at 1 takes the "J" and leaves the caret at 0, where
  // Delete takes the blank, so both are recorded as "delete 0-1".
  view.Select(1, 1);
  Press(view, std::string(1, B_BACKSPACE));
  Press(view, std::string(1, B_DELETE));
  view.Select(view.TextLength(), view.TextLength());
  Press(view, std::string(1, B_RETURN));
  Press(view, std::string(1, B_TAB));
  EXPECT_EQ(view.calls,
            (std::vector<std::string>{"insert hello @0", "insert  world @5", "delete 0-1",
                                      "delete 0-4", "insert J @0", "delete 0-1", "delete 0-1",
                                      "insert \n @5", "insert \t @6"}));
  EXPECT_STREQ(view.Text(), "world\n\t");
}

TEST(TextViewTest, ATextHandedOverWholeIsTheTextAndPassesTheHooks)
{
  // A long text read from a file is taken over without a copy when it has room for
  // the view's gap; either way the view holds that text and its runs, and the hooks
  // see one deletion and one insertion as for any other text.
  for (size_t room : {size_t(0), size_t(4096)}) {
    RecordingView view;
    view.SetStylable(true);
    view.SetText("old");
    view.calls.clear();
    std::string text(300000, 'a');
    // Six bytes replace six, so the length stays 300000 and the second line starts at offset 6,
    // where the second run begins.
    text.replace(0, 6, "first\n");
    text.reserve(text.size() + room);
    // Read after reserve, which may move the bytes. The address is compared below to tell a
    // takeover from a copy.
    const char* bytes = text.data();
    text_run_array runs(2);
    runs.runs[1].offset = 6;
    runs.runs[1].font.SetSize(20);
    view.SetText(std::move(text), &runs);
    EXPECT_EQ(view.TextLength(), 300000);
    EXPECT_EQ(std::string(view.Text(), 6), "first\n");
    EXPECT_EQ(view.ByteAt(299999), 'a');
    // RunArray hands the array to the caller; the unique_ptr frees it on every way out, also when
    // an ASSERT returns early.
    std::unique_ptr<text_run_array> kept(view.RunArray(0, view.TextLength()));
    ASSERT_EQ(kept->Count(), 2);
    EXPECT_EQ(kept->runs[1].font.Size(), 20);
    ASSERT_EQ(view.calls.size(), 2u);
    EXPECT_EQ(view.calls[0], "delete 0-3");
    // Only the start is compared: "insert " is 7 characters and "first\n" is 6, which makes 13.
    EXPECT_EQ(view.calls[1].substr(0, 13), "insert first\n");
    if (room > 0) {
      EXPECT_EQ(view.Text(), bytes) << "taken over, not copied";
    }
    // Text that was taken over must still be editable, so six bytes go in front of it.
    view.Insert(0, "typed ", 6);
    EXPECT_EQ(std::string(view.Text(), 12), "typed first\n");
  }
}

TEST(TextViewTest, BackspaceAndDeleteRemoveWholeCharacters)
{
  RecordingView view;
  // "a" is byte 0, é is 1-3, 日 is 3-6 and "z" is 6-7. The two backspaces from 6 must therefore
  // stop at 3 and at 1, never inside a character.
  view.SetText("a\xC3\xA9\xE6\x97\xA5z"); // a é 日 z
  view.calls.clear();
  view.Select(6, 6);
  Press(view, std::string(1, B_BACKSPACE)); // 日
  Press(view, std::string(1, B_BACKSPACE)); // é
  view.Select(1, 1);
  Press(view, std::string(1, B_DELETE)); // z
  Press(view, std::string(1, B_DELETE)); // nothing left after the caret
  EXPECT_EQ(view.calls, (std::vector<std::string>{"delete 3-6", "delete 1-3", "delete 1-2"}));
  EXPECT_STREQ(view.Text(), "a");
  Press(view, std::string(1, B_LEFT_ARROW));
  Press(view, std::string(1, B_BACKSPACE)); // at the start: nothing to do
  EXPECT_EQ(view.calls.size(), 3u);
}

TEST(TextViewTest, ArrowsStepOverWholeCharactersAndCollapseASelection)
{
  RecordingView view;
  // The literal is split because a hex escape takes in every hex digit after it, so "\xA5b" would
  // be read as one escape. The bytes are "a" at 0, 日 at 1-4, "b" at 4, the line end at 5 and
  // "second" from 6.
  view.SetText("a\xE6\x97\xA5"
               "b\nsecond");
  view.Select(0, 0);
  const std::string right(1, B_RIGHT_ARROW), left(1, B_LEFT_ARROW);
  Press(view, right);
  EXPECT_EQ(Selection(view), "1-1");
  Press(view, right);
  EXPECT_EQ(Selection(view), "4-4");
  Press(view, left);
  EXPECT_EQ(Selection(view), "1-1");
  // With a selection, an arrow only goes to the edge on its side: right from 1-4 gives 4 and not
  // 5.
  view.Select(1, 4);
  Press(view, right);
  EXPECT_EQ(Selection(view), "4-4");
  view.Select(1, 4);
  Press(view, left);
  EXPECT_EQ(Selection(view), "1-1");
  Press(view, std::string(1, B_END));
  EXPECT_EQ(Selection(view), "5-5");
  Press(view, std::string(1, B_DOWN_ARROW));
  // Offset 10 is four characters into "second": the wide character above counts as two narrow
  // ones.
  EXPECT_EQ(Selection(view), "10-10"); // below the same x
  Press(view, std::string(1, B_HOME));
  EXPECT_EQ(Selection(view), "6-6");
}

TEST(TextViewTest, EnterKeepsTheIndentationWithAutoIndent)
{
  RecordingView view;
  view.SetText("\t  item");
  view.Select(7, 7);
  view.SetAutoindent(true);
  // The new line copies the tab and both blanks of the line before, so four bytes go in and the
  // caret moves from 7 to 11.
  Press(view, std::string(1, B_RETURN));
  EXPECT_STREQ(view.Text(), "\t  item\n\t  ");
  EXPECT_EQ(Selection(view), "11-11");
  view.SetAutoindent(false);
  Press(view, std::string(1, B_RETURN));
  EXPECT_STREQ(view.Text(), "\t  item\n\t  \n");
}

TEST(TextViewTest, AReadOnlyViewSelectsButDoesNotChange)
{
  RecordingView view;
  view.SetText("fixed");
  view.MakeEditable(false);
  view.calls.clear();
  view.Select(2, 2);
  Press(view, "x");
  Press(view, std::string(1, B_BACKSPACE));
  // Moving the caret is still allowed. It goes from 2 to 3, which also shows that the refused "x"
  // did not move it.
  Press(view, std::string(1, B_RIGHT_ARROW));
  EXPECT_TRUE(view.calls.empty());
  EXPECT_STREQ(view.Text(), "fixed");
  EXPECT_EQ(Selection(view), "3-3");
}

TEST(TextViewTest, DroppedTextIsInsertedThroughTheHooksAndSelected)
{
  RecordingView view;
  view.SetText("ab");
  view.calls.clear();
  BMessage drop(B_MIME_DATA);
  drop.AddData("text/plain", B_MIME_TYPE, "XY", 2);
  // The drop point is in screen coordinates. The text rectangle starts at x 2, so this is the left
  // edge of the first line and gives offset 0.
  drop.SetDropped(view.ConvertToScreen(BPoint(2, 5))); // before "a"
  view.MessageReceived(&drop);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"insert XY @0"}));
  EXPECT_EQ(Selection(view), "0-2");
  view.MakeEditable(false);
  view.MessageReceived(&drop);
  EXPECT_STREQ(view.Text(), "XYab"); // read-only: no drop
}

TEST(TextViewTest, ACommittedInputMethodStringIsTypedThroughTheHooks)
{
  RecordingView view;
  view.SetText("ab");
  view.Select(1, 1);
  view.calls.clear();
  const std::string japanese = "\xE6\x97\xA5\xE8\xA8\x98"; // 日記
  BMessage started(B_INPUT_METHOD_EVENT);
  started.AddInt32(B_INPUT_METHOD_OPCODE, B_INPUT_METHOD_STARTED);
  view.MessageReceived(&started);
  BMessage composing(B_INPUT_METHOD_EVENT);
  // The same opcode serves for composing and for committing; without the confirmed flag the string
  // is only kept as inline input.
  composing.AddInt32(B_INPUT_METHOD_OPCODE, B_INPUT_METHOD_CHANGED);
  composing.AddString(B_INPUT_METHOD_STRING, "nikki");
  view.MessageReceived(&composing);
  EXPECT_EQ(view.InlineInput(), "nikki");
  EXPECT_TRUE(view.calls.empty()); // pre-edit text is not in the text yet
  BMessage committed(B_INPUT_METHOD_EVENT);
  committed.AddInt32(B_INPUT_METHOD_OPCODE, B_INPUT_METHOD_CHANGED);
  committed.AddString(B_INPUT_METHOD_STRING, japanese.c_str());
  committed.AddBool(B_INPUT_METHOD_CONFIRMED, true);
  view.MessageReceived(&committed);
  BMessage stopped(B_INPUT_METHOD_EVENT);
  stopped.AddInt32(B_INPUT_METHOD_OPCODE, B_INPUT_METHOD_STOPPED);
  view.MessageReceived(&stopped);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"insert " + japanese + " @1"}));
  EXPECT_EQ(std::string(view.Text()), "a" + japanese + "b");
  // The two characters are six bytes, so the caret goes from 1 to 7. They arrive as one insertion,
  // not one for each character.
  EXPECT_EQ(Selection(view), "7-7");
  EXPECT_TRUE(view.InlineInput().empty());
}

TEST(TextViewTest, RunArraysRoundTripThroughTheFlatForm)
{
  RecordingView view;
  view.SetStylable(true);
  view.SetText("one two three");
  BFont big;
  big.SetSize(30);
  rgb_color red = {255, 0, 0, 0};
  // The mask takes only the size from the font. Styling "two" at 4-7 splits the text into three
  // runs: 0-4, 4-7 and 7-13.
  view.SetFontAndColor(4, 7, &big, B_FONT_SIZE, &red);
  int32 length = 0;
  text_run_array* runs = view.RunArray(0, view.TextLength(), &length);
  ASSERT_NE(runs, nullptr);
  EXPECT_EQ(runs->Count(), 3);
  int32 size = 0;
  void* flat = BTextView::FlattenRunArray(runs, &size);
  EXPECT_EQ(size, length);
  int32 used = 0;
  text_run_array* back = BTextView::UnflattenRunArray(flat, size + 10, &used);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(used, size);
  ASSERT_EQ(back->Count(), runs->Count());
  for (int32 i = 0; i < runs->Count(); i++)
    EXPECT_EQ(back->runs[i], runs->runs[i]);

  RecordingView copy;
  copy.SetStylable(true);
  copy.SetText(view.Text(), back);
  BFont font;
  rgb_color color;
  // Offset 5 lies inside "two", so the size and colour found here came through the flat form.
  copy.GetFontAndColor(5, &font, &color);
  EXPECT_EQ(font.Size(), 30);
  EXPECT_EQ(color, red);
  // The flat form is released with free, the run arrays with FreeRunArray.
  std::free(flat);
  BTextView::FreeRunArray(runs);
  BTextView::FreeRunArray(back);
  EXPECT_EQ(BTextView::UnflattenRunArray("garbage", 7), nullptr);
}

TEST(TextViewTest, WordWrapAndOffsetAtOnKnownText)
{
  // Built-in metrics: a 12-pixel font gives ASCII characters 6 pixels.
  RecordingView view;
  view.SetText("aaaa bbbb cccc");
  view.SetTextRect(BRect(0, 0, 59, 99)); // 59 pixels: ten characters
  EXPECT_EQ(view.CountLines(), 2);
  float height = 0;
  BPoint second = view.PointAt(10, &height);
  EXPECT_EQ(second.x, 0);
  EXPECT_GT(second.y, 0);
  // At 6 pixels a character, x 13 is just past the boundary at 12 and gives offset 2. On the
  // second line, which starts at offset 10, the same x gives 12.
  EXPECT_EQ(view.OffsetAt(BPoint(13, 1)), 2);
  EXPECT_EQ(view.OffsetAt(BPoint(13, second.y + 1)), 12);
  view.SetWordWrap(false);
  EXPECT_EQ(view.CountLines(), 1);
  // On one unwrapped line, ten characters of 6 pixels stand before offset 10.
  EXPECT_EQ(view.PointAt(10).x, 60);
}

} // namespace
