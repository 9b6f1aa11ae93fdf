/*
 * Checks the byte form in which text runs are stored, by flattening run arrays, reading them back
 * and comparing. Random arrays and one hand-written array go through Flatten and Unflatten, and
 * the result has to match run for run and byte for byte. The hand-written bytes also serve as the
 * good input that the rejection cases damage in one place at a time. Unflatten answers bad input
 * with a null pointer, so the tests check the pointer before they look at runs. The offsets named
 * after the byte table tie those patches to its layout, so the table and the constants have to
 * change together.
 */
#include <RunArrayFlattener.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Builds between 0 and maximumCount - 1 runs whose offsets never go back, which is what an exact
// round trip needs. The empty array turns up among them too. maximumCount has to be positive,
// because it is the divisor of a remainder.
text_run_array RandomRuns(std::mt19937& random, int32 maximumCount = 40)
{
  const char* families[][2] = {{"DejaVu Sans", "Book"},
                               {"DejaVu Sans", "Bold"},
                               {"DejaVu Sans Mono", "Oblique"},
                               {"IPAGothic", "Regular"}};
  int32 count = static_cast<int32>(random() % maximumCount);
  text_run_array runs(count);
  int32 offset = 0;
  for (int32 i = 0; i < count; i++) {
    text_run& run = runs.runs[i];
    // Deltas of every varint length, and now and then two runs at one offset.
    const uint32 spans[] = {0, 1, 127, 128, 16383, 16384, 2097152, 30000000};
    // The + 1 makes the span itself reachable, so 127 and 128 can both occur on either side of a
    // varint length step. A span of 0 gives a delta of 0 and so two runs at one offset. With the
    // default maximum the sum stays below 39 * 30,000,000 = 1,170,000,000, which fits in an int32.
    offset += static_cast<int32>(random() % (spans[random() % 8] + 1));
    run.offset = offset;
    // A handful of styles, so that runs share table entries.
    uint32 pick = random() % 6;
    // Picks 4 and 5 wrap round to the first two families, so they differ from picks 0 and 1 in
    // size, shear, spacing or the like and not in name. That makes the style table tell apart
    // fonts that share a family and style.
    auto* names = families[pick % 4];
    EXPECT_EQ(run.font.SetFamilyAndStyle(names[0], names[1]), B_OK);
    run.font.SetSize(pick < 4 ? 12 : static_cast<float>(random() % 200 + 1) / 2);
    run.font.SetShear(pick < 4 ? 90 : static_cast<float>(random() % 90 + 45));
    run.font.SetRotation(pick < 5 ? 0 : -90);
    run.font.SetFlags(pick == 5 ? uint32(B_DISABLE_ANTIALIASING) : 0);
    run.font.SetSpacing(pick == 5 ? B_FIXED_SPACING : B_BITMAP_SPACING);
    // Picks 0 to 2 are black and so repeat exactly, while pick 3 keeps a fixed font under changing
    // colours, giving styles that differ in colour alone.
    run.color = pick < 3 ? rgb_color{0, 0, 0, 255}
                         : rgb_color{static_cast<uint8>(random()), static_cast<uint8>(random()),
                                     static_cast<uint8>(random()), static_cast<uint8>(random())};
  }
  return runs;
}

// Stops at the first difference, since the counts have to agree before runs can be compared by
// index. An ASSERT here only leaves this helper, so the calling test carries on after a failure.
// The round number is there to find the failing array again, as the generator has a fixed seed.
void ExpectEqualRuns(const text_run_array& back, const text_run_array& runs, int round)
{
  ASSERT_EQ(back.Count(), runs.Count()) << "round " << round;
  for (int32 i = 0; i < runs.Count(); i++)
    ASSERT_EQ(back.runs[i], runs.runs[i]) << "round " << round << " run " << i;
}

TEST(RunArrayFlattenerTest, RandomRunArraysComeBackEqual)
{
  std::mt19937 random(3);
  for (int round = 0; round < 300; round++) {
    text_run_array runs = RandomRuns(random);
    std::vector<uint8> flat = RunArrayFlattener::Flatten(runs);
    size_t used = 0;
    auto back = RunArrayFlattener::Unflatten(flat.data(), flat.size(), &used);
    ASSERT_NE(back, nullptr) << "round " << round;
    // The reader reports how many bytes it took, which has to be the whole block when nothing
    // follows it.
    EXPECT_EQ(used, flat.size());
    ExpectEqualRuns(*back, runs, round);
    // Flattening what was read gives the same bytes: one encoding per array.
    EXPECT_EQ(RunArrayFlattener::Flatten(*back), flat) << "round " << round;
  }
}

