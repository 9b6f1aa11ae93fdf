#include <RunArrayFlattener.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

text_run_array RandomRuns(std::mt19937& random)
{
  const char* families[][2] = {{"DejaVu Sans", "Book"},
                               {"DejaVu Sans", "Bold"},
                               {"DejaVu Sans Mono", "Oblique"},
                               {"IPAGothic", "Regular"}};
  int32 count = static_cast<int32>(random() % 40);
  text_run_array runs(count);
  int32 offset = 0;
  for (int32 i = 0; i < count; i++) {
    text_run& run = runs.runs[i];
    run.offset = offset;
    offset += static_cast<int32>(random() % 1000);
    auto* names = families[random() % 4];
    EXPECT_EQ(run.font.SetFamilyAndStyle(names[0], names[1]), B_OK);
    run.font.SetSize(static_cast<float>(random() % 200 + 1) / 2);
    run.font.SetShear(static_cast<float>(random() % 90 + 45));
    run.color = {static_cast<uint8>(random()), static_cast<uint8>(random()),
                 static_cast<uint8>(random()), static_cast<uint8>(random())};
  }
  return runs;
}

TEST(RunArrayFlattenerTest, RandomRunArraysComeBackEqual)
{
  std::mt19937 random(3);
  for (int round = 0; round < 200; round++) {
    text_run_array runs = RandomRuns(random);
    std::vector<uint8> flat = RunArrayFlattener::Flatten(runs);
    size_t used = 0;
    auto back = RunArrayFlattener::Unflatten(flat.data(), flat.size(), &used);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(used, flat.size());
    ASSERT_EQ(back->Count(), runs.Count());
    for (int32 i = 0; i < runs.Count(); i++)
      ASSERT_EQ(back->runs[i], runs.runs[i]) << "round " << round << " run " << i;
  }
}

TEST(RunArrayFlattenerTest, TheLayoutIsBigEndianWithMagicAndVersion)
{
  text_run_array runs(1);
  runs.runs[0].offset = 0x01020304;
  ASSERT_EQ(runs.runs[0].font.SetFamilyAndStyle("DejaVu Sans", "Book"), B_OK);
  runs.runs[0].font.SetSize(12);
  runs.runs[0].color = {1, 2, 3, 4};
  std::vector<uint8> flat = RunArrayFlattener::Flatten(runs);
  const std::vector<uint8> header = {'P', 'N', 'R', 'A', 0, 1, 0, 0};
  EXPECT_EQ(std::vector<uint8>(flat.begin(), flat.begin() + 8), header);
  uint32 total = flat[8] << 24 | flat[9] << 16 | flat[10] << 8 | flat[11];
  EXPECT_EQ(total, flat.size());
  EXPECT_EQ(std::vector<uint8>(flat.begin() + 12, flat.begin() + 20),
            (std::vector<uint8>{0, 0, 0, 1, 1, 2, 3, 4}));
  // 12.0f is 0x41400000.
  EXPECT_EQ(std::vector<uint8>(flat.begin() + 20, flat.begin() + 24),
            (std::vector<uint8>{0x41, 0x40, 0, 0}));
  // Trailing bytes after the declared size are not read.
  flat.resize(flat.size() + 10, 0xee);
  EXPECT_NE(RunArrayFlattener::Unflatten(flat.data(), flat.size()), nullptr);
}

TEST(RunArrayFlattenerTest, BadBytesGiveNoRuns)
{
  std::mt19937 random(9);
  text_run_array runs = RandomRuns(random);
  while (runs.Count() < 3)
    runs = RandomRuns(random);
  const std::vector<uint8> good = RunArrayFlattener::Flatten(runs);
  auto patched = [&](size_t at, std::vector<uint8> bytes) {
    std::vector<uint8> copy = good;
    std::copy(bytes.begin(), bytes.end(), copy.begin() + at);
    return copy;
  };
  struct Case {
    const char* name;
    std::vector<uint8> bytes;
    size_t length;
  };
  const std::vector<Case> cases = {
      {"empty", {}, 0},
      {"wrong magic", patched(0, {'X'}), good.size()},
      {"newer version", patched(4, {0, 2}), good.size()},
      {"size beyond the bytes", good, good.size() - 1},
      {"declared size too small", patched(8, {0, 0, 0, 15}), good.size()},
      {"count too large", patched(12, {0x7f, 0xff, 0xff, 0xff}), good.size()},
      {"count one short", patched(12, {0, 0, 0, static_cast<uint8>(runs.Count() - 1)}),
       good.size()},
      {"offset going back", patched(16, {0x7f, 0xff, 0xff, 0xff}), good.size()},
      {"size not a number", patched(20, {0x7f, 0xc0, 0, 0}), good.size()},
      {"family length past the end", patched(43, {0xff}), good.size()},
      {"family longer than a family name", patched(43, {64}), good.size()},
      {"shear out of range", patched(24, {0, 0, 0, 0}), good.size()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunArrayFlattener::Unflatten(c.bytes.data(), c.length), nullptr) << c.name;
  }
  EXPECT_EQ(RunArrayFlattener::Unflatten(nullptr, 100), nullptr);
  // Every truncation of a good array is refused too.
  for (size_t length = 0; length < good.size(); length++)
    ASSERT_EQ(RunArrayFlattener::Unflatten(good.data(), length), nullptr) << length;
}

} // namespace
