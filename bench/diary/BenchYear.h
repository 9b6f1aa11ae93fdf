// The year the diary benchmarks load: a 2 MB year text as a diligent writer leaves it
// (every day of the skeleton filled with lines) with 20,000 style runs.
#pragma once

#include <string>
#include <vector>

#include <SupportDefs.h>

struct BenchYear {
  std::string text;
  std::vector<uint8> flatRuns;
};

BenchYear MakeBenchYear(int32 year);
// Writes it as the year file of `year` into the folder; false when that failed.
bool WriteBenchYear(const BenchYear& bench, const std::string& folder, int32 year);
