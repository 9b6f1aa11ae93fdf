// Writes this year's benchmark year file into a folder, for looking at the diary with
// it by hand (screenshots before and after a change):
//
//   build/bench/diary/write_bench_year FOLDER
#include <cstdio>
#include <ctime>

#include <TestApp.h>

#include "bench/diary/BenchYear.h"

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_bench_year FOLDER\n");
    return 2;
  }
  // Fonts for the runs come from the kit.
  TestApp::Start();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  const int32 year = local.tm_year + 1900;
  const bool written = WriteBenchYear(MakeBenchYear(year), argv[1], year);
  TestApp::Stop();
  return written ? 0 : 1;
}
