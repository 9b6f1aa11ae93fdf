#include "DataCopier.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

ssize_t WriteAll(int fd, const char* data, size_t size, off_t at)
{
  size_t done = 0;
  while (done < size) {
    ssize_t count = pwrite(fd, data + done, size - done, at + static_cast<off_t>(done));
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0)
      return -1;
    done += static_cast<size_t>(count);
  }
  return static_cast<ssize_t>(done);
}

} // namespace

DataCopier::Result DataCopier::Copy(int from, const struct stat& source, int to)
{
  // Files of the kernel's own (/proc and the like) report no size but do have bytes.
  if (source.st_size == 0)
    return CopyToEnd(from, to);

  // Where the file system can share extents, the copy is made of the source's own
  // blocks, holes included; otherwise the bytes are copied.
  if (TryClone(from, source, to))
    return kCopied;

  off_t size = source.st_size;
  off_t reached = 0;
  // Fewer blocks than bytes: the file has holes worth keeping.
  bool sparse = static_cast<off_t>(source.st_blocks) * 512 < size;
  if (!sparse) {
    Result result = CopyRange(from, to, 0, size, &reached);
    if (result != kCopied)
      return result;
  } else {
    off_t at = 0;
    while (at < size) {
      off_t data = lseek(from, at, SEEK_DATA);
      if (data < 0 && errno == ENXIO)
        break;
      off_t hole = data < 0 ? size : lseek(from, data, SEEK_HOLE);
      if (data < 0 || hole < 0) {
        // No extent map here: copy the rest whole.
        data = at;
        hole = size;
      }
      if (hole > size)
        hole = size;
      Result result = CopyRange(from, to, data, hole, &reached);
      if (result != kCopied)
        return result;
      if (reached < hole)
        break;
      at = hole;
    }
  }
  // A dense copy already has the length it reached; a sparse one may end in a hole.
  if (sparse && ftruncate(to, size) != 0)
    return Failed(kWriteError);
  return kCopied;
}

bool DataCopier::TryClone(int from, const struct stat& source, int to)
{
  if (fNoCloneFrom == source.st_dev)
    return false;
  if (ioctl(to, FICLONE, from) == 0)
    return true;
  // Files of this file system do not clone (or not onto this target): the bytes are
  // copied from now on, without asking again for each file. A clone that failed on its
  // way (no space, say) is no reason to stop cloning.
  if (errno == EOPNOTSUPP || errno == ENOTTY || errno == EXDEV || errno == EINVAL ||
      errno == ENOSYS || errno == EPERM || errno == EBADF)
    fNoCloneFrom = source.st_dev;
  return false;
}

DataCopier::Result DataCopier::CopyRange(int from, int to, off_t start, off_t end, off_t* reached)
{
  off_t in = start;
  off_t out = start;
  while (fKernelCopy && in < end) {
    ssize_t count = copy_file_range(from, &in, to, &out, static_cast<size_t>(end - in), 0);
    if (count > 0)
      continue;
    if (count == 0) {
      *reached = in;
      return kCopied;
    }
    if (errno == EINTR)
      continue;
    // Not possible between these files, or a real failure: the buffer path either
    // copies the rest or says which side failed.
    if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
        errno == EBADF)
      fKernelCopy = false;
    break;
  }
  if (in >= end) {
    *reached = in;
    return kCopied;
  }
  return CopyThroughBuffer(from, to, in, end, reached);
}

DataCopier::Result DataCopier::CopyThroughBuffer(int from, int to, off_t start, off_t end,
                                                 off_t* reached)
{
  off_t at = start;
  while (at < end) {
    size_t want = static_cast<size_t>(std::min<off_t>(end - at, fBufferSize));
    ssize_t count = pread(from, fBuffer, want, at);
    if (count < 0 && errno == EINTR)
      continue;
    if (count < 0)
      return Failed(kReadError);
    if (count == 0)
      break;
    if (WriteAll(to, fBuffer, static_cast<size_t>(count), at) < 0)
      return Failed(kWriteError);
    at += count;
  }
  *reached = at;
  return kCopied;
}

DataCopier::Result DataCopier::CopyToEnd(int from, int to)
{
  off_t at = 0;
  for (;;) {
    ssize_t count = read(from, fBuffer, fBufferSize);
    if (count < 0 && errno == EINTR)
      continue;
    if (count < 0)
      return Failed(kReadError);
    if (count == 0)
      return kCopied;
    if (WriteAll(to, fBuffer, static_cast<size_t>(count), at) < 0)
      return Failed(kWriteError);
    at += count;
  }
}
