// Style runs as callers exchange them with a text view: each run gives the byte offset
// where it starts, a font and a colour, and lasts to the next run's offset.
#pragma once

#include <Font.h>
#include <GraphicsDefs.h>
#include <SupportDefs.h>

#include <algorithm>
#include <vector>

struct text_run {
  int32 offset = 0;
  BFont font;
  rgb_color color;

  bool operator==(const text_run& other) const = default;
};

// `count` says how many of `runs` are in use; the view reads no more than both
// allow, so a count larger than the runs present is harmless. text_run_array(n)
// makes n runs at once.
struct text_run_array {
  text_run_array() = default;
  explicit text_run_array(int32 runCount)
      : count(runCount > 0 ? runCount : 0), runs(static_cast<size_t>(count))
  {
  }

  int32 Count() const { return count < 0 ? 0 : std::min(count, static_cast<int32>(runs.size())); }

  int32 count = 0;
  std::vector<text_run> runs;
};
