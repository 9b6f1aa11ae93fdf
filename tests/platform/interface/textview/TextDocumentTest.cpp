/*
 * Checks the document behind a text view: its text, selection and styles, and the way edits travel
 * through a client's hooks. An edit call reaches the client with its final offsets, and the client
 * carries it out by calling back into the document, so a client that does nothing would stop the
 * edit. Most tests set no client and look at the outcome alone. Styles are mainly told apart by
 * font size, read back as pairs of offset and size. Runs only differ within a text once the
 * document has been made stylable, which is why many tests start with that call.
 */
#include <TextDocument.h>
#include <TextDocumentClient.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records every hook call, then performs it as a view's base hooks do.
class RecordingClient : public TextDocumentClient {
public:
  // The client registers itself with the document, so the hooks are active as soon as it exists.
  explicit RecordingClient(TextDocument& document) : fDocument(document)
  {
    document.SetClient(this);
  }
  void InsertText(const char* text, int32 length, int32 offset, const text_run_array* runs) override
  {
    calls.push_back("insert " + std::string(text, length) + " @" + std::to_string(offset) +
                    (runs != nullptr ? " runs" : ""));
    // Uses PerformInsert and not Insert, because Insert comes back to this hook and would never
    // end. The same holds for PerformDelete below.
    fDocument.PerformInsert(text, length, offset, runs);
  }
  void DeleteText(int32 start, int32 end) override
  {
    calls.push_back("delete " + std::to_string(start) + "-" + std::to_string(end));
    fDocument.PerformDelete(start, end);
  }
  std::vector<std::string> calls;

private:
  TextDocument& fDocument;
};

BFont SizedFont(float size)
{
  BFont font;
  font.SetSize(size);
  return font;
}

// Boils the runs of the whole text down to where each starts and how large its font is. For an
// empty text the run array still has one run, so the result is not empty then.
std::vector<std::pair<int32, float>> Sizes(const TextDocument& document)
{
  std::vector<std::pair<int32, float>> sizes;
  auto runs = document.RunArray(0, document.TextLength());
  for (int32 i = 0; i < runs->Count(); i++)
    sizes.emplace_back(runs->runs[i].offset, runs->runs[i].font.Size());
  return sizes;
}

TEST(TextDocumentTest, EveryKindOfChangeGoesThroughTheHooksWithItsOffsets)
{
  TextDocument document;
  RecordingClient client(document);
  // The document is empty here, so only an insert is reported. The later SetText finds eight bytes
  // and reports their removal first.
  document.SetText("hello", 5, nullptr);
  document.Insert(5, " world", 6, nullptr);
  document.Delete(0, 1);
  document.Select(0, 4); // "ello"
  // Replacing a selection is a removal followed by an insert at its start: "ello world" loses 0-4
  // and gets "J" at 0, which leaves the seven bytes of "J world". That is why the insert at 99 is
  // reported at 7.
  document.ReplaceSelection("J", 1, nullptr);
  document.Insert(99, "!", 1, nullptr); // clamped to the end
  document.Delete(3, 1);                // an empty range changes nothing
  document.SetText("new", 3, nullptr);
  EXPECT_EQ(client.calls, (std::vector<std::string>{"insert hello @0", "insert  world @5",
                                                    "delete 0-1", "delete 0-4", "insert J @0",
                                                    "insert ! @7", "delete 0-8", "insert new @0"}));
  EXPECT_STREQ(document.Text(), "new");
}

TEST(TextDocumentTest, TypingOverASelectionLeavesTheCaretAfterTheNewText)
{
  TextDocument document;
  document.SetText("one two three", 13, nullptr);
  document.Select(4, 7);
  // The caret goes to the start of the selection plus the length of the new text, 4 + 1 = 5, and
  // nothing stays selected.
  document.ReplaceSelection("2", 1, nullptr);
  EXPECT_STREQ(document.Text(), "one 2 three");
  EXPECT_EQ(document.SelectionStart(), 5);
  EXPECT_EQ(document.SelectionEnd(), 5);
}

TEST(TextDocumentTest, SelectionFollowsEditsAroundIt)
{
  TextDocument document;
  document.SetText("0123456789", 10, nullptr);
  document.Select(4, 6);
  // Two bytes before the selection move it from 4-6 to 6-8.
  document.Insert(0, "ab", 2, nullptr);
  EXPECT_EQ(document.SelectionStart(), 6);
  // Removing 5-7 takes the selection's first byte. Its start falls back to 5, where the removal
  // began, and its end moves from 8 to 6.
  document.Delete(5, 7); // overlaps the start of the selection
  EXPECT_EQ(document.SelectionStart(), 5);
  EXPECT_EQ(document.SelectionEnd(), 6);
  document.Insert(10, "zz", 2, nullptr); // after it
  EXPECT_EQ(document.SelectionEnd(), 6);
}

