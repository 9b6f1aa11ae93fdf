/*
 * Checks the list of style runs that goes with a text: inserts, removals, restyling, slices and
 * the cleaning of bad input. The buffer holds only offsets, styles and a text length, so the tests
 * pass lengths and never any text. Small cases spell out the expected runs, and a long random test
 * compares the buffer with a plain vector holding one style per byte. That comparison cannot see
 * how the runs are divided, so a second helper checks their form.
 */
#include <StyleRunBuffer.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The style of every byte, as the runs describe it.
std::vector<int32> PerByte(const StyleRunBuffer& runs)
{
  // Spreads the runs over a vector with one entry per byte. Bytes that no run covers would stay 0,
  // which is also a valid style, so a gap is only sure to be noticed together with
  // ExpectWellFormed.
  std::vector<int32> styles(runs.TextLength());
  for (int32 i = 0; i < runs.Count(); i++) {
    StyleRun run = runs.RunAt(i);
    // A run stores no end of its own: it reaches to the next run's offset, and the last one to the
    // end of the text.
    int32 end = i + 1 < runs.Count() ? runs.RunAt(i + 1).offset : runs.TextLength();
    for (int32 at = run.offset; at < end; at++)
      styles[at] = run.style;
  }
  return styles;
}

// Holds the rules of a run list: an empty text has no runs, otherwise the first run starts at 0,
// offsets rise strictly, neighbours differ in style and the last run covers at least one byte. Two
// equal neighbours left unmerged would describe the same bytes and pass the model comparison, but
// fail here.
void ExpectWellFormed(const StyleRunBuffer& runs)
{
  if (runs.TextLength() == 0) {
    EXPECT_EQ(runs.Count(), 0);
    return;
  }
  ASSERT_GT(runs.Count(), 0);
  EXPECT_EQ(runs.RunAt(0).offset, 0);
  for (int32 i = 1; i < runs.Count(); i++) {
    EXPECT_LT(runs.RunAt(i - 1).offset, runs.RunAt(i).offset);
    EXPECT_NE(runs.RunAt(i - 1).style, runs.RunAt(i).style);
  }
  EXPECT_LT(runs.RunAt(runs.Count() - 1).offset, runs.TextLength());
}

std::vector<StyleRun> All(const StyleRunBuffer& runs)
{
  std::vector<StyleRun> all;
  for (int32 i = 0; i < runs.Count(); i++)
    all.push_back(runs.RunAt(i));
  return all;
}

TEST(StyleRunBufferTest, InsertsTakeTheFallbackOrTheirOwnRunsAtRunEdges)
{
  StyleRunBuffer runs;
  runs.Inserted(0, 10, {}, 1); // 1111111111
  // The end of the range is exclusive: bytes 4, 5 and 6 change, and the split leaves a second run
  // of style 1 from 7.
  runs.Apply(4, 7, 2);         // 1111222111
  EXPECT_EQ(All(runs), (std::vector<StyleRun>{{0, 1}, {4, 2}, {7, 1}}));
  runs.Inserted(4, 2, {}, 3); // at the start edge of a run
  EXPECT_EQ(All(runs), (std::vector<StyleRun>{{0, 1}, {4, 3}, {6, 2}, {9, 1}}));
  // Offset 9 is where style 2 ends and style 1 starts. The new byte has style 2, so it joins the
  // run before it and only the last run moves, from 9 to 10.
  runs.Inserted(9, 1, {}, 2); // at the end edge, same style
  EXPECT_EQ(All(runs), (std::vector<StyleRun>{{0, 1}, {4, 3}, {6, 2}, {10, 1}}));
  // Offsets in the given runs count from the insertion point. The three bytes become 5, 5, 1, and
  // the last joins the old style 1 behind it, so no run starts at 3. The fallback 9 must not show
  // up, since the runs cover the whole insert.
  runs.Inserted(0, 3, {{0, 5}, {2, 1}}, 9); // with runs of its own at 0
  EXPECT_EQ(All(runs), (std::vector<StyleRun>{{0, 5}, {2, 1}, {7, 3}, {9, 2}, {13, 1}}));
  runs.Inserted(runs.TextLength(), 2, {}, 1); // appending, same style
  EXPECT_EQ(runs.TextLength(), 18);
  EXPECT_EQ(runs.Count(), 5);
}

