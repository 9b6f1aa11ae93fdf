// Where --export YEAR FILE puts the page: a plain file is replaced whole, a FIFO or a
// device is written into, a link only of the user's own is followed.
#include "export/YearExport.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <AtomicFile.h>
#include <Directory.h>
#include <Errors.h>

#include "storage/SaveTarget.h"

namespace {

// The folder of path and its last name. Built rather than assigned: GCC 12's -O2 warns
// falsely (restrict) on assigning a literal into a string passed by pointer.
struct PathParts {
  std::string folder;
  std::string leaf;
};

PathParts SplitPath(const std::string& path)
{
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return {std::string("."), path};
  return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

bool SameNode(const struct stat& a, const struct stat& b)
{
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

status_t Refuse(std::string* why, std::string reason)
{
  if (why != nullptr)
    *why = std::move(reason);
  return B_NOT_ALLOWED;
}

// The page replaces the plain file (or makes the one missing) at folder/leaf: written
// privately beside it, on the disk, then renamed into place.
status_t ReplaceWhole(const std::string& path, std::string_view content, bool fresh)
{
  const auto [folder, leaf] = SplitPath(path);
  const BDirectory dir(folder.c_str());
  AtomicFile file(dir, leaf);
  status_t status = file.Open();
  if (status == B_OK)
    status = file.Write(content.data(), content.size());
  // A name that was free a moment ago is taken only while it still is.
  if (status == B_OK)
    status = fresh ? file.CommitAsNew(leaf) : file.Commit();
  return file.Committed() ? B_OK : status;
}

status_t WriteToDescriptor(int fd, std::string_view content)
{
  size_t done = 0;
  while (done < content.size()) {
    const ssize_t wrote = ::write(fd, content.data() + done, content.size() - done);
    if (wrote < 0 && errno == EINTR)
      continue;
    if (wrote <= 0)
      return status_from_errno(wrote < 0 ? errno : EIO);
    done += static_cast<size_t>(wrote);
  }
  return B_OK;
}

// A FIFO, a terminal or another character device takes the page as a stream, as the
// shell's "> path" gives it: opened for writing (waiting for a FIFO's reader), never
// replaced. opened is what path led to a moment ago; anything else there now is left alone.
status_t WriteStream(const std::string& path, const struct stat& opened, std::string_view content,
                     std::string* why)
{
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return status_from_errno(errno);
  struct stat st {};
  status_t status = ::fstat(fd, &st) == 0 ? B_OK : status_from_errno(errno);
  if (status == B_OK && !SameNode(st, opened))
    status = Refuse(why, "\"" + path + "\" changed while it was being opened");
  if (status == B_OK)
    status = WriteToDescriptor(fd, content);
  if (::close(fd) != 0 && status == B_OK && errno != EINTR)
    status = status_from_errno(errno);
  return status;
}

} // namespace

status_t WriteExportFile(const std::string& path, std::string_view content, std::string* why)
{
  const auto [folder, leaf] = SplitPath(path);
  if (leaf.empty())
    return B_IS_A_DIRECTORY;
  // The links at path are followed only when the user (or the system) made them.
  const SaveTarget target = ResolveSaveTarget(folder, leaf);
  if (!target.refusal.empty())
    return Refuse(why, target.refusal);

  // What path leads to now, links (the system's /dev/stdout among them) followed.
  const int probe = ::open(path.c_str(), O_PATH | O_CLOEXEC);
  if (probe < 0) {
    if (errno != ENOENT)
      return status_from_errno(errno);
    // Nothing there yet, or a link of the user's to a file still to be made.
    return ReplaceWhole(target.path, content, true);
  }
  struct stat st {};
  const bool known = ::fstat(probe, &st) == 0;
  const int probeError = errno;
  ::close(probe);
  if (!known)
    return status_from_errno(probeError);

  if (S_ISDIR(st.st_mode))
    return B_IS_A_DIRECTORY;
  if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))
    return WriteStream(path, st, content, why);
  if (!S_ISREG(st.st_mode))
    return Refuse(why, "\"" + path +
                           "\" is neither a file, a FIFO nor a terminal or other "
                           "character device");

  // The file the diary's own output goes to (--export YEAR /dev/stdout >> log) is
  // written where the shell opened it, never replaced under it.
  struct stat out {};
  if (::fstat(STDOUT_FILENO, &out) == 0 && SameNode(out, st))
    return WriteToDescriptor(STDOUT_FILENO, content);
  struct stat there {};
  if (::lstat(target.path.c_str(), &there) != 0 || !S_ISREG(there.st_mode) || !SameNode(there, st))
    return Refuse(why, "\"" + path + "\" leads to a file that cannot be replaced in its folder");
  return ReplaceWhole(target.path, content, false);
}
