/*
 * Opens folders, reads their entries as raw kernel records and creates files, folders and links in
 * them. The SetTo forms end in Adopt, which receives either a new descriptor or -1 with a status.
 * CreateDirectory and CreateSymLink work relative to that descriptor, so renaming the open folder
 * does not mislead them. GetNextDirents and Rewind share the descriptor's read position.
 * create_directory stands apart and works on a path alone.
 */
#include "Directory.h"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Entry.h"
#include "EntryRef.h"
#include "File.h"
#include "Path.h"
#include "SymLink.h"

// The records are the kernel's own (getdents64); glibc's dirent has the same layout.
static_assert(offsetof(struct dirent, d_ino) == offsetof(struct dirent64, d_ino));
static_assert(offsetof(struct dirent, d_reclen) == offsetof(struct dirent64, d_reclen));
static_assert(offsetof(struct dirent, d_name) == offsetof(struct dirent64, d_name));

BDirectory::BDirectory() = default;

BDirectory::BDirectory(const entry_ref* ref)
{
  SetTo(ref);
}

BDirectory::BDirectory(const BEntry* entry)
{
  SetTo(entry);
}

BDirectory::BDirectory(const char* path)
{
  SetTo(path);
}

BDirectory::BDirectory(const BDirectory* dir, const char* path)
{
  SetTo(dir, path);
}

status_t BDirectory::SetTo(const entry_ref* ref)
{
  if (ref == nullptr || !ref->IsValid())
    return Adopt(-1, B_BAD_VALUE);
  return OpenDirectory(AT_FDCWD, ref->path.c_str());
}

status_t BDirectory::SetTo(const BEntry* entry)
{
  BPath path;
  if (entry == nullptr || entry->GetPath(&path) != B_OK)
    return Adopt(-1, B_BAD_VALUE);
  return OpenDirectory(AT_FDCWD, path.Path());
}

status_t BDirectory::SetTo(const char* path)
{
  if (path == nullptr)
    return Adopt(-1, B_BAD_VALUE);
  return OpenDirectory(AT_FDCWD, path);
}

status_t BDirectory::SetTo(const BDirectory* dir, const char* path)
{
  int dirFd = DirectoryDescriptor(dir);
  if (dirFd < 0 || path == nullptr)
    return Adopt(-1, B_BAD_VALUE);
  return OpenDirectory(dirFd, path);
}

