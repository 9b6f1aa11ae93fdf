/*
 * Checks how the utf8 functions find character boundaries in a TextBuffer, given as byte offsets.
 * Two helpers walk a whole text from either end and collect the stops, so one expected list serves
 * both directions. The remaining tests probe single offsets, including ones inside a character and
 * outside the text.
 */
#include <TextBuffer.h>
#include <Utf8.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TextBuffer Make(const std::string& bytes)
{
  TextBuffer buffer;
  buffer.SetText(bytes.data(), static_cast<int32>(bytes.size()));
  return buffer;
}

// Every boundary, walking forwards and then backwards.
std::vector<int32> Forward(const TextBuffer& text)
{
  std::vector<int32> stops{0};
  for (int32 at = 0; at < text.Length();)
    stops.push_back(at = utf8::NextBoundary(text, at));
  return stops;
}

std::vector<int32> Backward(const TextBuffer& text)
{
  std::vector<int32> stops{text.Length()};
  // Inserting at the front keeps the stops ascending, ready to compare with Forward.
  for (int32 at = text.Length(); at > 0;)
    stops.insert(stops.begin(), at = utf8::PreviousBoundary(text, at));
  return stops;
}

// Bytes that form no complete character count as one step each: in "\xE6\x97z" the lead lacks its
// third byte, so the stops are 0, 1, 2 and 3.
TEST(Utf8Test, StepsByWholeCharactersBothWays)
{
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<int32> stops;
  };
  const std::vector<Case> cases = {
      {"ascii", "ab", {0, 1, 2}},
      {"two-byte", "a\xC3\xA9z", {0, 1, 3, 4}},
      {"japanese", "\xE6\x97\xA5\xE8\xA8\x98", {0, 3, 6}},
      {"four-byte emoji", "\xF0\x9F\x98\x80!", {0, 4, 5}},
      {"stray continuation", "a\x80z", {0, 1, 2, 3}},
      {"cut sequence", "\xE6\x97z", {0, 1, 2, 3}},
      {"lead at end", "a\xE6", {0, 1, 2}},
      {"invalid lead", "\xFF\xC0\x80", {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    TextBuffer text = Make(c.bytes);
    EXPECT_EQ(Forward(text), c.stops) << c.name;
    EXPECT_EQ(Backward(text), c.stops) << c.name;
  }
}

TEST(Utf8Test, BoundaryAtOrBeforeSnapsIntoTheCharacterStart)
{
  TextBuffer text = Make("a\xE6\x97\xA5"
                         "b");
  // Offsets 2 and 3 lie inside 日, which starts at 1.
  const int32 expected[] = {0, 1, 1, 1, 4, 5};
  for (int32 at = 0; at <= 5; at++)
    EXPECT_EQ(utf8::BoundaryAtOrBefore(text, at), expected[at]) << at;
  EXPECT_EQ(utf8::BoundaryAtOrBefore(text, -2), 0);
  EXPECT_EQ(utf8::BoundaryAtOrBefore(text, 9), 5);
}

TEST(Utf8Test, StepsStayInsideTheText)
{
  TextBuffer text = Make("ab");
  EXPECT_EQ(utf8::NextBoundary(text, 2), 2);
  // An offset outside the text is brought to the nearer end without a further step: -1 gives 0,
  // and 7 gives 2, not 1.
  EXPECT_EQ(utf8::NextBoundary(text, -1), 0);
  EXPECT_EQ(utf8::PreviousBoundary(text, 0), 0);
  EXPECT_EQ(utf8::PreviousBoundary(text, 7), 2);
}

} // namespace
