#include <StyleRunBuffer.h>
#include <TextBuffer.h>
#include <TextLayout.h>
#include <TextMeasurer.h>
#include <Utf8.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Every character is 10 pixels wide; style s has an ascent of 10 + 4s.
class FixedMetrics : public TextMeasurer {
public:
  // Counts characters by leaving out the continuation bytes of UTF-8, so a three-byte character is
  // 10 wide and not 30. The style is ignored, so restyling changes heights but never widths.
  float Width(const char* bytes, int32 length, int32) override
  {
    float width = 0;
    for (int32 i = 0; i < length; i++)
      width += utf8::IsContinuation(bytes[i]) ? 0 : 10;
    return width;
  }
  // With descent and leading added, a line of style 0 is 10 + 3 + 1 = 14 high and one of style 2
  // is 18 + 3 + 1 = 22.
  TextLineMetrics Metrics(int32 style) override { return {10.0f + 4 * style, 3, 1}; }
};

// Keeps bytes, runs and layout in step for the tests. A wrap of 0 turns wrapping off, and the text
// starts out in style 0 throughout.
struct Fixture {
  explicit Fixture(const std::string& text, float wrap = 0)
  {
    bytes.SetText(text.data(), static_cast<int32>(text.size()));
    runs.Reset(bytes.Length(), {}, 0);
    layout.SetMeasurer(&metrics);
    layout.SetWrap(wrap > 0, wrap);
  }
  void Insert(int32 at, const std::string& piece, int32 style = 0)
  {
    // The layout is told last because it reads the other two, and all three have to hear of the
    // same offset and length. Remove keeps the same order.
    bytes.Insert(at, piece.data(), static_cast<int32>(piece.size()));
    runs.Inserted(at, static_cast<int32>(piece.size()), {}, style);
    layout.TextInserted(at, static_cast<int32>(piece.size()));
  }
  void Remove(int32 from, int32 to)
  {
    bytes.Remove(from, to);
    runs.Removed(from, to);
    layout.TextRemoved(from, to);
  }
  std::vector<std::string> Lines()
  {
    std::vector<std::string> lines;
    // The bottom of 1e9 lies far below these texts, so this asks for all lines and makes the
    // layout go through to the end.
    for (const TextLine& line : layout.LinesBetween(0, 1e9f)) {
      // One byte more than the line for the NUL that GetText writes, which also gives an empty
      // line a buffer.
      std::vector<char> out(line.end - line.start + 1);
      bytes.GetText(line.start, line.end - line.start, out.data());
      lines.emplace_back(out.data());
    }
    return lines;
  }

  FixedMetrics metrics;
  TextBuffer bytes;
  StyleRunBuffer runs;
  // Declared last, so the bytes and runs it is bound to are constructed before it and destroyed
  // after it.
  TextLayout layout{bytes, runs};
};

TEST(TextLayoutTest, WrapsAtBlanksAndBreaksOverlongWords)
{
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  // A blank at a break stays on its line and may hang over: "aaa bbb" is 70 wide and fits in 75,
  // though "aaa bbb " would be 80. A word with no blank is cut where it stops fitting, after four
  // letters in 45. A line feed belongs to neither line's text, a final one opens an empty line,
  // and an empty text still has one line.
  const std::vector<Case> cases = {
      {"aaa bbb ccc", 75, {"aaa bbb ", "ccc"}},
      {"aaa bbb ccc", 200, {"aaa bbb ccc"}},
      {"abcdefghij", 45, {"abcd", "efgh", "ij"}},
      {"ab\n\ncd", 100, {"ab", "", "cd"}},
      {"line\n", 100, {"line", ""}},
      {"\xE6\x97\xA5\xE8\xA8\x98\xE5\xB8\xB3", 25, {"\xE6\x97\xA5\xE8\xA8\x98", "\xE5\xB8\xB3"}},
      {"", 100, {""}},
  };
  for (const Case& c : cases) {
    Fixture f(c.text, c.width);
    EXPECT_EQ(f.Lines(), c.lines) << c.text;
  }
}