// Goes through the node's descriptor and not its path, so it reaches the very folder the caller
// opened even if the name now leads elsewhere.
status_t BDirectory::SetTo(const BNode* node)
{
  if (node == nullptr || node->InitCheck() != B_OK || node->IsPathOnly())
    return Adopt(-1, B_BAD_VALUE);
  struct stat st;
  if (node->GetStat(&st) != B_OK || !S_ISDIR(st.st_mode))
    return Adopt(-1, B_NOT_A_DIRECTORY);
  // A fresh open of the same directory, so that reading entries has its own position.
  int fd = openat(node->Descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return Adopt(fd, status_from_errno(errno));
}

status_t BDirectory::OpenDirectory(int dirFd, const char* path)
{
  int fd = openat(dirFd, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return Adopt(fd, status_from_errno(errno));
}

std::string BDirectory::FolderPath() const
{
  std::string link = "/proc/self/fd/" + std::to_string(Descriptor());
  std::string text(PATH_MAX, '\0');
  ssize_t length = readlink(link.c_str(), text.data(), text.size());
  // A result that fills the buffer may have been cut short, so it counts as a failure and gives an
  // empty string.
  if (length <= 0 || static_cast<size_t>(length) >= text.size())
    return {};
  text.resize(static_cast<size_t>(length));
  return text;
}

status_t BDirectory::FindEntry(const char* path, BEntry* entry, bool traverse) const
{
  if (path == nullptr || entry == nullptr)
    return B_BAD_VALUE;
  if (InitCheck() != B_OK)
    return InitCheck();
  struct stat st;
  // BEntry::SetTo accepts a name that does not exist, so this call is what makes a missing entry
  // an error. The status is taken before Unset, which might change errno.
  if (fstatat(Descriptor(), path, &st, traverse ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
    status_t status = status_from_errno(errno);
    entry->Unset();
    return status;
  }
  // For an absolute path fstatat ignores the descriptor, so the path is used as it stands here
  // too.
  std::string full = path[0] == '/' ? std::string(path) : FolderPath() + "/" + path;
  return entry->SetTo(full.c_str(), traverse);
}

status_t BDirectory::CreateFile(const char* path, BFile* file, bool failIfExists)
{
  if (path == nullptr)
    return B_BAD_VALUE;
  // Without a file from the caller, a local one does the creating and goes out of scope on return,
  // leaving just the file on disk.
  BFile local;
  BFile* target = file != nullptr ? file : &local;
  uint32 mode =
      B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE | (failIfExists ? uint32(B_FAIL_IF_EXISTS) : 0u);
  return target->SetTo(this, path, mode);
}

status_t BDirectory::CreateDirectory(const char* path, BDirectory* dir)
{
  if (path == nullptr)
    return B_BAD_VALUE;
  if (InitCheck() != B_OK)
    return InitCheck();
  if (mkdirat(Descriptor(), path, 0777) != 0)
    return status_from_errno(errno);
  // If opening the new folder fails, that status is returned although the folder has been made and
  // stays.
  return dir != nullptr ? dir->SetTo(this, path) : B_OK;
}

status_t BDirectory::CreateSymLink(const char* path, const char* linkToPath, BSymLink* link)
{
  if (path == nullptr || linkToPath == nullptr)
    return B_BAD_VALUE;
  if (InitCheck() != B_OK)
    return InitCheck();
  // The link's text is stored as given, without a check that it leads anywhere.
  if (symlinkat(linkToPath, Descriptor(), path) != 0)
    return status_from_errno(errno);
  return link != nullptr ? link->SetTo(this, path) : B_OK;
}

int32 BDirectory::GetNextDirents(struct dirent* buffer, size_t bufferSize, int32 count)
{
  if (buffer == nullptr || count <= 0)
    return B_BAD_VALUE;
  if (InitCheck() != B_OK)
    return InitCheck();
  size_t size = std::min(bufferSize, static_cast<size_t>(INT_MAX));
  ssize_t bytes = getdents64(Descriptor(), buffer, size);
  // EINVAL here means that the buffer is too small for even the next record, which a caller can
  // cure with a larger one.
  if (bytes < 0)
    return errno == EINVAL ? B_BUFFER_OVERFLOW : status_from_errno(errno);
  char* base = reinterpret_cast<char*>(buffer);
  int32 records = 0;
  for (ssize_t at = 0; at < bytes;) {
    auto* record = reinterpret_cast<struct dirent64*>(base + at);
    records++;
    at += record->d_reclen;
    // More records than asked for: step back so the next call starts behind this one.
    if (records == count && at < bytes) {
      // Each record's d_off is the position of the one after it. If the kernel delivers five
      // records and count is 2, the position goes back to the third; records three to five are
      // still in the buffer but are not counted.
      lseek(Descriptor(), record->d_off, SEEK_SET);
      break;
    }
  }
  return records;
}

status_t BDirectory::Rewind()
{
  if (InitCheck() != B_OK)
    return InitCheck();
  return lseek(Descriptor(), 0, SEEK_SET) < 0 ? status_from_errno(errno) : B_OK;
}

// Makes each leading part of the path in turn, from the top down. For "/a//b/" it calls mkdir on
// "/a" and "/a//b"; the doubled and the trailing slash are skipped, and starting at 1 passes over
// the root.
status_t create_directory(const char* path, mode_t mode)
{
  if (path == nullptr || path[0] == '\0')
    return B_BAD_VALUE;
  std::string text(path);
  int lastError = 0;
  for (size_t at = 1; at <= text.size(); at++) {
    if (at != text.size() && text[at] != '/')
      continue;
    if (text[at - 1] == '/')
      continue;
    // Failures do not stop the loop, since upper folders usually exist already, and some may
    // refuse a mkdir yet still be passable. The stat below decides whether the folder is there.
    lastError = mkdir(text.substr(0, at).c_str(), mode) == 0 ? 0 : errno;
  }
  struct stat st;
  // When the folder is missing, mkdir's error is preferred because it tells why it could not be
  // made.
  if (stat(path, &st) != 0)
    return status_from_errno(lastError != 0 && lastError != EEXIST ? lastError : errno);
  return S_ISDIR(st.st_mode) ? B_OK : B_NOT_A_DIRECTORY;
}