TEST(TextDocumentTest, InsertedTextTakesTheStyleBeforeItOrItsOwnRuns)
{
  TextDocument document;
  document.SetStylable(true);
  text_run_array runs(2);
  runs.runs[0] = {0, SizedFont(10), {}};
  runs.runs[1] = {3, SizedFont(20), {}};
  document.SetText("aaabbb", 6, &runs);
  // Offset 3 is both the end of the small run and the start of the large one. The new byte joins
  // the small one, so the large one now starts at 4.
  document.Insert(3, "x", 1, nullptr); // at a run edge: the style before it
  EXPECT_EQ(Sizes(document), (std::vector<std::pair<int32, float>>{{0, 10}, {4, 20}}));
  document.Insert(0, "y", 1, nullptr); // at the start: the style of the first byte
  EXPECT_EQ(Sizes(document), (std::vector<std::pair<int32, float>>{{0, 10}, {5, 20}}));
  text_run_array own(1);
  own.runs[0] = {0, SizedFont(30), {}};
  // Runs that come with the text win over the style before it. Their offsets count from the
  // inserted text, so offset 0 here means 5 in the document.
  document.Insert(5, "zz", 2, &own);
  EXPECT_EQ(Sizes(document), (std::vector<std::pair<int32, float>>{{0, 10}, {5, 30}, {7, 20}}));
  // Takes "x", "zz" and one "b", so the run of size 30 disappears completely and the outer two
  // meet at 4.
  document.Delete(4, 8); // across both edges
  EXPECT_EQ(Sizes(document), (std::vector<std::pair<int32, float>>{{0, 10}, {4, 20}}));
  EXPECT_STREQ(document.Text(), "yaaabb");
}

TEST(TextDocumentTest, SetFontAndColorModesChangeOnlyTheirProperties)
{
  TextDocument document;
  document.SetStylable(true);
  BFont mono;
  ASSERT_EQ(mono.SetFamilyAndStyle("DejaVu Sans Mono", "Bold"), B_OK);
  mono.SetSize(30);
  const rgb_color red = {255, 0, 0, 0};
  const rgb_color blue = {0, 0, 255, 0};
  document.SetText("abcdef", 6, nullptr);

  document.Select(0, 2);
  // The mask chooses which properties are taken from the font, so the bold mono face must not come
  // along with the size. The colour has its own pointer, and null leaves it alone.
  document.SetFontAndColor(&mono, B_FONT_SIZE, &red);
  document.Select(2, 4);
  document.SetFontAndColor(&mono, B_FONT_FAMILY_AND_STYLE, nullptr);
  document.Select(4, 6);
  // Without a font the mask has nothing to apply, so only the colour changes although it says
  // B_FONT_ALL.
  document.SetFontAndColor(nullptr, B_FONT_ALL, &blue);
  // Byte 5 was made blue just before and must keep that colour while its font is replaced. This
  // splits the last pair and makes the fourth run.
  document.Select(5, 6);
  document.SetFontAndColor(&mono, B_FONT_ALL, nullptr);

  BFont plain;
  struct Case {
    int32 offset;
    const char* family;
    float size;
    rgb_color color;
  };
  // One offset for the start of each run that the steps above should have left: 0-2, 2-4, 4-5 and
  // 5-6. Properties no step touched are compared with those of a default font.
  const Case cases[] = {
      {0, plain.FamilyName(), 30, red},
      {2, "DejaVu Sans Mono", plain.Size(), {}},
      {4, plain.FamilyName(), plain.Size(), blue},
      {5, "DejaVu Sans Mono", 30, blue},
  };
  for (const Case& c : cases) {
    BFont font;
    rgb_color color;
    document.GetFontAndColor(c.offset, &font, &color);
    EXPECT_STREQ(font.FamilyName(), c.family) << c.offset;
    EXPECT_EQ(font.Size(), c.size) << c.offset;
    EXPECT_EQ(color, c.color) << c.offset;
  }
  EXPECT_EQ(document.RunArray(0, 6)->Count(), 4);
}

TEST(TextDocumentTest, WithNothingSelectedTheTypingStyleAppliesToTheNextText)
{
  TextDocument document;
  document.SetStylable(true);
  document.SetText("ab", 2, nullptr);
  document.Select(1, 1);
  BFont big = SizedFont(40);
  // With a caret there are no bytes to change, so the size is kept for the next typed text.
  document.SetFontAndColor(&big, B_FONT_SIZE, nullptr);
  EXPECT_EQ(Sizes(document).size(), 1u); // nothing changed yet
  document.ReplaceSelection("X", 1, nullptr);
  // The second letter gets the size as well, so the large run covers bytes 1 and 2 and "b" follows
  // at 3 in its old size.
  document.ReplaceSelection("Y", 1, nullptr);
  EXPECT_EQ(Sizes(document), (std::vector<std::pair<int32, float>>{
                                 {0, BFont().Size()}, {1, 40}, {3, BFont().Size()}}));
  document.Select(0, 0); // moving the caret forgets the typing style
  document.ReplaceSelection("Z", 1, nullptr);
  EXPECT_EQ(Sizes(document)[0].second, BFont().Size());
}