// Three runs in two styles: the second style and the second run's delta of 200 show
// the table and a two-byte varint, the third run's delta of 19,800 a three-byte one.
text_run_array KnownRuns()
{
  // Run 0 keeps the offset the array gives it, and properties not set here come from the default
  // font. The known bytes therefore also depend on those defaults, such as the shear of 90 and the
  // bitmap spacing.
  text_run_array runs(3);
  EXPECT_EQ(runs.runs[0].font.SetFamilyAndStyle("DejaVu Sans", "Book"), B_OK);
  runs.runs[0].font.SetSize(12);
  runs.runs[0].color = {0, 0, 0, 255};
  runs.runs[1].offset = 200;
  EXPECT_EQ(runs.runs[1].font.SetFamilyAndStyle("DejaVu Sans", "Bold"), B_OK);
  runs.runs[1].font.SetSize(18);
  runs.runs[1].color = {255, 0, 0, 255};
  // Copying the whole run makes font and colour identical to run 0, so the third run has to refer
  // to style 0 again and add no third table entry.
  runs.runs[2] = runs.runs[0];
  runs.runs[2].offset = 20000;
  return runs;
}

// Header numbers and the floats are written high byte first, while the varints in the runs carry
// their low seven bits first, with the top bit set on all but the last byte. So 200 is 0xc8 0x01,
// or 72 + 1 * 128, and 19,800 is 0xd8 0x9a 0x01, or 88 + 26 * 128 + 1 * 16384. The declared size
// is 20 for the header, 40 for each of two styles and 9 for the runs: 109.
const std::vector<uint8> kKnownBytes = {
    // header: magic, version 2, reserved, total size 109, 2 styles, 3 runs
    'P', 'N', 'R', 'A', 0, 2, 0, 0, 0, 0, 0, 109, 0, 0, 0, 2, 0, 0, 0, 3,
    // style 0: size 12, shear 90, rotation 0, regular face, no flags, bitmap spacing,
    // black, "DejaVu Sans" "Book"
    0x41, 0x40, 0, 0, 0x42, 0xb4, 0, 0, 0, 0, 0, 0, 0x00, 0x40, 0, 0, 0, 0, 2, 0, 0, 0, 255, 11,
    'D', 'e', 'j', 'a', 'V', 'u', ' ', 'S', 'a', 'n', 's', 4, 'B', 'o', 'o', 'k',
    // style 1: size 18, bold face, red, "DejaVu Sans" "Bold"
    0x41, 0x90, 0, 0, 0x42, 0xb4, 0, 0, 0, 0, 0, 0, 0x00, 0x20, 0, 0, 0, 0, 2, 255, 0, 0, 255, 11,
    'D', 'e', 'j', 'a', 'V', 'u', ' ', 'S', 'a', 'n', 's', 4, 'B', 'o', 'l', 'd',
    // runs: (0, style 0), (+200, style 1), (+19800, style 0)
    0x00, 0x00, 0xc8, 0x01, 0x01, 0xd8, 0x9a, 0x01, 0x00};

// Where the parts of kKnownBytes start.
constexpr size_t kStyle0 = 20;
// The 23 bytes before the family's length byte are three floats (12), the face (2), the flags (4),
// the spacing (1) and the colour (4).
constexpr size_t kStyle0Family = kStyle0 + 23;
// A style here takes 40 bytes: the 23 fixed ones, a length byte with the 11 letters of the family,
// and a length byte with the 4 letters of the style name. Other names would move this offset and
// the next.
constexpr size_t kStyle1 = kStyle0 + 40;
constexpr size_t kRunsStart = kStyle1 + 40;

