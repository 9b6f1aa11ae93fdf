#include "storage/SaveTarget.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

// More links than anyone chains on purpose.
constexpr int kMostLinks = 16;

std::string FolderOf(const std::string& path)
{
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return path.substr(0, slash == 0 ? 1 : slash);
}

bool OwnedByUserOrSystem(const struct stat& st)
{
  return st.st_uid == ::geteuid() || st.st_uid == 0;
}

void TakeIdentity(SaveTarget* target, const struct stat& st)
{
  target->exists = true;
  target->device = st.st_dev;
  target->node = st.st_ino;
}

} // namespace

SaveTarget ResolveSaveTarget(const std::string& folder, const std::string& name)
{
  SaveTarget target;
  target.path = folder + "/" + name;
  for (int hop = 0; hop <= kMostLinks; hop++) {
    struct stat st {};
    if (::lstat(target.path.c_str(), &st) != 0)
      return target; // nothing there (yet): a save makes the file
    if (!S_ISLNK(st.st_mode)) {
      if (S_ISREG(st.st_mode))
        TakeIdentity(&target, st);
      return target;
    }
    if (!OwnedByUserOrSystem(st)) {
      target.refusal = "\"" + target.path + "\" is a link another user made";
      return target;
    }
    std::vector<char> text(4096);
    const ssize_t length = ::readlink(target.path.c_str(), text.data(), text.size());
    if (length <= 0 || static_cast<size_t>(length) >= text.size()) {
      target.refusal = "the link \"" + target.path + "\" cannot be read";
      return target;
    }
    const std::string next(text.data(), static_cast<size_t>(length));
    target.path = next.front() == '/' ? next : FolderOf(target.path) + "/" + next;
  }
  target.refusal = "its links lead on without end";
  return target;
}

status_t CheckSaveTarget(const SaveTarget& target, std::string* why)
{
  if (!target.refusal.empty()) {
    *why = target.refusal;
    return B_NOT_ALLOWED;
  }
  const int fd = ::open(target.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP) {
      *why = "\"" + target.path + "\" is now a link";
      return B_NOT_ALLOWED;
    }
    // Nothing there is made anew; any other failure is the write's to say.
    return B_OK;
  }
  struct stat st {};
  const bool read = ::fstat(fd, &st) == 0;
  ::close(fd);
  if (!read)
    return B_OK;
  if (!S_ISREG(st.st_mode)) {
    *why = "\"" + target.path + "\" is no longer a plain file";
    return B_NOT_ALLOWED;
  }
  const bool same = target.exists && st.st_dev == target.device && st.st_ino == target.node;
  // A file the user's own programs wrote anew (an editor, a synchronising tool) went
  // through the question about other programs' changes; one another user put there
  // did not come from the user at all.
  if (!same && st.st_uid != ::geteuid()) {
    *why = "\"" + target.path + "\" was replaced by another user's file";
    return B_NOT_ALLOWED;
  }
  return B_OK;
}

void AdoptSaveTarget(SaveTarget* target)
{
  if (!target->refusal.empty())
    return;
  struct stat st {};
  if (::lstat(target->path.c_str(), &st) != 0) {
    target->exists = false;
    return;
  }
  if (S_ISREG(st.st_mode))
    TakeIdentity(target, st);
  // Anything else (a link, a folder) stays unadopted: the save refuses it.
}
