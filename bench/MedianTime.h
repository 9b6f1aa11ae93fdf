// The median wall time of a piece of work over several rounds, as the benchmarks print it.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

template <typename F> double MedianSecondsOver(int rounds, F&& work)
{
  using Clock = std::chrono::steady_clock;
  std::vector<double> times;
  for (int i = 0; i < rounds; i++) {
    const auto start = Clock::now();
    work();
    times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}