TEST(TextLayoutTest, WithoutWrapOnlyLineFeedsBreak)
{
  Fixture f(std::string(300, 'x') + " y\nz", 0);
  EXPECT_EQ(f.Lines().size(), 2u);
  // 300 letters, a blank and "y" make 302 characters of 10.
  EXPECT_EQ(f.layout.LineAt(0).width, 3020);
}

TEST(TextLayoutTest, TabsAdvanceToTheNextStop)
{
  Fixture f("a\tb\t\tc");
  // A tab goes on to the next multiple of 28 and does not add a fixed width. "b" ends at 38, so
  // the next tab stops at 56 and the one after it at 84.
  f.layout.SetTabWidth(28);
  EXPECT_EQ(f.layout.XOf(2), 28); // "b" after the first tab
  EXPECT_EQ(f.layout.XOf(3), 38);
  EXPECT_EQ(f.layout.XOf(5), 84); // two tabs: 56, then 84
}

TEST(TextLayoutTest, LinesAreAsTallAsTheirTallestStyle)
{
  Fixture f("small big\nnext", 0);
  f.runs.Apply(6, 9, 2); // ascent 18
  // The runs were changed behind the layout's back, so it has to be told before its lines are
  // asked for.
  f.layout.Invalidate();
  TextLine first = f.layout.LineAt(0);
  EXPECT_EQ(first.ascent, 18);
  EXPECT_EQ(first.height, 22);
  // Offset 12 lies inside "next". Its line starts where the taller one ends, at 22, and is 14 high
  // itself, which makes 36 in all.
  TextLine second = f.layout.LineAt(12);
  EXPECT_EQ(second.top, 22);
  EXPECT_EQ(second.height, 14);
  EXPECT_EQ(f.layout.Height(), 36);
}

TEST(TextLayoutTest, OffsetAtFindsTheNearestBoundaryOnKnownText)
{
  Fixture f("hello world\nsecond line", 0);
  struct Case {
    float x, y;
    int32 offset;
  };
  // The choice flips halfway through a character: 14 is nearer to the boundary at 10 and 16 to the
  // one at 20. Lines are 14 high, so a y of 15 is on the second line, which starts at offset 12.
  // Points above or below the text count as on the first or last line, and points beside a line as
  // at its end on that side.
  const Case cases[] = {
      {0, 0, 0},   {14, 5, 1},   {16, 5, 2},    {-20, 5, 0}, {500, 5, 11},
      {0, 15, 12}, {33, 20, 15}, {500, 20, 23}, {4, -40, 0}, {500, 999, 23},
  };
  for (const Case& c : cases)
    EXPECT_EQ(f.layout.OffsetAt(c.x, c.y), c.offset) << c.x << "," << c.y;

  // On a wrapped line a click past its end stays on it, before the break.
  Fixture wrapped("aaa bbb ccc", 75);
  // Offset 8 already belongs to the next line, so the farthest a click on the first can reach is
  // 7, before the blank.
  EXPECT_EQ(wrapped.layout.OffsetAt(500, 2), 7);
  EXPECT_EQ(wrapped.layout.LineAt(8).start, 8);
}

