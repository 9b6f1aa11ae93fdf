// Times the day merge of two versions of the benchmark year (bench/diary/BenchYear.h)
// that differ in three days, one changed on each side and one on both: splitting both
// into days, their digests and the merged text with its runs, as a version arriving
// from another machine is merged (storage/DayMerge). Beside it, in the same run, the
// year's load from disk (YearStorage::Load, its styles included). The aim: at most
// 10 ms for the 2 MB year with 20,000 runs.
//
//   merge_bench [MB ...]     (default 2 8 32)

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <RunArrayFlattener.h>
#include <TestApp.h>

#include "bench/MedianTime.h"
#include "bench/TableRow.h"
#include "bench/diary/BenchYear.h"
#include "storage/DayMerge.h"
#include "storage/YearStorage.h"

namespace {

constexpr int kRounds = 21;

// The version with the text of one day put before what it held.
StyledText WithWords(StyledText year, const YearCalendar& calendar, int32 day,
                     const std::string& words)
{
  const size_t at = year.text.find(calendar.HeaderKey(day));
  const size_t body = year.text.find('\n', at) + 1;
  year.text.insert(body, words);
  for (text_run& run : year.runs) {
    if (run.offset > static_cast<int32>(body))
      run.offset += static_cast<int32>(words.size());
  }
  return year;
}

void MeasureYear(const std::filesystem::path& folder, size_t bytes)
{
  const BenchYear bench = MakeBenchYear(2026, bytes);
  std::unique_ptr<text_run_array> runs =
      RunArrayFlattener::Unflatten(bench.flatRuns.data(), bench.flatRuns.size());
  const YearCalendar calendar(2026, false);
  StyledText base{bench.text, {runs->runs.begin(), runs->runs.begin() + runs->Count()}};
  const DayVersions baseDays = DayVersionsOf(base.text, calendar);
  // Here: 14 March and 24 December; there: 2 February and 24 December.
  const StyledText ours =
      WithWords(WithWords(base, calendar, 76, "Mine. "), calendar, 361, "Mine too. ");
  const StyledText theirs =
      WithWords(WithWords(base, calendar, 36, "Theirs. "), calendar, 361, "Theirs too. ");
  text_run plain;

  DayMergeResult result;
  const double merge = MedianSecondsOver(kRounds, [&] {
    DayVersions oursDays = DayVersionsOf(ours.text, calendar);
    DayVersions theirsDays = DayVersionsOf(theirs.text, calendar);
    InheritParents(&oursDays.lineage, baseDays.lineage);
    InheritParents(&theirsDays.lineage, baseDays.lineage);
    result = MergeYearDays(calendar, {&ours, &oursDays}, {&theirs, &theirsDays},
                           &baseDays.lineage, DayMergeMarker("2026.pn", "2026-12-24 09:30"), plain);
  });
  if (result.taken.size() != 1 || result.both.size() != 1) {
    std::fprintf(stderr, "merge_bench: the merge took %zu days and kept both of %zu\n",
                 result.taken.size(), result.both.size());
    std::exit(1);
  }

  WriteBenchYear(bench, folder.string(), 2026);
  YearStorage storage(*be_plain_font);
  storage.SetDataFolder(folder.c_str());
  storage.SetYear(2026, false);
  const double load = MedianSecondsOver(kRounds, [&] { LoadedYear year = storage.Load(); });

  PrintRow({"day merge of two versions, three days apart",
            MegabytesLabel(bytes) + ", " + std::to_string(bench.runCount) + " runs",
            Milliseconds(merge), "the year's load " + Milliseconds(load), RatioText(merge, load),
            bytes <= kBenchYearBytes ? "<= 10 ms" : "",
            bytes <= kBenchYearBytes ? Verdict(merge <= 0.010) : ""});
}

} // namespace

int main(int argc, char** argv)
{
  std::vector<size_t> sizes;
  for (int i = 1; i < argc; i++)
    sizes.push_back(static_cast<size_t>(std::max(1, std::atoi(argv[i]))) * kMegabyte);
  if (sizes.empty())
    sizes = {2 * kMegabyte, 8 * kMegabyte, 32 * kMegabyte};
  TestApp::Start();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pn-merge-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::printf("the day merge of the benchmark year beside its load, medians of %d\n", kRounds);
  PrintTableHeader();
  for (size_t bytes : sizes)
    MeasureYear(folder, bytes);
  std::filesystem::remove_all(folder);
  TestApp::Stop();
  return 0;
}
