// Moves a regular file's bytes from one descriptor to another. Where source and target
// share a file system that can clone (FICLONE: btrfs, XFS with reflink), the target is
// made of the source's own extents, holes and all, and nothing is copied. Else the
// kernel copies the bytes where it can (copy_file_range); otherwise, and to tell a read failure
// from a write failure, they pass through the caller's transfer buffer. Only the data extents of a
// sparse source are copied, so its holes stay holes in the copy.
#pragma once

#include <cerrno>
#include <cstddef>
#include <sys/stat.h>
#include <sys/types.h>

class DataCopier {
public:
  enum Result { kCopied, kReadError, kWriteError };

  DataCopier(char* buffer, size_t bufferSize) : fBuffer(buffer), fBufferSize(bufferSize) {}

  // Copies the source (whose status is source) into the empty file to.
  Result Copy(int from, const struct stat& source, int to);
  // The errno of the last failure.
  int LastError() const { return fLastError; }

private:
  // True when the whole source was cloned into the target.
  bool TryClone(int from, const struct stat& source, int to);
  // Copies [start, end) to the same offsets; stops early at the end of the source.
  Result CopyRange(int from, int to, off_t start, off_t end, off_t* reached);
  Result CopyThroughBuffer(int from, int to, off_t start, off_t end, off_t* reached);
  // Copies a source of unknown length (one that reports size 0) until it ends.
  Result CopyToEnd(int from, int to);

  Result Failed(Result result)
  {
    fLastError = errno;
    return result;
  }

  char* fBuffer;
  int fLastError = 0;
  size_t fBufferSize;
  bool fKernelCopy = true;
  // The device whose files did not clone: they are not tried again.
  dev_t fNoCloneFrom = static_cast<dev_t>(-1);
};