TEST(TextLayoutTest, IncrementalEditsMatchAFreshLayout)
{
  std::mt19937 random(5);
  Fixture f("The first line of a diary\nsecond\n\nand a longer third line that wraps", 120);
  f.layout.Height(); // lay out now, so that edits go the incremental way
  const std::vector<std::string> pieces = {"x", " ", "\n", "word ", "two\nlines\n", "\xE6\x97\xA5"};
  for (int step = 0; step < 600; step++) {
    int32 length = f.bytes.Length();
    int32 at =
        utf8::BoundaryAtOrBefore(f.bytes, std::uniform_int_distribution<int32>(0, length)(random));
    // A short text is only added to, so that removals do not use it up. Offsets are moved back to
    // a character boundary, because some pieces hold a three-byte character that an edit must not
    // split.
    if (random() % 3 != 0 || length < 10) {
      f.Insert(at, pieces[random() % pieces.size()], static_cast<int32>(random() % 2));
    } else {
      int32 to = utf8::BoundaryAtOrBefore(f.bytes, std::min(length, at + 1 + int32(random() % 12)));
      f.Remove(at, to);
    }
    // The edit has to have kept the lines. If the layout had dropped them, the comparison below
    // would set one complete layout against another and show nothing about the incremental way.
    ASSERT_TRUE(f.layout.IsBuilt());
    if (step % 20 == 0) {
      std::vector<TextLine> incremental = f.layout.LinesBetween(0, 1e9f);
      // Reads the same bytes and runs but holds no lines yet, so it shows what laying out from the
      // start gives.
      TextLayout fresh(f.bytes, f.runs);
      fresh.SetMeasurer(&f.metrics);
      fresh.SetWrap(true, 120);
      std::vector<TextLine> expected = fresh.LinesBetween(0, 1e9f);
      ASSERT_EQ(incremental.size(), expected.size()) << "step " << step;
      for (size_t i = 0; i < expected.size(); i++) {
        ASSERT_EQ(incremental[i].start, expected[i].start) << step << " line " << i;
        ASSERT_EQ(incremental[i].end, expected[i].end) << step << " line " << i;
        ASSERT_EQ(incremental[i].top, expected[i].top) << step << " line " << i;
        ASSERT_EQ(incremental[i].height, expected[i].height) << step << " line " << i;
      }
      ASSERT_EQ(f.layout.Height(), fresh.Height());
    }
  }
}

