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

// Failures of a read-only open that still leave a node to look at: a link (O_NOFOLLOW),
// no read permission, a special file that will not open.
bool wants_path_only(int error)
{
  return error == ELOOP || error == EACCES || error == EPERM || error == ENXIO ||
         error == EWOULDBLOCK || error == ENODEV || error == ETXTBSY || error == EOPNOTSUPP;
}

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

status_t BNode::OpenNode(int dirFd, const char* path)
{
  int fd = openat(dirFd, path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    fFd = fd;
    return B_OK;
  }
  if (!wants_path_only(errno))
    return status_from_errno(errno);
  fd = openat(dirFd, path, O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return status_from_errno(errno);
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
  struct statx sx;
  if (statx(fFd, "", AT_EMPTY_PATH, STATX_BTIME, &sx) != 0)
    return status_from_errno(errno);
  if ((sx.stx_mask & STATX_BTIME) == 0)
    return B_NOT_SUPPORTED;
  *when = sx.stx_btime.tv_sec;
  return B_OK;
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
