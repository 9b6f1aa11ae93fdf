// A snapshot keeps the text and runs of its moment, whatever the document does after;
// the document changes its bytes in place again once the snapshot lets go of them.
#include <TextDocument.h>
#include <TextSnapshot.h>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<text_run> RunsOf(const TextDocument& document)
{
  std::unique_ptr<text_run_array> runs = document.RunArray(0, document.TextLength());
  runs->runs.resize(static_cast<size_t>(runs->Count()));
  return runs->runs;
}

std::string TextOf(const TextDocument& document)
{
  return std::string(document.Text(), static_cast<size_t>(document.TextLength()));
}

// What a snapshot must still say, and the snapshot.
struct Taken {
  std::string text;
  std::vector<text_run> runs;
  TextSnapshot snapshot;
};

TEST(TextSnapshotTest, ASnapshotKeepsItsMomentThroughEveryLaterChange)
{
  std::mt19937 random(11);
  TextDocument document;
  document.SetStylable(true);
  std::vector<Taken> taken;
  for (int step = 0; step < 1500; step++) {
    const int32 length = document.TextLength();
    const int32 at = std::uniform_int_distribution<int32>(0, length)(random);
    switch (random() % 6) {
    case 0:
    case 1: {
      std::string piece(random() % 30 + 1, static_cast<char>('a' + random() % 26));
      if (random() % 15 == 0)
        piece.assign(700, '\n'); // more than the gap holds
      document.Insert(at, piece.data(), static_cast<int32>(piece.size()), nullptr);
      break;
    }
    case 2:
      document.Delete(at, std::min(length, at + static_cast<int32>(random() % 40)));
      break;
    case 3: {
      BFont font;
      font.SetSize(static_cast<float>(8 + random() % 5));
      const rgb_color color = {static_cast<uint8>(random() % 3 * 100), 0, 0, 0};
      document.SetFontAndColor(at, std::min(length, at + static_cast<int32>(random() % 60)), &font,
                               B_FONT_ALL, &color);
      break;
    }
    case 4:
      // Reading the whole text moves the gap to its end.
      if (random() % 2 == 0)
        document.Text();
      break;
    case 5:
      if (random() % 50 == 0) {
        const std::string fresh(random() % 300, 'n');
        document.SetText(std::string(fresh), nullptr);
      }
      break;
    }
    if (random() % 25 == 0)
      taken.push_back({TextOf(document), RunsOf(document), document.Snapshot()});
    if (!taken.empty() && random() % 40 == 0) {
      // Let go of one, checked first.
      const size_t which = random() % taken.size();
      ASSERT_EQ(taken[which].snapshot.Text(), taken[which].text);
      taken[which].snapshot.Release();
      EXPECT_EQ(taken[which].snapshot.Length(), 0);
      taken.erase(taken.begin() + static_cast<std::ptrdiff_t>(which));
    }
  }
  ASSERT_FALSE(taken.empty());
  for (const Taken& moment : taken) {
    ASSERT_EQ(moment.snapshot.Length(), static_cast<int32>(moment.text.size()));
    ASSERT_EQ(moment.snapshot.Text(), moment.text);
    ASSERT_EQ(moment.snapshot.Runs(), moment.runs);
  }
  // An empty text still tells the style of new text, as RunArray does.
  TextDocument empty;
  EXPECT_EQ(empty.Snapshot().Runs(), RunsOf(empty));
}

TEST(TextSnapshotTest, NothingIsCopiedWhileNothingChangesNorOnceTheSnapshotLetsGo)
{
  TextDocument document;
  const std::string year(100000, 'y');
  document.SetText(year.data(), static_cast<int32>(year.size()), nullptr);
  // Room for typing first, which moves the bytes once.
  document.Insert(0, "x", 1, nullptr);
  document.Delete(0, 1);
  const char* before = document.Text();
  TextSnapshot snapshot = document.Snapshot();
  // Reading while lent keeps to the same bytes.
  EXPECT_EQ(document.Text(), before);
  snapshot.Release();
  document.Insert(50000, "x", 1, nullptr);
  document.Delete(50000, 50001);
  EXPECT_EQ(document.Text(), before);
  // A change while they are lent goes to bytes of the document's own.
  TextSnapshot kept = document.Snapshot();
  document.Insert(0, "x", 1, nullptr);
  EXPECT_NE(document.Text(), before);
  EXPECT_EQ(kept.Text(), year);
}

} // namespace
