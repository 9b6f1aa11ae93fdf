/*
 * Keeps a copy of a file, data and extended attributes, under a new time-stamped name in the same
 * folder. KeepOutsideCopy opens folder, source and target in turn, and names both files relative
 * to the open folder, so all steps work in the same directory. Any failure ends the copy and comes
 * back as a status.
 */
#include "storage/OutsideCopy.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include <Errors.h>
#include <ExtendedAttributes.h>

namespace {

// Owns one file descriptor and closes it on every way out. Copying is ruled out because two owners
// would close the same number twice.
class Descriptor {
public:
  explicit Descriptor(int fd = -1) : fFd(fd) {}
  ~Descriptor()
  {
    if (fFd >= 0)
      ::close(fFd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fFd; }
  // Closes now, so that a failing close is seen.
  status_t Close()
  {
    const int fd = fFd;
    // Cleared before the close, so the destructor does not close the number again even when this
    // close fails.
    fFd = -1;
    return ::close(fd) == 0 ? B_OK : -errno;
  }

private:
  int fFd;
};

status_t CopyData(int from, int to)
{
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR)
        continue;
      return -errno;
    }
    if (got == 0)
      return B_OK;
    // A write may take less than asked: if 40000 of 65536 bytes go out, the next pass sends the
    // other 25536. An interrupted call is simply repeated.
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(to, buffer.data() + done, static_cast<size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR)
          continue;
        return -errno;
      }
      done += put;
    }
  }
}

status_t CopyAttributes(int from, int to)
{
  std::vector<std::string> names;
  status_t status = xattr::List(from, &names);
  if (status != B_OK)
    return status;
  for (const std::string& name : names) {
    std::vector<unsigned char> value;
    status = xattr::Read(from, name.c_str(), &value);
    if (status == B_ENTRY_NOT_FOUND)
      continue; // removed meanwhile
    if (status == B_OK)
      status = xattr::Write(to, name.c_str(), value.data(), value.size());
    if (status != B_OK)
      return status;
  }
  return B_OK;
}

} // namespace

std::string OutsideCopyName(const char* name, time_t when)
{
  struct tm local {};
  ::localtime_r(&when, &local);
  // The stamp takes 15 characters for a four-digit year, well within the buffer.
  char stamp[32];
  ::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return std::string(name) + ".outside-" + stamp;
}

status_t KeepOutsideCopy(const char* folder, const char* name, time_t when, std::string* copyName)
{
  Descriptor dir(::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() < 0)
    return -errno;
  // Read as the diary reads the year file (through a link the user made); the copy
  // itself is a new file, never a link.
  Descriptor source(::openat(dir.Get(), name, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (source.Get() < 0)
    return -errno;
  struct stat st {};
  if (::fstat(source.Get(), &st) != 0)
    return -errno;
  // O_NONBLOCK above keeps the open from waiting on a pipe without a writer, so this check is
  // reached and refuses it.
  if (!S_ISREG(st.st_mode))
    return B_BAD_TYPE;
  const std::string base = OutsideCopyName(name, when);
  std::string candidate = base;
  int copy = -1;
  // O_EXCL makes an existing name fail instead of being overwritten. The tries run from the plain
  // name through "-2" up to "-100"; if that is taken too, the error is returned.
  for (int n = 2; copy < 0; n++) {
    copy = ::openat(dir.Get(), candidate.c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (copy < 0 && (errno != EEXIST || n > 100))
      return -errno;
    if (copy < 0)
      candidate = base + "-" + std::to_string(n);
  }
  Descriptor target(copy);
  status_t status = CopyData(source.Get(), target.Get());
  if (status == B_OK)
    status = CopyAttributes(source.Get(), target.Get());
  if (status == B_OK && ::fsync(target.Get()) != 0)
    status = -errno;
  // Close can still report a write error, so its result counts before the copy is announced
  // through copyName.
  if (status == B_OK)
    status = target.Close();
  if (status != B_OK) {
    // A half copy would pass for the outside version.
    ::unlinkat(dir.Get(), candidate.c_str(), 0);
    return status;
  }
  *copyName = candidate;
  return B_OK;
}
