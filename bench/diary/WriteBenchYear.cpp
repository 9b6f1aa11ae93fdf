// Writes this year's benchmark year file into a folder, for looking at the diary with
// it by hand (screenshots before and after a change), 2 MB unless a size is given:
//
//   build/bench/diary/write_bench_year FOLDER [MB]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <TestApp.h>

#include "bench/diary/BenchYear.h"

int main(int argc, char** argv)
{
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: write_bench_year FOLDER [MB]\n");
    return 2;
  }
  const size_t bytes = argc == 3 ? static_cast<size_t>(std::max(1, std::atoi(argv[2]))) * kMegabyte
                                 : kBenchYearBytes;
  // Fonts for the runs come from the kit.
  TestApp::Start();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  const int32 year = local.tm_year + 1900;
  const bool written = WriteBenchYear(MakeBenchYear(year, bytes), argv[1], year);
  TestApp::Stop();
  return written ? 0 : 1;
}
