// PlennaDiary --merge-year BASE OURS THEIRS: the merge written into OURS with its
// styles, and the exit statuses as a table.
#include "app/MergeCommand.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "storage/YearSkeleton.h"
#include "storage/YearVersion.h"
#include "tests/platform/storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The header must occur in the text and is given without its newline, and body must bring its own.
// Only the single line under the header is replaced.
std::string WithDay(std::string text, const std::string& header, const std::string& body)
{
  // The extra 1 steps over the header's newline: "**Mar  9 Mon**" has 14 characters, so at lies 15
  // past its start.
  const size_t at = text.find(header) + header.size() + 1;
  text.replace(at, text.find('\n', at) + 1 - at, body);
  return text;
}

// A year file as the diary saves it (attributes and companion), its days in red (200)
// where their text says "red".
void Save(const fs::path& folder, const std::string& text)
{
  fs::create_directories(folder);
  text_run_array runs(1);
  runs.runs[0].color = {10, 0, 0, 0};
  // Each "red" opens a red run that lasts to the newline, where a run in the first colour takes
  // over. One "red" to a line keeps the offsets ascending.
  for (size_t at = text.find("red"); at != std::string::npos; at = text.find("red", at + 1)) {
    text_run red = runs.runs[0];
    red.offset = static_cast<int32>(at);
    red.color = {200, 0, 0, 0};
    text_run after = runs.runs[0];
    after.offset = static_cast<int32>(text.find('\n', at));
    runs.runs.push_back(red);
    runs.runs.push_back(after);
  }
  // The count repeats the vector's size, so it is set once the runs are all in.
  runs.count = static_cast<int32>(runs.runs.size());
  YearBase base;
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(
      WriteYearVersion(folder.string(), "2026.pn", YearCalendar(2026, false), text, &runs, &base),
      B_OK);
}

int MergeYear(const std::vector<std::string>& args)
{
  std::vector<std::string> words = {"PlennaDiary", "--merge-year"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of words, so they are taken after the last insert, which
  // could have moved them.
  for (std::string& word : words)
    argv.push_back(word.data());
  return RunMergeCommand(static_cast<int>(argv.size()), argv.data());
}

TEST(MergeCommand, WritesTheDayMergeIntoOursWithItsStylesAndSaysWhetherBothChangedADay)
{
  const std::string skeleton = YearSkeleton(2026, false);
  // Changes to different days give status 0, changes to the same day give 1. The second case
  // splits its text in two because the rest of the marker line is not pinned down.
  const struct {
    const char* name;
    std::string ours;
    std::string theirs;
    int status;
    std::vector<std::string> holds;
  } cases[] = {
      {"each side its own day",
       WithDay(skeleton, "**Mar  9 Mon**", "monday here\n"),
       WithDay(skeleton, "**Mar 10 Tue**", "red tuesday there\n"),
       0,
       {"**Mar  9 Mon**\nmonday here\n**Mar 10 Tue**\nred tuesday there\n"}},
      {"one day on both sides",
       WithDay(skeleton, "**Mar  9 Mon**", "monday here\n"),
       WithDay(skeleton, "**Mar  9 Mon**", "red monday there\n"),
       1,
       {"**Mar  9 Mon**\nmonday here\n=== The other version: 2026.pn, ",
        " ===\nred monday there\n**Mar 10 Tue**"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case keeps one merge from being read by the next.
    TempFolder temp;
    const fs::path root = temp.Path();
    Save(root / "base", skeleton);
    Save(root / "ours", c.ours);
    Save(root / "theirs", c.theirs);
    EXPECT_EQ(MergeYear({(root / "base/2026.pn").string(), (root / "ours/2026.pn").string(),
                         (root / "theirs/2026.pn").string()}),
              c.status);
    // Reading back from the ours folder shows that the merge landed in that file.
    YearVersion merged;
    text_run plain;
    ASSERT_EQ(ReadYearVersion((root / "ours").string(), "2026.pn", YearCalendar(2026, false), {},
                              nullptr, plain, &merged),
              B_OK);
    for (const std::string& held : c.holds)
      EXPECT_NE(merged.year.text.find(held), std::string::npos) << merged.year.text;
    // The red day came with its red, in the attributes and in the companion beside.
    EXPECT_EQ(merged.found, StylesFound::kAttributes);
    const size_t red = merged.year.text.find("red ");
    int colour = -1;
    // The last run starting at or before the word decides its colour; -1 stays if none does.
    for (const text_run& run : merged.year.runs) {
      if (run.offset <= static_cast<int32>(red))
        colour = run.color.red;
    }
    EXPECT_EQ(colour, 200);
    EXPECT_TRUE(fs::exists(root / "ours/2026.pn.styles"));
  }
}

TEST(MergeCommand, BadInputIsTwo)
{
  TempFolder temp;
  const fs::path root = temp.Path();
  std::ofstream(root / "notes.txt") << "no day in here\n";
  Save(root / "year", YearSkeleton(2026, false));
  const std::string year = (root / "year/2026.pn").string();
  // Two paths where three are needed.
  EXPECT_EQ(MergeYear({year, year}), 2);
  EXPECT_EQ(MergeYear({year, (root / "missing").string(), year}), 2);
  // The file can be read, but it holds no day header.
  EXPECT_EQ(MergeYear({(root / "notes.txt").string(), (root / "notes.txt").string(),
                       (root / "notes.txt").string()}),
            2);
  // The link leads to a good year file, so being a link is the sole reason for the 2.
  fs::create_symlink(year, root / "link");
  EXPECT_EQ(MergeYear({year, year, (root / "link").string()}), 2); // a link is not followed
}

} // namespace
