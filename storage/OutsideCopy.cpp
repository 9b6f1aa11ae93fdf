#include "storage/OutsideCopy.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include <AtomicFile.h>
#include <Directory.h>
#include <Errors.h>
#include <ExtendedAttributes.h>
#include <FileDescriptor.h>
#include <WholeFile.h>

namespace {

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
    if (const status_t status = write_all(to, buffer.data(), static_cast<size_t>(got));
        status != B_OK)
      return status;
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
  BDirectory dir(folder);
  if (dir.InitCheck() != B_OK)
    return dir.InitCheck();
  // Read as the diary reads the year file (through a link the user made); the copy
  // itself is a new file, never a link.
  const FileDescriptor source(::openat(dir.Descriptor(), name, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!source.IsValid())
    return -errno;
  struct stat st {};
  if (::fstat(source.Get(), &st) != 0)
    return -errno;
  if (!S_ISREG(st.st_mode))
    return B_BAD_TYPE;
  const std::string base = OutsideCopyName(name, when);
  // Written whole beside the year file first: a half copy would pass for the outside
  // version.
  AtomicFile copy(dir, base);
  status_t status = copy.Open();
  if (status == B_OK)
    status = CopyData(source.Get(), copy.File().Descriptor());
  if (status == B_OK)
    status = CopyAttributes(source.Get(), copy.File().Descriptor());
  std::string candidate = base;
  for (int n = 2; status == B_OK || status == B_FILE_EXISTS; n++) {
    status = copy.CommitAsNew(candidate);
    if (status != B_FILE_EXISTS || n > 100)
      break;
    candidate = base + "-" + std::to_string(n);
  }
  // Once the copy has its name, the folder's own sync only hastens it.
  if (!copy.Committed())
    return status;
  *copyName = candidate;
  return B_OK;
}