TEST(RunArrayFlattenerTest, AKnownArrayHasExactlyTheseBytes)
{
  // Comparing with fixed bytes catches a change of format that a round trip would miss, because
  // writer and reader could change together and still agree.
  std::vector<uint8> flat = RunArrayFlattener::Flatten(KnownRuns());
  EXPECT_EQ(flat, kKnownBytes);
  auto back = RunArrayFlattener::Unflatten(kKnownBytes.data(), kKnownBytes.size());
  ASSERT_NE(back, nullptr);
  ExpectEqualRuns(*back, KnownRuns(), 0);
  // Bytes after the declared size are not read.
  std::vector<uint8> longer = kKnownBytes;
  // The tail is filled with a value other than zero, so that reading into it would not pass for
  // harmless padding. The reported size has to stay at 109 although 119 bytes are handed over.
  longer.resize(longer.size() + 10, 0xee);
  size_t used = 0;
  EXPECT_NE(RunArrayFlattener::Unflatten(longer.data(), longer.size(), &used), nullptr);
  EXPECT_EQ(used, kKnownBytes.size());
}

TEST(RunArrayFlattenerTest, EmptyArraysAndOffsetsThatGoBackStillReadBack)
{
  text_run_array none;
  std::vector<uint8> flat = RunArrayFlattener::Flatten(none);
  // With no runs there are no styles either, so only the 20-byte header is left.
  EXPECT_EQ(flat.size(), 20u);
  auto back = RunArrayFlattener::Unflatten(flat.data(), flat.size());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Count(), 0);

  // A caller's array out of order is written at the offset of the run before.
  text_run_array runs = KnownRuns();
  // Offsets become -5, 200, 100. Deltas have no sign, so the writer keeps to the offset reached so
  // far: -5 is written as 0, then 200 as +200, then 100 as +0, which reads back as 0, 200, 200. No
  // run is dropped.
  runs.runs[2].offset = 100;
  runs.runs[0].offset = -5;
  flat = RunArrayFlattener::Flatten(runs);
  back = RunArrayFlattener::Unflatten(flat.data(), flat.size());
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->Count(), 3);
  EXPECT_EQ(back->runs[0].offset, 0);
  EXPECT_EQ(back->runs[1].offset, 200);
  EXPECT_EQ(back->runs[2].offset, 200);
}

TEST(RunArrayFlattenerTest, TwentyThousandRunsInAFewStylesTakeAboutThreeBytesARun)
{
  text_run_array runs(20000);
  std::mt19937 random(5);
  for (int32 i = 0; i < runs.Count(); i++) {
    text_run& run = runs.runs[i];
    // A 2 MB year: runs about 100 bytes apart, some thousands.
    run.offset = i * 104 + static_cast<int32>(random() % (i % 50 == 0 ? 16000 : 100));
    // A jump can land beyond the runs after it, so they are pulled up to the offset before them.
    // Without this the flattener would move them itself and the final comparison would fail. The
    // first run is put at 0.
    run.offset = i > 0 ? std::max(run.offset, runs.runs[i - 1].offset) : 0;
    run.font.SetSize(static_cast<float>(10 + i % 4 * 2));
    run.color = {static_cast<uint8>(i % 3 == 0 ? 255 : 0), 0, 0, 255};
  }
  std::vector<uint8> flat = RunArrayFlattener::Flatten(runs);
  // Four sizes and two colours make at most eight styles, so an index takes one byte and a run at
  // most three. The many deltas under 128 save a byte each, which has to pay for the header and
  // the style table as well.
  EXPECT_LE(flat.size(), 20000u * 3);
  auto back = RunArrayFlattener::Unflatten(flat.data(), flat.size());
  ASSERT_NE(back, nullptr);
  ExpectEqualRuns(*back, runs, 0);
}

