#include <TextBuffer.h>
#include <WordBoundary.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TextBuffer Make(const std::string& bytes)
{
  TextBuffer buffer;
  buffer.SetText(bytes.data(), static_cast<int32>(bytes.size()));
  return buffer;
}

TEST(WordBoundaryTest, DoubleClickSelectsTheWordBlanksOrOneMark)
{
  // "Dear diary,  today\n" with a Japanese word at the end.
  const std::string text = "Dear diary,  today\n\xE6\x97\xA5\xE8\xA8\x98";
  TextBuffer buffer = Make(text);
  struct Case {
    int32 offset, start, end;
  };
  const Case cases[] = {
      {0, 0, 4},    {2, 0, 4},    {4, 0, 4},    // "Dear", also from just behind it
      {5, 5, 10},   {10, 5, 10},                // "diary" (the comma is after it)
      {11, 11, 13}, {12, 11, 13},               // the two blanks
      {13, 13, 18}, {18, 13, 18},               // "today", from the line end too
      {19, 19, 25}, {20, 19, 25}, {25, 19, 25}, // the Japanese word, from the end
  };
  for (const Case& c : cases) {
    int32 start = -1, end = -1;
    words::FindWord(buffer, c.offset, &start, &end);
    EXPECT_EQ(start, c.start) << c.offset;
    EXPECT_EQ(end, c.end) << c.offset;
  }
  TextBuffer comma = Make("a, b");
  int32 start = -1, end = -1;
  words::FindWord(comma, 1, &start, &end);
  EXPECT_EQ(start, 0); // right after "a" the click takes the word before
  words::FindWord(comma, 2, &start, &end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 3);
}

TEST(WordBoundaryTest, FindWordInAnEmptyTextIsEmpty)
{
  TextBuffer buffer;
  int32 start = -1, end = -1;
  words::FindWord(buffer, 0, &start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0);
}

TEST(WordBoundaryTest, ControlArrowsMoveToWordEndsAndStarts)
{
  TextBuffer buffer = Make("one, two  three");
  struct Case {
    int32 offset, nextEnd, previousStart;
  };
  const Case cases[] = {
      {0, 3, 0}, {1, 3, 0}, {3, 8, 0}, {4, 8, 0}, {5, 8, 0}, {8, 15, 5}, {10, 15, 5}, {15, 15, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(words::NextWordEnd(buffer, c.offset), c.nextEnd) << c.offset;
    EXPECT_EQ(words::PreviousWordStart(buffer, c.offset), c.previousStart) << c.offset;
  }
}

} // namespace
