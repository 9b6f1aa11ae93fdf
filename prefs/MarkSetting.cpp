/*
 * Reads and writes a one-line setting file in a given folder. Reading turns any failure into off,
 * while writing reports the first error unless the file was already committed.
 */
#include "prefs/MarkSetting.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <AtomicFile.h>
#include <Directory.h>

namespace {

constexpr char kTemporary[] = ".Pn-Marks.saving";
constexpr char kOn[] = "mark-written-days 1\n";
constexpr char kOff[] = "mark-written-days 0\n";

} // namespace

std::string MarkSetting::FolderOf(const char* settingsPath)
{
  const std::string path = settingsPath != nullptr ? settingsPath : "";
  const size_t slash = path.rfind('/');
  // "/a/b/Pn-Settings" gives "/a/b". A path without a slash gives an empty folder, which reads as
  // off and cannot be written.
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool MarkSetting::ReadMarkWrittenDays(const std::string& folder)
{
  // An empty folder would otherwise lead to "/Pn-Marks" at the root.
  if (folder.empty())
    return false;
  const std::string path = folder + "/" + kName;
  // A named pipe or a device in its place is left alone.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return false;
  struct stat info {};
  char text[sizeof kOn] = {};
  ssize_t got = -1;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
    got = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  // The 2 leaves out the newline and the closing zero, so 19 bytes must match and a line without
  // its newline still counts as on.
  return got >= static_cast<ssize_t>(sizeof kOn - 2) &&
         std::strncmp(text, kOn, sizeof kOn - 2) == 0;
}

status_t MarkSetting::WriteMarkWrittenDays(const std::string& folder, bool on)
{
  if (folder.empty())
    return B_NO_INIT;
  BDirectory dir(folder.c_str());
  AtomicFile file(dir, kName, kTemporary);
  status_t status = file.Open();
  const char* text = on ? kOn : kOff;
  if (status == B_OK)
    status = file.Write(text, std::strlen(text));
  if (status == B_OK)
    status = file.Commit();
  // In place, the folder's own sync only hastens the new name.
  return file.Committed() ? B_OK : status;
}
