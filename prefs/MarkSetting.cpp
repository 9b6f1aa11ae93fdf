/*
 * Keeps one on/off setting as a line of text in a given folder. Reading treats a failure as off;
 * writing prepares a temporary file and renames it into place, so a reader finds the old line or
 * the new one. Both refuse an empty folder, which FolderOf returns for a path without a slash.
 */
#include "prefs/MarkSetting.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kTemporary[] = ".Pn-Marks.saving";
constexpr char kOn[] = "mark-written-days 1\n";
constexpr char kOff[] = "mark-written-days 0\n";

status_t FromErrno(int error)
{
  return static_cast<status_t>(-error);
}

} // namespace

std::string MarkSetting::FolderOf(const char* settingsPath)
{
  const std::string path = settingsPath != nullptr ? settingsPath : "";
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool MarkSetting::ReadMarkWrittenDays(const std::string& folder)
{
  if (folder.empty())
    return false;
  const std::string path = folder + "/" + kName;
  // A named pipe or a device in its place is left alone.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return false;
  struct stat info {};
  // One byte more than is read, so the text stays NUL-terminated.
  char text[sizeof kOn] = {};
  ssize_t got = -1;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
    got = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  // Compares the 19 bytes up to the digit; the newline after it may be missing.
  return got >= static_cast<ssize_t>(sizeof kOn - 2) &&
         std::strncmp(text, kOn, sizeof kOn - 2) == 0;
}

status_t MarkSetting::WriteMarkWrittenDays(const std::string& folder, bool on)
{
  if (folder.empty())
    return B_NO_INIT;
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0)
    return FromErrno(errno);
  ::unlinkat(dir, kTemporary, 0);
  // O_EXCL accepts no existing file, which is why a leftover is unlinked first.
  const int fd =
      ::openat(dir, kTemporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  status_t status = B_OK;
  if (fd < 0) {
    status = FromErrno(errno);
  } else {
    const char* text = on ? kOn : kOff;
    const size_t length = std::strlen(text);
    if (::write(fd, text, length) != static_cast<ssize_t>(length) || ::fsync(fd) != 0)
      status = FromErrno(errno != 0 ? errno : EIO);
    ::close(fd);
    // Renamed after fsync, so the final name does not point to data still on its way to the disk.
    if (status == B_OK && ::renameat(dir, kTemporary, dir, kName) != 0)
      status = FromErrno(errno);
    if (status != B_OK)
      ::unlinkat(dir, kTemporary, 0);
    else
      ::fsync(dir);
  }
  ::close(dir);
  return status;
}
