/*
 * Moves whole buffers through streams and descriptors by looping over short counts, and settles
 * which file to open or replace. The loops resume at the running count, so an error can leave part
 * of the data already written. The functions share no state and report failure through their
 * status.
 */
#include "WholeFile.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "File.h"

status_t open_regular_file(BFile* file, const BDirectory* dir, const char* name, uint32 openMode)
{
  // BFile opens without blocking; only what it opened is looked at, never the name again.
  status_t status = file->SetTo(dir, name, openMode);
  if (status != B_OK)
    return status;
  struct stat st;
  if ((status = file->GetStat(&st)) == B_OK && !S_ISREG(st.st_mode))
    status = B_BAD_TYPE;
  if (status != B_OK)
    file->Unset();
  return status;
}

status_t read_all(BPositionIO& io, void* buffer, size_t size, size_t* done)
{
  auto* into = static_cast<char*>(buffer);
  *done = 0;
  while (*done < size) {
    const ssize_t got = io.Read(into + *done, size - *done);
    if (got < 0)
      return static_cast<status_t>(got);
    // Zero means the end of the data, so *done below size with B_OK marks a short file.
    if (got == 0)
      break;
    *done += static_cast<size_t>(got);
  }
  return B_OK;
}

status_t write_all(BPositionIO& io, const void* data, size_t size)
{
  const auto* from = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t wrote = io.Write(from + done, size - done);
    if (wrote < 0)
      return static_cast<status_t>(wrote);
    // Without this, a stream that accepts nothing would keep the loop spinning.
    if (wrote == 0)
      return B_IO_ERROR;
    done += static_cast<size_t>(wrote);
  }
  return B_OK;
}

status_t write_all(int fd, const void* data, size_t size)
{
  const auto* from = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t wrote = ::write(fd, from + done, size - done);
    // An interrupted call wrote nothing, so the same range is tried again.
    if (wrote < 0 && errno == EINTR)
      continue;
    if (wrote < 0)
      return status_from_errno(errno);
    if (wrote == 0)
      return B_IO_ERROR;
    done += static_cast<size_t>(wrote);
  }
  return B_OK;
}

status_t replacement_target(const std::string& path, std::string* folder, std::string* name)
{
  std::string target = path;
  struct stat link;
  // A path that does not exist yet fails lstat and is kept as given; a dangling link fails in
  // realpath instead.
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr)
      return status_from_errno(errno);
    target = real;
    std::free(real);
  }
  // "/a" gives "/" and "a", "/tmp/x" gives "/tmp" and "x", and a bare "x" gives "." and "x".
  const size_t slash = target.rfind('/');
  if (slash == std::string::npos) {
    *folder = ".";
    *name = target;
  } else {
    *folder = target.substr(0, slash == 0 ? 1 : slash);
    *name = target.substr(slash + 1);
  }
  return B_OK;
}
