// The flat form of a text_run_array that travels with a year file and between our
// own views: a magic number, a version, a fixed (big-endian) byte order, each distinct
// style written once in a table and the runs as small varints that point into it, and
// every length, count, index and offset checked on the way back (see docs/formats.md).
#pragma once

#include <SupportDefs.h>

#include "TextRun.h"

#include <memory>
#include <vector>

class RunArrayFlattener {
public:
  // Runs whose offsets go back are written at the offset of the run before them, so
  // that the block always reads back.
  static std::vector<uint8> Flatten(const text_run_array& runs);

  // Null for bytes that are not a well-formed flat run array of at most length
  // bytes; bytes after the declared size are ignored. *used gets the declared size.
  static std::unique_ptr<text_run_array> Unflatten(const void* data, size_t length,
                                                   size_t* used = nullptr);
};