// A long text is laid out only where queries reach; whatever is asked, after whatever
// edits, every line answered is the line a fresh layout of the whole text gives, its
// top moved only by the estimates of the paragraphs above it, the same for every line
// of a paragraph; once everything is asked for, every top is exact.
TEST(TextLayoutTest, APartlyLaidOutLayoutAnswersAsAFullOne)
{
  std::mt19937 random(11);
  std::string text;
  // More paragraphs than a stretch of estimated ones holds.
  for (int i = 0; i < 150; i++)
    text += std::string(random() % 50, 'w') + (i % 3 == 0 ? " and more words here\n" : "\n");
  Fixture f(text, 120);
  f.layout.SetLazyFrom(0);
  const std::vector<std::string> pieces = {"x", " ", "\n", "word ", "two\nlines\n", "\xE6\x97\xA5"};
  auto same = [](const TextLine& a, const TextLine& b) {
    return a.start == b.start && a.end == b.end && a.top == b.top && a.height == b.height;
  };
  for (int step = 0; step < 400; step++) {
    int32 length = f.bytes.Length();
    int32 at =
        utf8::BoundaryAtOrBefore(f.bytes, std::uniform_int_distribution<int32>(0, length)(random));
    switch (random() % 4) {
    case 0:
      f.Insert(at, pieces[random() % pieces.size()], static_cast<int32>(random() % 2));
      break;
    case 1:
      f.Remove(at,
               utf8::BoundaryAtOrBefore(f.bytes, std::min(length, at + 1 + int32(random() % 30))));
      break;
    case 2:
      f.runs.Apply(at, std::min(length, at + 20), static_cast<int32>(random() % 3));
      f.layout.StylesChanged(at, std::min(length, at + 20));
      break;
    default:
      break;
    }
    if (step % 50 == 0)
      f.layout.Invalidate(); // now and then start again, with nothing laid out
    TextLayout fresh(f.bytes, f.runs);
    fresh.SetMeasurer(&f.metrics);
    fresh.SetWrap(true, 120);
    // The line a fresh layout has there, moved as far as the partial layout's line is.
    auto matches = [&](const TextLine& line, float moved) {
      TextLine expected = fresh.LineAt(line.start);
      expected.top += moved;
      return same(line, expected);
    };
    auto movedOf = [&](const TextLine& line) { return line.top - fresh.LineAt(line.start).top; };
    float y = std::uniform_real_distribution<float>(0, f.layout.Height() + 20)(random);
    int32 offset = std::uniform_int_distribution<int32>(0, f.bytes.Length())(random);
    switch (random() % 3) {
    case 0: {
      const TextLine line = f.layout.LineAtY(y);
      ASSERT_TRUE(matches(line, movedOf(line))) << "step " << step;
      ASSERT_TRUE(y < line.top + line.height || line.end == f.bytes.Length()) << "step " << step;
      break;
    }
    case 1: {
      const TextLine line = f.layout.LineAt(offset);
      TextLine expected = fresh.LineAt(offset);
      const float moved = line.top - expected.top;
      expected.top += moved;
      ASSERT_TRUE(same(line, expected)) << "step " << step;
      // The first line of its paragraph is moved as far.
      int32 paragraph = line.start;
      while (paragraph > 0 && f.bytes.ByteAt(paragraph - 1) != '\n')
        paragraph--;
      ASSERT_TRUE(matches(f.layout.LineAt(paragraph), moved)) << "step " << step;
      break;
    }
    default: {
      // Lines drawn together follow one another as a full layout's do.
      std::vector<TextLine> partial = f.layout.LinesBetween(y, y + 40);
      if (partial.empty()) {
        ASSERT_GT(y, f.layout.Height()) << "step " << step;
        break;
      }
      ASSERT_LE(partial.front().top, y) << "step " << step;
      for (size_t i = 0; i < partial.size(); i++) {
        ASSERT_TRUE(matches(partial[i], movedOf(partial[i]))) << "step " << step << " line " << i;
        if (i > 0) {
          ASSERT_EQ(partial[i].top, partial[i - 1].top + partial[i - 1].height)
              << "step " << step << " line " << i;
        }
      }
      ASSERT_TRUE(partial.back().top + partial.back().height > y + 40 ||
                  partial.back().end == f.bytes.Length())
          << "step " << step;
      ASSERT_TRUE(f.layout.IsLaidOutBetween(y, y + 40)) << "step " << step;
    }
    }
    // A point hits what a full layout has at the same place of the same line.
    const TextLine hit = f.layout.LineAtY(y);
    const float freshY = std::min(y, hit.top + hit.height - 1) - movedOf(hit);
    if (y < f.layout.Height()) {
      ASSERT_EQ(f.layout.OffsetAt(30, y), fresh.OffsetAt(30, freshY)) << "step " << step;
    }
    if (step % 25 == 0) {
      std::vector<TextLine> all = f.layout.LinesBetween(0, 1e9f);
      std::vector<TextLine> expected = fresh.LinesBetween(0, 1e9f);
      ASSERT_EQ(all.size(), expected.size()) << "step " << step;
      for (size_t i = 0; i < expected.size(); i++)
        ASSERT_TRUE(same(all[i], expected[i])) << "step " << step << " line " << i;
      ASSERT_TRUE(f.layout.IsLaidOut());
      ASSERT_EQ(f.layout.Height(), fresh.Height()) << "step " << step;
    }
  }
}

// The width of the widest line, kept across edits, against a fresh layout's.
TEST(TextLayoutTest, TheWidestLineFollowsEditsWithoutWrapping)
{
  std::mt19937 random(8);
  Fixture f("short\na much longer line than the rest\n\nmiddling line");
  // The second line has 32 characters.
  EXPECT_EQ(f.layout.Width(), 320);
  const std::vector<std::string> pieces = {"x", "\n", "a few words", "two\nlines\n", "\t"};
  for (int step = 0; step < 800; step++) {
    int32 length = f.bytes.Length();
    int32 at =
        utf8::BoundaryAtOrBefore(f.bytes, std::uniform_int_distribution<int32>(0, length)(random));
    if (random() % 2 != 0 || length < 10) {
      f.Insert(at, pieces[random() % pieces.size()]);
    } else {
      // Now and then a long stretch, which may take the widest line with it.
      int32 span = random() % 5 == 0 ? 60 : 1 + int32(random() % 12);
      f.Remove(at, utf8::BoundaryAtOrBefore(f.bytes, std::min(length, at + span)));
    }
    TextLayout fresh(f.bytes, f.runs);
    fresh.SetMeasurer(&f.metrics);
    ASSERT_EQ(f.layout.Width(), fresh.Width()) << "step " << step;
  }
}

