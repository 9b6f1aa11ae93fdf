#include "Node.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "AttrCodec.h"
#include "Directory.h"
#include "Entry.h"
#include "EntryRef.h"
#include "ExtendedAttributes.h"
#include "Path.h"

namespace {

// Splits "a/b/c" into "a/b" and "c"; a name without a slash lies in ".".
void split_path(const char* path, std::string* folder, std::string* leaf)
{
  std::string text(path);
  while (text.size() > 1 && text.back() == '/')
    text.pop_back();
  size_t slash = text.find_last_of('/');
  if (slash == std::string::npos) {
    folder->assign(1, '.');
    *leaf = text;
  } else {
    folder->assign(text, 0, slash == 0 ? 1 : slash);
    leaf->assign(text, slash + 1);
  }
}

} // namespace

BNode::BNode() = default;

BNode::BNode(const entry_ref* ref)
{
  SetTo(ref);
}

BNode::BNode(const BEntry* entry)
{
  SetTo(entry);
}

BNode::BNode(const char* path)
{
  SetTo(path);
}

BNode::BNode(const BDirectory* dir, const char* path)
{
  SetTo(dir, path);
}

BNode::~BNode()
{
  Unset();
}

status_t BNode::SetTo(const entry_ref* ref)
{
  if (ref == nullptr || !ref->IsValid()) {
    Unset();
    return fInit = B_BAD_VALUE;
  }
  return SetTo(ref->path.c_str());
}

status_t BNode::SetTo(const BEntry* entry)
{
  BPath path;
  if (entry == nullptr || entry->GetPath(&path) != B_OK) {
    Unset();
    return fInit = B_BAD_VALUE;
  }
  return SetTo(path.Path());
}

status_t BNode::SetTo(const char* path)
{
  Unset();
  if (path == nullptr)
    return fInit = B_BAD_VALUE;
  return fInit = OpenNode(AT_FDCWD, path);
}

status_t BNode::SetTo(const BDirectory* dir, const char* path)
{
  Unset();
  int dirFd = DirectoryDescriptor(dir);
  if (dirFd < 0 || path == nullptr)
    return fInit = B_BAD_VALUE;
  return fInit = OpenNode(dirFd, path);
}

void BNode::Unset()
{
  if (fFd >= 0)
    close(fFd);
  if (fParentFd >= 0)
    close(fParentFd);
  fFd = -1;
  fParentFd = -1;
  fPathOnly = false;
  fLeaf.clear();
  fInit = B_NO_INIT;
  fAttrNames.clear();
  fAttrCursor = 0;
  fAttrsListed = false;
}

status_t BNode::Close()
{
  status_t status = B_OK;
  if (fFd >= 0 && close(fFd) != 0)
    status = status_from_errno(errno);
  fFd = -1;
  Unset();
  return status;
}

status_t BNode::InitCheck() const
{
  return fInit;
}

status_t BNode::SetTo(const BDirectory* dir, const struct dirent* entry)
{
  Unset();
  int dirFd = DirectoryDescriptor(dir);
  if (dirFd < 0 || entry == nullptr)
    return fInit = B_BAD_VALUE;
  // A record that says "file" or "folder" lets the look before opening be skipped: the
  // open cannot follow a link, and what it opened is checked to be of that kind.
  if (entry->d_type == DT_REG || entry->d_type == DT_DIR) {
    bool folder = entry->d_type == DT_DIR;
    int fd = openat(dirFd, entry->d_name,
                    O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                        (folder ? O_DIRECTORY : 0));
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) == 0 && (folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode))) {
      fFd = fd;
      return fInit = B_OK;
    }
    if (fd >= 0)
      close(fd);
  }
  return fInit = OpenNode(dirFd, entry->d_name);
}