TEST(TextDocumentTest, AViewThatIsNotStylableKeepsOneStyle)
{
  TextDocument document;
  document.SetText("abc", 3, nullptr);
  document.Select(0, 1);
  BFont big = SizedFont(40);
  // Only one byte is selected, but without the stylable setting the change goes to the whole text.
  // For the same reason the run of size 9 that comes with the next insert is ignored.
  document.SetFontAndColor(&big, B_FONT_SIZE, nullptr);
  text_run_array runs(1);
  runs.runs[0] = {0, SizedFont(9), {}};
  document.Insert(3, "d", 1, &runs);
  EXPECT_EQ(Sizes(document), (std::vector<std::pair<int32, float>>{{0, 40}}));
}

TEST(TextDocumentTest, RunArrayOfARangeStartsAtZeroAndAnEmptyRangeGivesOneRun)
{
  TextDocument document;
  document.SetStylable(true);
  text_run_array runs(3);
  runs.runs[0] = {0, SizedFont(10), {}};
  runs.runs[1] = {2, SizedFont(20), {}};
  runs.runs[2] = {4, SizedFont(30), {}};
  document.SetText("aabbcc", 6, &runs);
  // Bytes 3 to 5 are "bcc". The run that began at 2 is cut and starts the slice at 0, and the run
  // at 4 moves to 1.
  auto slice = document.RunArray(3, 6);
  ASSERT_EQ(slice->Count(), 2);
  EXPECT_EQ(slice->runs[0].offset, 0);
  EXPECT_EQ(slice->runs[0].font.Size(), 20);
  EXPECT_EQ(slice->runs[1].offset, 1);
  // An empty range has no bytes, but a caller still gets a style from it: here the one of the run
  // starting at 4 and not of the one ending there.
  auto empty = document.RunArray(4, 4);
  ASSERT_EQ(empty->Count(), 1);
  EXPECT_EQ(empty->runs[0].font.Size(), 30);

  // Setting runs over a range replaces the styles there and nothing else.
  text_run_array over(1);
  over.runs[0] = {0, SizedFont(50), {}};
  // The given offsets count from the start of the range. Bytes 1 and 2 take size 50, while byte 3
  // keeps 20 and becomes the start of its own run.
  document.SetRunArray(1, 3, &over);
  EXPECT_EQ(Sizes(document),
            (std::vector<std::pair<int32, float>>{{0, 10}, {1, 50}, {3, 20}, {4, 30}}));
}

TEST(TextDocumentTest, AnEmptiedTextKeepsItsLastStyleForWhatIsTypedNext)
{
  TextDocument document;
  document.SetStylable(true);
  text_run_array runs(1);
  runs.runs[0] = {0, SizedFont(25), {}};
  document.SetText("abc", 3, &runs);
  // After this no byte is left to take a style from, so the document itself has to remember size
  // 25 for the next insert.
  document.Delete(0, 3);
  document.Insert(0, "d", 1, nullptr);
  EXPECT_EQ(Sizes(document), (std::vector<std::pair<int32, float>>{{0, 25}}));
}

// What an input method composes is shown in the style its commit will take.
TEST(TextDocumentTest, TheTypedStyleIsTheStyleTypedTextTakes)
{
  // The table gives no expected sizes. The test asks only that the style foretold before typing is
  // the one the typed text then has, whichever rule chose it.
  struct Case {
    const char* what;
    int32 start, end;
    bool typingStyle;
  } cases[] = {
      {"at a caret after small text", 1, 1, false},
      {"at a caret after large text", 3, 3, false},
      {"at a caret given a style", 1, 1, true},
      {"over a selection that starts where large text does", 2, 5, false},
      {"over a selection that starts in small text", 1, 4, false},
      {"at the start", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextDocument document;
    document.SetStylable(true);
    text_run_array runs(2);
    runs.runs[0] = {0, SizedFont(10), {}};
    runs.runs[1] = {2, SizedFont(30), {}};
    document.SetText("aabbcc", 6, &runs);
    document.Select(c.start, c.end);
    // The style has to be set after Select, because moving the caret forgets it.
    if (c.typingStyle) {
      BFont big = SizedFont(50);
      document.SetFontAndColor(&big, B_FONT_SIZE, nullptr);
    }
    // Has to be asked before the replacement, which changes both the text and the caret the answer
    // depends on.
    float typed = document.TypedStyle().font.Size();
    document.ReplaceSelection("X", 1, nullptr);
    // The selected bytes are gone by now, so the typed letter itself stands at the start of the
    // old selection.
    EXPECT_EQ(document.StyleAt(c.start).font.Size(), typed);
  }
}

} // namespace
