/*
 * Checks a gap buffer's edits, reads and searches against plain strings and tables of literal
 * results. Each test builds its own buffer and places the gap by its last insert, so that the
 * reads that follow have to cross it. Whole-text comparisons go through Contents, while GetText,
 * Find and ByteAt are called directly for ranges and single bytes.
 */
#include <TextBuffer.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::string Contents(const TextBuffer& buffer)
{
  return std::string(buffer.Text(), buffer.Length());
}

TEST(TextBufferTest, RandomEditsMatchAPlainString)
{
  std::mt19937 random(7);
  TextBuffer buffer;
  std::string expected;
  // The full text is compared at steps 0, 97, 194 and so on; in between, the length and one random
  // byte are checked after every edit.
  for (int step = 0; step < 3000; step++) {
    int32 length = static_cast<int32>(expected.size());
    // The upper bound is inclusive, so an insert can also land at the very end.
    int32 at = std::uniform_int_distribution<int32>(0, length)(random);
    if (random() % 3 != 0) {
      std::string piece(random() % 40 + 1, static_cast<char>('a' + random() % 26));
      if (random() % 10 == 0)
        piece.assign(600, 'x'); // larger than the gap
      buffer.Insert(at, piece.data(), static_cast<int32>(piece.size()));
      expected.insert(at, piece);
    } else {
      // With to equal to at, this is an empty removal, which must change nothing.
      int32 to = std::uniform_int_distribution<int32>(at, std::min(length, at + 50))(random);
      buffer.Remove(at, to);
      expected.erase(at, to - at);
    }
    ASSERT_EQ(buffer.Length(), static_cast<int32>(expected.size()));
    if (step % 97 == 0) {
      ASSERT_EQ(Contents(buffer), expected);
    }
    // An empty text has no byte to probe, and the modulo below would divide by zero.
    if (!expected.empty()) {
      int32 probe = static_cast<int32>(random() % expected.size());
      ASSERT_EQ(buffer.ByteAt(probe), expected[probe]);
    }
  }
  EXPECT_EQ(Contents(buffer), expected);
}

TEST(TextBufferTest, TextIsNulTerminatedAndStableUntilTheNextChange)
{
  TextBuffer buffer;
  buffer.SetText("hello world", 11);
  buffer.Insert(5, ",", 1);
  const char* text = buffer.Text();
  EXPECT_STREQ(text, "hello, world");
  EXPECT_EQ(buffer.Text(), text);
}

TEST(TextBufferTest, GetTextCopiesAcrossTheGapAndClampsTheRange)
{
  TextBuffer buffer;
  buffer.SetText("abcdefgh", 8);
  buffer.Insert(4, "XY", 2); // the gap now sits after "abcdXY"
  struct Case {
    int32 offset, length;
    const char* expected;
  };
  // The case {3, 4} takes "dXY" before the gap and "e" after it. A negative offset becomes 0 while
  // the length stays: {-5, 2} gives "ab", not nothing.
  const Case cases[] = {
      {0, 10, "abcdXYefgh"}, {3, 4, "dXYe"}, {6, 100, "efgh"}, {9, 5, "h"},
      {10, 3, ""},           {-5, 2, "ab"},  {2, 0, ""},       {2, -4, ""},
  };
  for (const Case& c : cases) {
    // The filler makes a missing terminator show: a '#' would follow the copied bytes and the
    // comparison would fail.
    std::vector<char> out(256, '#');
    int32 copied = buffer.GetText(c.offset, c.length, out.data());
    EXPECT_STREQ(out.data(), c.expected) << c.offset << "," << c.length;
    EXPECT_EQ(copied, static_cast<int32>(std::string(c.expected).size()));
  }
}

TEST(TextBufferTest, FindLooksOnBothSidesOfTheGapWithoutMovingIt)
{
  TextBuffer buffer;
  buffer.SetText("ab\ncd\nef", 8);
  buffer.Insert(4, "X\n", 2); // "ab\ncX\n" | gap | "d\nef": line feeds at 2, 5 and 7
  struct Case {
    int32 from, to, expected;
  };
  // The end is exclusive and is also the answer when nothing is found: {8, 10} gives 10, and the
  // reversed {9, 4} gives 4.
  const Case cases[] = {
      {0, 10, 2}, {3, 10, 5}, {6, 10, 7}, {8, 10, 10}, {0, 2, 2}, {3, 5, 5},
      {6, 7, 7},  {-4, 3, 2}, {5, 99, 5}, {9, 4, 4},   {6, 8, 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(buffer.Find('\n', c.from, c.to), c.expected) << c.from << "," << c.to;
  EXPECT_EQ(Contents(buffer), "ab\ncX\nd\nef");
}

TEST(TextBufferTest, AGapGrowsIntoTheRoomGivenWithAnAdoptedTextWithoutMovingIt)
{
  std::string read;
  read.reserve(4096);
  read.assign("first line\nsecond line\n");
  TextBuffer buffer;
  buffer.Adopt(std::move(read));
  const char* bytes = buffer.Text();
  std::string expected = "first line\nsecond line\n";
  // The 23 bytes grow by 600 to 623, well within the 4096 reserved.
  for (int i = 0; i < 300; i++) {
    buffer.Insert(11, "ab", 2);
    expected.insert(11, "ab");
  }
  EXPECT_EQ(Contents(buffer), expected);
  EXPECT_EQ(buffer.Text(), bytes); // grown where it was
  // Past that room, the text moves to a larger buffer.
  for (int i = 0; i < 3000; i++) {
    buffer.Insert(0, "z", 1);
    expected.insert(0, "z");
  }
  EXPECT_EQ(Contents(buffer), expected);
}

TEST(TextBufferTest, OutOfRangeEditsAreClampedAndByteAtOutsideIsZero)
{
  // Offset 99 becomes 0 for "abc", -3 becomes 0 for "<abc", and the removal from 2 stops at the
  // end, leaving "<a". The reversed range and the null bytes change nothing.
  TextBuffer buffer;
  buffer.Insert(99, "abc", 3);
  buffer.Insert(-3, "<", 1);
  buffer.Remove(2, 99);
  buffer.Remove(1, 0);
  buffer.Insert(0, nullptr, 4);
  EXPECT_EQ(Contents(buffer), "<a");
  EXPECT_EQ(buffer.ByteAt(-1), 0);
  EXPECT_EQ(buffer.ByteAt(2), 0);
}

} // namespace
