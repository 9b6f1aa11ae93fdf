/*
 * Reads and replaces small files by name within an opened folder. Both functions open the folder
 * once and reach the file relative to that descriptor, so each step works in the same folder even
 * if its path changes meanwhile. Errors come back as status values made from errno, and the
 * Descriptor objects close what they still hold on every return.
 */
#include "storage/PrivateFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <Errors.h>

namespace {

class Descriptor {
public:
  explicit Descriptor(int fd) : fFd(fd) {}
  ~Descriptor()
  {
    if (fFd >= 0)
      ::close(fFd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fFd; }
  // Hands the descriptor to the caller, who must close it; the destructor then finds -1 and does
  // nothing.
  int Release()
  {
    const int fd = fFd;
    fFd = -1;
    return fd;
  }

private:
  int fFd;
};

status_t Errno()
{
  return status_from_errno(errno);
}

} // namespace

status_t ReadOwnFile(const std::string& folder, const std::string& name, size_t maxSize,
                     std::string* bytes)
{
  bytes->clear();
  const Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() < 0)
    return Errno();
  const Descriptor file(
      ::openat(dir.Get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (file.Get() < 0)
    return errno == ELOOP ? B_BAD_TYPE : Errno();
  struct stat info {};
  // The checks ask the open descriptor, not the name, so they hold for the very file that is read
  // below.
  if (::fstat(file.Get(), &info) != 0)
    return Errno();
  if (!S_ISREG(info.st_mode))
    return B_BAD_TYPE;
  if (info.st_uid != ::geteuid())
    return B_NOT_ALLOWED;
  if (static_cast<uint64>(info.st_size) > maxSize)
    return B_BUFFER_OVERFLOW;
  bytes->resize(static_cast<size_t>(info.st_size));
  size_t done = 0;
  while (done < bytes->size()) {
    const ssize_t got = ::read(file.Get(), bytes->data() + done, bytes->size() - done);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      return Errno();
    // The file shrank since fstat; the final resize drops the unread tail.
    if (got == 0)
      break;
    done += static_cast<size_t>(got);
  }
  bytes->resize(done);
  return B_OK;
}

status_t WritePrivateFile(const std::string& folder, const std::string& name,
                          const std::string& bytes, Durability durability)
{
  const Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() < 0)
    return Errno();
  const std::string temporary = "." + name + ".saving";
  // What a write cut short left behind is of no use.
  ::unlinkat(dir.Get(), temporary.c_str(), 0);
  Descriptor file(::openat(dir.Get(), temporary.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (file.Get() < 0)
    return Errno();
  // The umask can take bits away from the mode given to openat; fchmod sets exactly 0600.
  status_t status = ::fchmod(file.Get(), 0600) == 0 ? B_OK : Errno();
  for (size_t done = 0; status == B_OK && done < bytes.size();) {
    const ssize_t put = ::write(file.Get(), bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR)
      continue;
    if (put < 0)
      status = Errno();
    else
      done += static_cast<size_t>(put);
  }
  if (status == B_OK && durability != Durability::kNone && ::fsync(file.Get()) != 0)
    status = Errno();
  // Closed by hand because close can report a late write error, which must stop the rename; an
  // earlier error is kept.
  if (::close(file.Release()) != 0 && status == B_OK)
    status = Errno();
  if (status == B_OK && ::renameat(dir.Get(), temporary.c_str(), dir.Get(), name.c_str()) != 0)
    status = Errno();
  if (status != B_OK) {
    ::unlinkat(dir.Get(), temporary.c_str(), 0);
    return status;
  }
  // A failure here is reported although the new file already stands under its name.
  if (durability == Durability::kFileAndFolder && ::fsync(dir.Get()) != 0)
    return Errno();
  return B_OK;
}
