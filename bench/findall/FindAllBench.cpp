// Times the search of "Find in All Years" as its thread runs it (every year file read,
// every match found with its day and line and packed into the messages that carry it
// to the window, up to the listed ones, and the rest counted) over 1, 10 and 50 years
// of 2 MB and one year of 8 and of 32 MB (the benchmark year's text,
// bench/diary/BenchYear.h), for a rare word and for a common one (a match on every
// written line), beside `grep -F -c` (with -i when case is ignored) over the same files,
// taking turns round by round, and prints the medians and their ratio (the goal: at
// most 1.5 for every word and shelf).
//
//   findall_bench

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <Message.h>

#include "bench/MedianTime.h"
#include "bench/Spread.h"
#include "bench/TableRow.h"
#include "bench/diary/BenchYear.h"
#include "storage/YearFileName.h"
#include "yearwindow/AllYearsMessages.h"
#include "yearwindow/AllYearsSearch.h"
#include "yearwindow/YearMatches.h"

namespace {

constexpr size_t kFileBytes = 2 * kMegabyte;
constexpr int kRounds = 9;
constexpr int kFewRounds = 5;

volatile size_t sSink = 0;

// grep's counts, read from a pipe: with its output on /dev/null grep stops at the
// first match, which is not the same work.
size_t RunGrep(const std::string& command)
{
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr)
    return 0;
  char buffer[4096];
  size_t bytes = 0;
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    bytes += got;
  ::pclose(pipe);
  return bytes;
}

// The search thread's work, without the thread: read, match, pack.
int64 SearchAll(const std::string& folder, const std::string& pattern, bool ignoreCase)
{
  const std::atomic<bool> stop{false};
  BMessage done;
  AllYearsSearch::SearchFolder(
      folder, false, pattern, ignoreCase, [](BMessage*) {}, stop, &done);
  int64 count = 0;
  done.FindInt64("count", &count);
  return count;
}

struct Shelf {
  int years;
  size_t bytes;
};

void MeasureShelf(const Shelf& shelf)
{
  std::string folder = (std::filesystem::temp_directory_path() / "pn-findall-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr)
    return;
  std::string files;
  for (int i = 0; i < shelf.years; i++) {
    const int32 year = 2000 + i;
    const std::string name = YearFileName(year, false);
    std::ofstream(folder + "/" + name, std::ios::binary) << MakeBenchYearText(year, shelf.bytes);
    files += " '" + folder + "/" + name + "'";
  }
  const std::string rare = kBenchRareWord;
  std::string rareUpper = rare;
  for (char& c : rareUpper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct Case {
    std::string label;
    std::string pattern;
    bool ignoreCase;
  } cases[] = {
      {"rare word \"" + rare + "\", with case", rare, false},
      {"rare word, ignoring case (\"" + rareUpper + "\")", rareUpper, true},
      {std::string("common word \"") + kBenchCommonWord + "\" (on every line), with case",
       kBenchCommonWord, false},
      {"common word, ignoring case (\"THE\")", "THE", true},
  };
  const std::string size = std::to_string(shelf.years) + (shelf.years == 1 ? " year" : " years") +
                           " of " + MegabytesLabel(shelf.bytes);
  const int rounds = shelf.years * shelf.bytes > 20 * kFileBytes ? kFewRounds : kRounds;
  for (const Case& c : cases) {
    const std::string grep =
        std::string("grep -F -c ") + (c.ignoreCase ? "-i " : "") + "'" + c.pattern + "'" + files;
    // Taking turns, round by round.
    std::vector<double> ours;
    std::vector<double> peer;
    for (int r = 0; r < rounds; r++) {
      ours.push_back(MedianSecondsOver(1, [&] {
        sSink = sSink + static_cast<size_t>(SearchAll(folder, c.pattern, c.ignoreCase));
      }));
      peer.push_back(MedianSecondsOver(1, [&] { sSink = sSink + RunGrep(grep); }));
    }
    const double oursMedian = SpreadOf(ours).median;
    const double peerMedian = SpreadOf(peer).median;
    PrintRow({"Find in All Years, " + c.label, size, Milliseconds(oursMedian),
              "grep -F -c " + Milliseconds(peerMedian), RatioText(oursMedian, peerMedian),
              "<= 1.5 x grep", Verdict(oursMedian <= 1.5 * peerMedian)});
  }
  std::filesystem::remove_all(folder);
}

} // namespace

int main()
{
  std::printf("Find in All Years over the benchmark year, medians of %d rounds (%d for the "
              "largest shelves)\n",
              kRounds, kFewRounds);
  PrintTableHeader();
  const Shelf shelves[] = {
      {1, kFileBytes}, {10, kFileBytes}, {50, kFileBytes}, {1, 8 * kMegabyte}, {1, 32 * kMegabyte}};
  for (const Shelf& shelf : shelves)
    MeasureShelf(shelf);
  return 0;
}