TEST(RunArrayFlattenerTest, BadBytesGiveNoRuns)
{
  const std::vector<uint8>& good = kKnownBytes;
  // The undamaged bytes have to be accepted first, or the refusals below would prove nothing about
  // the damage.
  ASSERT_NE(RunArrayFlattener::Unflatten(good.data(), good.size()), nullptr);
  // Overwrites bytes in a copy and keeps its length, so the header still matches unless the patch
  // hits it. The patch has to end within the 109 bytes, as nothing here grows the copy.
  auto patched = [&](size_t at, std::vector<uint8> bytes) {
    std::vector<uint8> copy = good;
    std::copy(bytes.begin(), bytes.end(), copy.begin() + at);
    return copy;
  };
  // The runs replaced by other bytes, with the total size to match.
  auto withRuns = [&](std::vector<uint8> body, uint32 runCount) {
    // Keeps the first 100 bytes, that is the header and both styles, so what is wrong in such a
    // case lies in the runs alone.
    std::vector<uint8> copy = good;
    copy.resize(kRunsStart);
    copy.insert(copy.end(), body.begin(), body.end());
    uint32 total = static_cast<uint32>(copy.size());
    // Writes both numbers high byte first, the total size at byte 8 and the run count at byte 16.
    // A body of 6 bytes gives a total of 106, stored as 0, 0, 0, 106.
    for (int i = 0; i < 4; i++) {
      copy[8 + i] = static_cast<uint8>(total >> (24 - 8 * i));
      copy[16 + i] = static_cast<uint8>(runCount >> (24 - 8 * i));
    }
    return copy;
  };
  struct Case {
    const char* name;
    std::vector<uint8> bytes;
  };
  // Each entry breaks one rule. Index 2 is the first past a table of two styles. The bytes 0x81
  // 0x00 spell 1 in two bytes where one would do, which would allow two encodings of one array.
  // Four bytes of 0xff and then 0x07 make 2,147,483,647, the largest int32, so a further delta of
  // 1 goes past it, while 0x1f in the fifth place needs 33 bits.
  const std::vector<Case> cases = {
      {"empty", {}},
      {"wrong magic", patched(0, {'X'})},
      {"the earlier version", patched(4, {0, 1})},
      {"a newer version", patched(4, {0, 3})},
      {"declared size beyond the bytes", patched(8, {0, 0, 0, 110})},
      {"declared size below the header", patched(8, {0, 0, 0, 19})},
      {"declared size short of the runs", patched(8, {0, 0, 0, 108})},
      {"style count too large", patched(12, {0x7f, 0xff, 0xff, 0xff})},
      {"style count one short", patched(12, {0, 0, 0, 1})},
      {"style count one more", patched(12, {0, 0, 0, 3})},
      {"run count too large", patched(16, {0x7f, 0xff, 0xff, 0xff})},
      {"run count one short", patched(16, {0, 0, 0, 2})},
      {"run count one more", patched(16, {0, 0, 0, 4})},
      {"runs without styles",
       {'P', 'N', 'R', 'A', 0, 2, 0, 0, 0, 0, 0, 22, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
      {"size not a number", patched(kStyle0, {0x7f, 0xc0, 0, 0})},
      {"size infinite", patched(kStyle0, {0x7f, 0x80, 0, 0})},
      {"size below one pixel", patched(kStyle0, {0x3f, 0, 0, 0})},
      {"shear out of range", patched(kStyle0 + 4, {0, 0, 0, 0})},
      {"rotation out of range", patched(kStyle0 + 8, {0x44, 0x00, 0, 0})},
      {"family length past the end", patched(kStyle0Family, {0xff})},
      {"family longer than a family name", patched(kStyle0Family, {64})},
      {"NUL inside a family name", patched(kStyle0Family + 3, {0})},
      {"style index beyond the table", patched(kRunsStart + 4, {0x02})},
      {"style index far beyond the table", withRuns({0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x01}, 2)},
      {"offset delta of more than 32 bits",
       withRuns({0xff, 0xff, 0xff, 0xff, 0x1f, 0}, 1)},
      {"offset delta of six bytes", withRuns({0x80, 0x80, 0x80, 0x80, 0x80, 0x00, 0}, 1)},
      {"offset delta in a needlessly long form", withRuns({0x81, 0x00, 0}, 1)},
      {"offsets past the largest text", withRuns({0xff, 0xff, 0xff, 0xff, 0x07, 0, 1, 0}, 2)},
      {"varint cut off by the end", withRuns({0, 0, 0x80}, 2)},
      {"a stray byte after the runs", withRuns({0, 0, 0xc8, 0x01, 0x01, 0}, 2)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RunArrayFlattener::Unflatten(c.bytes.data(), c.bytes.size()), nullptr) << c.name;
  // A null pointer is refused even when the length claims there are bytes.
  EXPECT_EQ(RunArrayFlattener::Unflatten(nullptr, 100), nullptr);
  // The largest offset itself is fine.
  EXPECT_NE(RunArrayFlattener::Unflatten(withRuns({0xff, 0xff, 0xff, 0xff, 0x07, 0}, 1).data(),
                                         withRuns({0xff, 0xff, 0xff, 0xff, 0x07, 0}, 1).size()),
            nullptr);
  // Every truncation of a good array is refused too.
  for (size_t length = 0; length < good.size(); length++)
    ASSERT_EQ(RunArrayFlattener::Unflatten(good.data(), length), nullptr) << length;
}

} // namespace
