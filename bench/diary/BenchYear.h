// The year the diary benchmarks load, of any size: every day of the skeleton written as
// a diligent writer leaves it, some days long, some short, one in ten left empty, lines
// of English with now and then Japanese, one style run in about every 105 bytes (20,000
// in 2 MB). Every written line holds the common word; the rare word stands in four days
// of the year, the last-week word in one day of December alone.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <SupportDefs.h>

constexpr size_t kMegabyte = 1024 * 1024;
constexpr size_t kBenchYearBytes = 2 * kMegabyte;

// A match on every written line.
constexpr const char* kBenchCommonWord = "the";
// Four matches a year, the first in January, the last in December.
constexpr const char* kBenchRareWord = "Kiyoshi";
// One match, in the last weeks of the year: what a search from the start goes far for.
constexpr const char* kBenchLastWeekWord = "Hakone";

struct BenchYear {
  std::string text;
  std::vector<uint8> flatRuns;
  int32 runCount = 0;
};

// The text alone, about `bytes` long (no kit needed).
std::string MakeBenchYearText(int32 year, size_t bytes = kBenchYearBytes);
// Text and runs; the runs' fonts come from the kit, which must be started.
BenchYear MakeBenchYear(int32 year, size_t bytes = kBenchYearBytes);
// Writes it as the year file of `year` into the folder; false when that failed.
bool WriteBenchYear(const BenchYear& bench, const std::string& folder, int32 year);

// "2 MB" for a size given in bytes, as the benchmarks label their rows.
std::string MegabytesLabel(size_t bytes);
