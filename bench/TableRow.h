// One row of the benchmarks' table, as every diary benchmark prints its figures and
// bench/run-all.sh gathers them:
//
//   | Benchmark | Size | Ours | Peer | Ratio | Goal | |
#pragma once

#include <cstdio>
#include <string>

#include "bench/Spread.h"

struct TableRow {
  std::string benchmark;
  std::string size;
  std::string ours;
  std::string peer;
  std::string ratio;
  std::string goal;
  std::string verdict;
};

inline void PrintTableHeader()
{
  std::printf("| Benchmark | Size | Ours | Peer | Ratio | Goal | |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
}

inline void PrintRow(const TableRow& row)
{
  std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", row.benchmark.c_str(), row.size.c_str(),
              row.ours.c_str(), row.peer.c_str(), row.ratio.c_str(), row.goal.c_str(),
              row.verdict.c_str());
  std::fflush(stdout);
}

// Seconds as milliseconds, with as many decimals as the size asks for.
inline std::string Milliseconds(double seconds)
{
  const double ms = seconds * 1e3;
  char text[32];
  std::snprintf(text, sizeof text, ms < 1 ? "%.3f ms" : ms < 100 ? "%.2f ms" : "%.0f ms", ms);
  return text;
}

// "min / median / p90 / max ms" of samples in seconds.
inline std::string SpreadText(const Spread& spread)
{
  char text[96];
  std::snprintf(text, sizeof text, "%.2f / %.2f / %.2f / %.2f ms", spread.min * 1e3,
                spread.median * 1e3, spread.p90 * 1e3, spread.max * 1e3);
  return text;
}

inline std::string RatioText(double ours, double peer)
{
  if (peer <= 0)
    return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", ours / peer);
  return text;
}

inline std::string Verdict(bool met)
{
  return met ? "met" : "**missed**";
}