TEST(TextLayoutTest, SegmentsSplitAtStylesAndTabs)
{
  Fixture f("ab\tcd");
  f.layout.SetTabWidth(50);
  // Style 1 covers "b", the tab and "c". The tab gets no segment of its own but still ends the one
  // before it, so "b" and "c" are separate though their styles are equal. "b" ends at 20, "c"
  // starts at the stop at 50, and "d" follows at 60 in style 0.
  f.runs.Apply(1, 4, 1);
  std::vector<TextSegment> segments = f.layout.SegmentsOf(f.layout.LineAt(0));
  ASSERT_EQ(segments.size(), 4u);
  EXPECT_EQ(segments[0].start, 0);
  EXPECT_EQ(segments[1].start, 1);
  EXPECT_EQ(segments[1].style, 1);
  EXPECT_EQ(segments[2].start, 3);
  EXPECT_EQ(segments[2].x, 50);
  EXPECT_EQ(segments[3].style, 0);
  EXPECT_EQ(segments[3].x, 60);
}

// The lines of a composition laid out with the text are those the text will have
// once it is committed, across edits of the text around it; ending it gives back the
// text's own lines.
TEST(TextLayoutTest, ACompositionIsLaidOutAsTheTextItWillBecome)
{
  std::mt19937 random(11);
  Fixture f("The first line of a diary\nsecond\n\nand a longer third line that wraps", 120);
  // Lays the text out before the first step, so that the check of IsBuilt has lines to find.
  f.layout.Height();
  const std::vector<std::string> compositions = {
      "\xE3\x81\xAB", "\xE3\x81\xAB\xE3\x81\xBB\xE3\x82\x93\xE3\x81\x94\xE3\x81\xA7",
      "words that wrap too", std::string(40, 'k')};
  bool composing = false;
  // The range is in offsets of the text itself, without the composition. It is empty for a
  // composition at a caret, and otherwise covers the bytes that the composition hides.
  int32 from = 0, to = 0, style = 0;
  std::string composed;
  auto randomOffset = [&] {
    return utf8::BoundaryAtOrBefore(
        f.bytes, std::uniform_int_distribution<int32>(0, f.bytes.Length())(random));
  };
  for (int step = 0; step < 400; step++) {
    int action = static_cast<int>(random() % 6);
    // Only a removal that reaches into what the composition hides from outside it
    // lays the text out afresh; everything else keeps the lines laid out.
    bool afresh = false;
    if (action <= 1 || !composing) {
      // A new composition, or the next state of this one, at the caret or over a range.
      if (!composing || action == 0) {
        from = randomOffset();
        to = random() % 2 == 0 ? from : std::max(from, randomOffset());
      }
      composed = compositions[random() % compositions.size()];
      style = static_cast<int32>(random() % 3);
      f.layout.SetComposition(from, to, composed, style);
      composing = true;
    } else if (action == 2) {
      f.layout.EndComposition();
      composing = false;
    } else {
      // The program edits the text meanwhile; the range follows as a selection does.
      int32 at = randomOffset();
      // An insert right at an edge pushes that edge on, so the composition stays behind text
      // inserted at its start. The 8 passed in is the length of "one\ntwo ".
      auto follow = [](int32& edge, int32 at, int32 by) { edge += edge >= at ? by : 0; };
      if (random() % 2 == 0) {
        f.Insert(at, "one\ntwo ", static_cast<int32>(random() % 2));
        follow(from, at, 8);
        follow(to, at, 8);
      } else {
        int32 end = utf8::BoundaryAtOrBefore(f.bytes, std::min(f.bytes.Length(), at + 7));
        // For a range of 10 to 20, removing 12 to 17 stays within the hidden bytes and keeps the
        // lines, while 5 to 12 or 15 to 25 crosses an edge and does not. At a caret, where nothing
        // is hidden, only a removal with bytes on both sides of it counts.
        afresh = composing && at < end &&
                 (from < to ? at < to && end > from && (at < from || end > to)
                            : at < from && end > from);
        f.Remove(at, end);
        auto shrink = [&](int32& edge) {
          // An edge behind the removal moves back by its length, and one inside it falls to its
          // start: removing 5 to 10 takes an edge at 12 to 7 and one at 7 to 5.
          edge = edge >= end ? edge - (end - at) : std::min(edge, at);
        };
        shrink(from);
        shrink(to);
      }
      // The edit has moved the range, so the same composition is given again with its new place.
      f.layout.SetComposition(from, to, composed, style);
    }

    // Has to come before Height(), which would lay the text out and hide whether the lines had
    // been kept.
    ASSERT_EQ(f.layout.IsBuilt(), !afresh) << "step " << step;
    f.layout.Height();
    // The text as it will be, laid out afresh.
    std::string text(f.bytes.Length() + 1, '\0');
    f.bytes.GetText(0, f.bytes.Length(), text.data());
    text.resize(f.bytes.Length());
    // A copy, since the commit is only acted out here and the fixture's own runs must stay as they
    // are. The hidden bytes go first and the composed ones then take their place with a single
    // style.
    StyleRunBuffer runs = f.runs;
    if (composing) {
      text.replace(from, to - from, composed);
      runs.Removed(from, to);
      runs.Inserted(from, static_cast<int32>(composed.size()), {}, style);
    }
    TextBuffer bytes;
    bytes.SetText(text.data(), static_cast<int32>(text.size()));
    TextLayout fresh(bytes, runs);
    fresh.SetMeasurer(&f.metrics);
    fresh.SetWrap(true, 120);
    std::vector<TextLine> expected = fresh.LinesBetween(0, 1e9f);
    std::vector<TextLine> shown = f.layout.LinesBetween(0, 1e9f);
    ASSERT_EQ(shown.size(), expected.size()) << "step " << step;
    for (size_t i = 0; i < expected.size(); i++) {
      ASSERT_EQ(shown[i].start, expected[i].start) << step << " line " << i;
      ASSERT_EQ(shown[i].end, expected[i].end) << step << " line " << i;
      ASSERT_EQ(shown[i].top, expected[i].top) << step << " line " << i;
      ASSERT_EQ(shown[i].height, expected[i].height) << step << " line " << i;
      ASSERT_EQ(shown[i].width, expected[i].width) << step << " line " << i;
    }
    ASSERT_EQ(f.layout.Width(), fresh.Width()) << "step " << step;
  }
}

TEST(TextLayoutTest, ACompositionWrapsAndItsCaretIsWhereItWillBe)
{
  Fixture f("aaa bbb", 75);
  // The shown text is "aaa ccc ddd", 11 bytes. It wraps after 8 of them, although the text
  // underneath still fits on one line.
  f.layout.SetComposition(4, 7, "ccc ddd", 0); // over "bbb"
  ASSERT_EQ(f.layout.Shown().Length(), 11);
  std::vector<TextLine> lines = f.layout.LinesBetween(0, 1e9f);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].end, 8); // "aaa ccc "
  EXPECT_EQ(f.layout.LineAt(10).top, lines[1].top);
  // While composing, offsets count in the shown text: 10 is two characters into the second line,
  // which starts at 8.
  EXPECT_EQ(f.layout.XOf(10), 20); // "dd|d"
  f.layout.EndComposition();
  EXPECT_EQ(f.layout.LinesBetween(0, 1e9f).size(), 1u);
  EXPECT_EQ(f.layout.Shown().Length(), 7);
}

} // namespace
