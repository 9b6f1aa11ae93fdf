// The spread of timed samples as the benchmarks print it: the least, the median, the
// 90th percentile and the most, with how many there were.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

struct Spread {
  double min = 0;
  double median = 0;
  double p90 = 0;
  double max = 0;
  size_t count = 0;
};

inline Spread SpreadOf(std::vector<double> samples)
{
  Spread spread;
  spread.count = samples.size();
  if (samples.empty())
    return spread;
  std::sort(samples.begin(), samples.end());
  spread.min = samples.front();
  spread.median = samples[samples.size() / 2];
  // The sample below which nine tenths of them lie (nearest rank).
  const size_t rank = (samples.size() * 9 + 9) / 10;
  spread.p90 = samples[std::min(rank, samples.size()) - 1];
  spread.max = samples.back();
  return spread;
}