status_t BNode::OpenNode(int dirFd, const char* path)
{
  // Looked at before it is opened for reading: opening a device can act on it.
  int fd = openat(dirFd, path, O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return status_from_errno(errno);
  struct stat seen;
  if (fstat(fd, &seen) != 0) {
    status_t status = status_from_errno(errno);
    close(fd);
    return status;
  }
  if (S_ISREG(seen.st_mode) || S_ISDIR(seen.st_mode)) {
    int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                (S_ISDIR(seen.st_mode) ? O_DIRECTORY : 0);
    int readable = openat(dirFd, path, flags);
    struct stat now;
    // Only the very node looked at will do; one swapped in meanwhile stays unopened.
    if (readable >= 0 && fstat(readable, &now) == 0 && now.st_dev == seen.st_dev &&
        now.st_ino == seen.st_ino) {
      close(fd);
      fFd = readable;
      return B_OK;
    }
    if (readable >= 0)
      close(readable);
  }
  fFd = fd;
  fPathOnly = true;
  std::string folder;
  split_path(path, &folder, &fLeaf);
  fParentFd = openat(dirFd, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  return B_OK;
}

status_t BNode::Adopt(int fd, status_t error)
{
  Unset();
  if (fd < 0)
    return fInit = error;
  fFd = fd;
  return fInit = B_OK;
}

int BNode::DirectoryDescriptor(const BDirectory* dir)
{
  if (dir == nullptr || dir->InitCheck() != B_OK)
    return -1;
  return dir->Descriptor();
}

status_t BNode::Usable() const
{
  if (fInit != B_OK)
    return fInit;
  return fPathOnly ? B_NOT_ALLOWED : B_OK;
}

status_t BNode::GetStat(struct stat* st) const
{
  if (st == nullptr)
    return B_BAD_VALUE;
  if (fInit != B_OK)
    return fInit;
  return fstat(fFd, st) == 0 ? B_OK : status_from_errno(errno);
}

status_t BNode::GetBirthTime(time_t* when) const
{
  if (fInit != B_OK)
    return fInit;
  return BirthTimeAt(fFd, "", AT_EMPTY_PATH, when);
}

status_t BNode::SetNodeTimes(const struct timespec times[2])
{
  if (fInit != B_OK)
    return fInit;
  int result = fPathOnly ? utimensat(fParentFd, fLeaf.c_str(), times, AT_SYMLINK_NOFOLLOW)
                         : futimens(fFd, times);
  return result == 0 ? B_OK : status_from_errno(errno);
}

status_t BNode::Lock()
{
  if (status_t status = Usable(); status != B_OK)
    return status;
  if (flock(fFd, LOCK_EX | LOCK_NB) != 0)
    return errno == EWOULDBLOCK ? B_BUSY : status_from_errno(errno);
  return B_OK;
}

status_t BNode::Unlock()
{
  if (status_t status = Usable(); status != B_OK)
    return status;
  return flock(fFd, LOCK_UN) == 0 ? B_OK : status_from_errno(errno);
}

status_t BNode::Sync()
{
  if (status_t status = Usable(); status != B_OK)
    return status;
  return fsync(fFd) == 0 ? B_OK : status_from_errno(errno);
}

status_t BNode::ReadValue(const char* name, std::vector<unsigned char>* value) const
{
  if (status_t status = Usable(); status != B_OK)
    return status;
  std::string xname = attr_codec::XattrName(name);
  if (xname.empty())
    return B_BAD_VALUE;
  if (status_t status = xattr::Read(fFd, xname.c_str(), value); status != B_OK)
    return status;
  // A value too short for its type code was not written by the typed calls.
  return value->size() < attr_codec::kHeaderSize ? B_BAD_DATA : B_OK;
}

ssize_t BNode::ReadAttr(const char* name, type_code, off_t offset, void* buffer,
                        size_t length) const
{
  if (offset < 0 || (buffer == nullptr && length > 0))
    return B_BAD_VALUE;
  std::vector<unsigned char> value;
  if (status_t status = ReadValue(name, &value); status != B_OK)
    return status;
  size_t dataSize = value.size() - attr_codec::kHeaderSize;
  if (static_cast<uint64>(offset) >= dataSize)
    return 0;
  size_t count = std::min(length, dataSize - static_cast<size_t>(offset));
  std::memcpy(buffer, value.data() + attr_codec::kHeaderSize + offset, count);
  return static_cast<ssize_t>(count);
}

ssize_t BNode::WriteAttr(const char* name, type_code type, off_t offset, const void* buffer,
                         size_t length)
{
  if (offset < 0 || (buffer == nullptr && length > 0))
    return B_BAD_VALUE;
  if (status_t status = Usable(); status != B_OK)
    return status;
  std::string xname = attr_codec::XattrName(name);
  if (xname.empty())
    return B_BAD_VALUE;
  std::vector<unsigned char> value;
  if (offset > 0 && ReadValue(name, &value) != B_OK)
    value.clear();
  size_t start = attr_codec::kHeaderSize + static_cast<size_t>(offset);
  // At offset 0 the whole attribute is replaced; further in, the bytes before stay.
  size_t end = start + length;
  if (offset == 0 || value.size() < end)
    value.resize(offset == 0 ? end : std::max(value.size(), end));
  attr_codec::PutType(type, value.data());
  if (length > 0)
    std::memcpy(value.data() + start, buffer, length);
  if (status_t status = xattr::Write(fFd, xname.c_str(), value.data(), value.size());
      status != B_OK)
    return status;
  return static_cast<ssize_t>(length);
}

status_t BNode::RemoveAttr(const char* name)
{
  if (status_t status = Usable(); status != B_OK)
    return status;
  std::string xname = attr_codec::XattrName(name);
  if (xname.empty())
    return B_BAD_VALUE;
  if (fremovexattr(fFd, xname.c_str()) != 0)
    return errno == ENODATA ? B_ENTRY_NOT_FOUND : status_from_errno(errno);
  return B_OK;
}

status_t BNode::GetAttrInfo(const char* name, attr_info* info) const
{
  if (info == nullptr)
    return B_BAD_VALUE;
  std::vector<unsigned char> value;
  if (status_t status = ReadValue(name, &value); status != B_OK)
    return status;
  info->type = attr_codec::GetType(value.data());
  info->size = static_cast<off_t>(value.size() - attr_codec::kHeaderSize);
  return B_OK;
}

status_t BNode::GetNextAttrName(char* buffer)
{
  if (buffer == nullptr)
    return B_BAD_VALUE;
  if (status_t status = Usable(); status != B_OK)
    return status;
  if (!fAttrsListed) {
    std::vector<std::string> names;
    if (status_t status = xattr::List(fFd, &names); status != B_OK)
      return status;
    fAttrNames.clear();
    std::string typed;
    for (const std::string& name : names) {
      if (attr_codec::TypedName(name.c_str(), &typed) && typed.size() < B_ATTR_NAME_LENGTH)
        fAttrNames.push_back(typed);
    }
    fAttrCursor = 0;
    fAttrsListed = true;
  }
  if (fAttrCursor >= fAttrNames.size())
    return B_ENTRY_NOT_FOUND;
  const std::string& name = fAttrNames[fAttrCursor++];
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  return B_OK;
}

status_t BNode::RewindAttrs()
{
  if (status_t status = Usable(); status != B_OK)
    return status;
  fAttrNames.clear();
  fAttrCursor = 0;
  fAttrsListed = false;
  return B_OK;
}
