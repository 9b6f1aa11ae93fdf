// Where a printed document's blocks go: a block that fits on a page is never split, a
// longer one is broken between lines, with its first lines together.
#include "PrintPages.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Blocks of lines 10 high each: the line counts give the blocks.
std::vector<std::vector<float>> Blocks(const std::vector<int>& lineCounts)
{
  std::vector<std::vector<float>> blocks;
  for (int count : lineCounts) {
    // Bottoms are measured from the block's own top, so counts {2, 3} give {10, 20} and {10, 20,
    // 30}. A count of 0 still adds an empty vector, which keeps later block indexes in step.
    std::vector<float> bottoms;
    for (int i = 1; i <= count; i++)
      bottoms.push_back(10.0f * static_cast<float>(i));
    blocks.push_back(bottoms);
  }
  return blocks;
}

// Each stretch as "page:block:top-bottom@pageTop".
std::string Described(const std::vector<printed_stretch>& stretches)
{
  std::string text;
  for (const printed_stretch& s : stretches) {
    if (!text.empty())
      text += " ";
    // The casts drop fractions, which loses nothing here because every height in these tests is a
    // whole number. Top and bottom are offsets within the block, while pageTop is where the
    // stretch starts on its page.
    text += std::to_string(s.page) + ":" + std::to_string(s.block) + ":" +
            std::to_string(static_cast<int>(s.top)) + "-" +
            std::to_string(static_cast<int>(s.bottom)) + "@" +
            std::to_string(static_cast<int>(s.pageTop));
  }
  return text;
}

TEST(PrintPagesTest, BlocksThatFitAreKeptWholeAndLongOnesBreakBetweenLines)
{
  struct Case {
    const char* what;
    std::vector<int> lines;
    float pageHeight;
    const char* expected;
  } cases[] = {
      {"three short days on one page", {2, 3, 1}, 100, "0:0:0-20@0 0:1:0-30@25 0:2:0-10@60"},
      {"a day that fits exactly", {10}, 100, "0:0:0-100@0"},
      {"a day that would cross the page's end starts the next page",
       {5, 6},
       100,
       "0:0:0-50@0 1:1:0-60@0"},
      {"an empty day takes no room", {2, 0, 2}, 100, "0:0:0-20@0 0:2:0-20@25"},
      {"a day longer than a page starts where it is and runs on",
       {3, 15},
       100,
       "0:0:0-30@0 0:1:0-60@35 1:1:60-150@0"},
      {"... but not with fewer than its first two lines",
       {8, 15},
       100,
       "0:0:0-80@0 1:1:0-100@0 2:1:100-150@0"},
      {"a day of three pages", {25}, 100, "0:0:0-100@0 1:0:100-200@0 2:0:200-250@0"},
      {"the day after a long one goes on under its end",
       {12, 3},
       100,
       "0:0:0-100@0 1:0:100-120@0 1:1:0-30@25"},
  };
  // The 5 is the gap between blocks and the 2 is the fewest lines that may start a broken block.
  // With {3, 15} the second block starts at 30 + 5 = 35 and the remaining 65 takes six lines. With
  // {8, 15} only 15 is left after 85, room for one line, so the block moves to the next page.
  for (const Case& c : cases)
    EXPECT_EQ(Described(lay_out_pages(Blocks(c.lines), c.pageHeight, 5, 2)), c.expected) << c.what;
}

TEST(PrintPagesTest, ALineTallerThanAPageHasAPageOfItsOwn)
{
  // The 150 line cannot fit anywhere, so it overruns page 1 and the line ending at 160 goes to
  // page 2.
  const std::vector<std::vector<float>> blocks = {{10}, {150, 160}};
  EXPECT_EQ(Described(lay_out_pages(blocks, 100, 5, 2)), "0:0:0-10@0 1:1:0-150@0 2:1:150-160@0");
}

} // namespace
