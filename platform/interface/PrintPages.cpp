#include "PrintPages.h"

#include <algorithm>

namespace {

// Measured heights are sums of floats: a block that fits exactly may be a hair over.
constexpr float kSlack = 0.01f;

} // namespace

std::vector<printed_stretch> lay_out_pages(const std::vector<std::vector<float>>& lineBottoms,
                                           float pageHeight, float blockGap, int32 keepLines)
{
  std::vector<printed_stretch> stretches;
  int32 page = 0;
  // Where the next block may start on the page; 0 on an empty page.
  float used = 0;
  for (size_t b = 0; b < lineBottoms.size(); b++) {
    const std::vector<float>& lines = lineBottoms[b];
    const auto block = static_cast<int32>(b);
    if (lines.empty())
      continue;
    const float height = lines.back();
    float top = used > 0 ? used + blockGap : 0;
    if (top + height <= pageHeight + kSlack) {
      stretches.push_back({page, block, 0, height, top});
      used = top + height;
      continue;
    }
    if (height <= pageHeight + kSlack) {
      page++;
      stretches.push_back({page, block, 0, height, 0});
      used = height;
      continue;
    }
    // Longer than a page: it starts here only with its first lines together.
    const size_t kept = std::min(lines.size(), static_cast<size_t>(std::max<int32>(keepLines, 1)));
    if (used > 0 && top + lines[kept - 1] > pageHeight + kSlack) {
      page++;
      top = 0;
    }
    float start = 0;
    size_t next = 0;
    while (next < lines.size()) {
      size_t end = next;
      while (end < lines.size() && top + (lines[end] - start) <= pageHeight + kSlack)
        end++;
      if (end == next)
        end = next + 1;
      const float bottom = lines[end - 1];
      stretches.push_back({page, block, start, bottom, top});
      used = top + (bottom - start);
      start = bottom;
      next = end;
      if (next < lines.size()) {
        page++;
        top = 0;
      }
    }
  }
  return stretches;
}
