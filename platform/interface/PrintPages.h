// Where the blocks of a printed document go on the pages: which stretch of which block
// lies on which page, and where on it. Plain arithmetic on the blocks' measured lines,
// apart from any painting.
#pragma once

#include <vector>

#include "SupportDefs.h"

struct printed_stretch {
  int32 page = 0;
  int32 block = 0;
  // The stretch of the block, from its top, and where the stretch's top goes on the page
  // (from the top of the page's room for text).
  float top = 0;
  float bottom = 0;
  float pageTop = 0;
};

// lineBottoms[b]: where each line of block b ends, from the block's top, in order (an
// empty block has none and takes no room). A block that fits on a page is never split:
// when the rest of the page is too short, it starts the next page. A longer one starts
// where it is when at least its first keepLines lines fit there (else on the next page)
// and runs on over the pages, broken between lines; a single line taller than a page
// has a page of its own. Blocks are blockGap apart on a page. The stretches come in the
// document's order, page by page.
std::vector<printed_stretch> lay_out_pages(const std::vector<std::vector<float>>& lineBottoms,
                                           float pageHeight, float blockGap, int32 keepLines);
