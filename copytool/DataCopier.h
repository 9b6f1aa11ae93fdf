// Moves a regular file's bytes from one descriptor to another. The kernel copies them
// where it can (copy_file_range); otherwise, and to tell a read failure from a write
// failure, they pass through the caller's transfer buffer. Only the data extents of a
// sparse source are copied, so its holes stay holes in the copy.
#pragma once

#include <cstddef>
#include <sys/stat.h>
#include <sys/types.h>

class DataCopier {
public:
  enum Result { kCopied, kReadError, kWriteError };

  DataCopier(char* buffer, size_t bufferSize) : fBuffer(buffer), fBufferSize(bufferSize) {}

  // Copies the source (whose status is source) into the empty file to.
  Result Copy(int from, const struct stat& source, int to);

private:
  // Copies [start, end) to the same offsets; stops early at the end of the source.
  Result CopyRange(int from, int to, off_t start, off_t end, off_t* reached);
  Result CopyThroughBuffer(int from, int to, off_t start, off_t end, off_t* reached);
  // Copies a source of unknown length (one that reports size 0) until it ends.
  Result CopyToEnd(int from, int to);

  char* fBuffer;
  size_t fBufferSize;
  bool fKernelCopy = true;
};