TEST(StyleRunBufferTest, DeletesAcrossRunEdgesMergeEqualNeighbours)
{
  StyleRunBuffer runs;
  runs.Inserted(0, 9, {{0, 1}, {3, 2}, {6, 1}}, 0); // 111222111
  // Removing the middle brings two runs of style 1 together, and they have to become one.
  runs.Removed(3, 6);                               // the whole middle run
  EXPECT_EQ(All(runs), (std::vector<StyleRun>{{0, 1}}));
  runs.Reset(9, {{0, 1}, {3, 2}, {6, 3}}, 0); // 111222333
  runs.Removed(2, 7);                         // 11 + 33
  EXPECT_EQ(All(runs), (std::vector<StyleRun>{{0, 1}, {2, 3}}));
  runs.Removed(0, 2); // the first run goes
  EXPECT_EQ(All(runs), (std::vector<StyleRun>{{0, 3}}));
  runs.Removed(0, runs.TextLength());
  EXPECT_EQ(runs.Count(), 0);
  // With no text left there is no run to ask, and -1 stands for no style.
  EXPECT_EQ(runs.StyleAt(0), -1);
}

TEST(StyleRunBufferTest, RandomEditsKeepRunsEqualToAPerByteModel)
{
  std::mt19937 random(11);
  StyleRunBuffer runs;
  std::vector<int32> model;
  for (int step = 0; step < 4000; step++) {
    int32 length = static_cast<int32>(model.size());
    int32 at = std::uniform_int_distribution<int32>(0, length)(random);
    int32 style = static_cast<int32>(random() % 4);
    switch (random() % 4) {
    case 0: {
      int32 count = static_cast<int32>(random() % 5 + 1);
      runs.Inserted(at, count, {}, style);
      model.insert(model.begin() + at, count, style);
      break;
    }
    case 1: {
      // Four bytes in three runs, such as 1, 2, 2, 1, whose outer styles may equal those around
      // the insertion point, so merging is tried at both ends. The fallback of 0 should have no
      // effect.
      std::vector<StyleRun> own{{0, style}, {1, (style + 1) % 4}, {3, style}};
      runs.Inserted(at, 4, own, 0);
      const int32 bytes[] = {style, (style + 1) % 4, (style + 1) % 4, style};
      model.insert(model.begin() + at, bytes, bytes + 4);
      break;
    }
    case 2: {
      // The position can be the end of the text, so the range may be empty, and the edit then has
      // to leave everything as it was.
      int32 to = std::min(length, at + static_cast<int32>(random() % 6));
      runs.Removed(at, to);
      model.erase(model.begin() + at, model.begin() + to);
      break;
    }
    default: {
      int32 to = std::min(length, at + static_cast<int32>(random() % 8));
      if (random() % 2) {
        runs.Apply(at, to, style);
        std::fill(model.begin() + at, model.begin() + to, style);
      } else {
        // Modify maps each style in the range by itself, so runs within it stay apart, but those
        // at its edges may become equal to their neighbours and have to merge.
        runs.Modify(at, to, [](int32 s) { return (s + 1) % 4; });
        for (int32 i = at; i < to; i++)
          model[i] = (model[i] + 1) % 4;
      }
    }
    }
    // The length is compared first because PerByte sizes its vector by it.
    ASSERT_EQ(runs.TextLength(), static_cast<int32>(model.size()));
    ASSERT_EQ(PerByte(runs), model) << "step " << step;
    ExpectWellFormed(runs);
  }
}

TEST(StyleRunBufferTest, SliceGivesTheRunsOfARangeFromZero)
{
  StyleRunBuffer runs;
  runs.Reset(9, {{0, 1}, {3, 2}, {6, 3}}, 0);
  // Bytes 4 to 7 have the styles 2, 2, 3, 3, so the slice starts at 0 and changes at 2. An end
  // past the text, as in the last call, is cut to it, and an empty range gives an empty list.
  EXPECT_EQ(runs.Slice(4, 8), (std::vector<StyleRun>{{0, 2}, {2, 3}}));
  EXPECT_EQ(runs.Slice(0, 3), (std::vector<StyleRun>{{0, 1}}));
  EXPECT_EQ(runs.Slice(5, 5), (std::vector<StyleRun>{}));
  EXPECT_EQ(runs.Slice(8, 40), (std::vector<StyleRun>{{0, 3}}));
}

TEST(StyleRunBufferTest, BadRunListsAreCleanedOnInsert)
{
  StyleRunBuffer runs;
  // Out of order, duplicate offsets and offsets past the inserted text.
  runs.Inserted(0, 6, {{0, 1}, {4, 2}, {2, 3}, {4, 4}, {9, 5}, {-1, 6}}, 0);
  EXPECT_EQ(All(runs), (std::vector<StyleRun>{{0, 1}, {4, 4}}));
  ExpectWellFormed(runs);
}

} // namespace
