/*
 * Builds a large artificial year for benchmarks, with its text and flattened style runs held
 * together in a BenchYear, and can store it as a year file.
 */
#include "bench/diary/BenchYear.h"

#include <Font.h>
#include <RunArrayFlattener.h>
#include <TextView.h>

#include "storage/YearFile.h"
#include "storage/YearFileName.h"
#include "storage/YearSkeleton.h"

namespace {

constexpr size_t kTextBytes = 2 * 1024 * 1024;
constexpr int32 kRuns = 20000;

} // namespace

BenchYear MakeBenchYear(int32 year)
{
  const std::string skeleton = YearSkeleton(year, false);
  const size_t days = skeleton.size() / 16;
  const size_t perDay = (kTextBytes - skeleton.size()) / days;
  const std::string line = "Walked to the river; wrote letters; the plum tree is in bloom.\n";
  BenchYear bench;
  bench.text.reserve(kTextBytes + 4096);
  for (size_t d = 0; d < days; d++) {
    // Each 16-byte skeleton entry gives its first 15 bytes, followed by whole 63-byte lines. With
    // 365 entries perDay is 5729, so 90 lines fit and the text ends slightly under 2 MB.
    bench.text.append(skeleton, d * 16, 15);
    for (size_t n = 0; n + line.size() <= perDay; n += line.size())
      bench.text += line;
  }
  text_run_array runs(kRuns);
  BFont large(be_plain_font);
  large.SetSize(18);
  // 64 bits are needed because length * i reaches about 40 billion, far beyond int32.
  const int64 length = static_cast<int64>(bench.text.size());
  for (int32 i = 0; i < kRuns; i++) {
    text_run& run = runs.runs[static_cast<size_t>(i)];
    run.offset = static_cast<int32>(length * i / kRuns);
    // Fonts alternate, so neighbouring runs always differ and cannot be joined as equal.
    run.font = i % 2 == 0 ? *be_plain_font : large;
    run.color = {static_cast<uint8>(i % 3 == 0 ? 255 : 0), 0, 0, 255};
  }
  bench.flatRuns = RunArrayFlattener::Flatten(runs);
  return bench;
}

bool WriteBenchYear(const BenchYear& bench, const std::string& folder, int32 year)
{
  const std::string name = YearFileName(year, false);
  return YearFile::Write(folder.c_str(), name.c_str(), bench.text, bench.flatRuns.data(),
                         bench.flatRuns.size()) == B_OK;
}
