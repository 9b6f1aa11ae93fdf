/*
 * Opens a file, folder or other node without following a link at its end, and serves its stat
 * data, times, lock and typed attributes. SetTo lets go of the old node before it opens the new
 * one; fInit records the outcome and the other calls go by it. A value lies inline in an extended
 * attribute behind its type code, or in the AttributeStore of the node's folder with a reference
 * left inline. Reads go through LoadValue, which resolves the reference; writes go through
 * StoreValue, which releases the one it replaces.
 */
#include "Node.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "AttrCodec.h"
#include "AttributeStore.h"
#include "Directory.h"
#include "Entry.h"
#include "EntryRef.h"
#include "ExtendedAttributes.h"
#include "FileDescriptor.h"
#include "Path.h"

namespace {

// Splits "a/b/c" into "a/b" and "c"; a name without a slash lies in ".".
void split_path(const char* path, std::string* folder, std::string* leaf)
{
  std::string text(path);
  // Trailing slashes go first, or the leaf would be empty: "a/b/" gives "a" and "b".
  while (text.size() > 1 && text.back() == '/')
    text.pop_back();
  size_t slash = text.find_last_of('/');
  if (slash == std::string::npos) {
    folder->assign(1, '.');
    *leaf = text;
  } else {
    // A slash at 0 is the root itself: "/a" gives "/" and "a", not an empty folder.
    folder->assign(text, 0, slash == 0 ? 1 : slash);
    leaf->assign(text, slash + 1);
  }
}

bool same_node(const struct stat& a, const struct stat& b)
{
  // Inode numbers are unique only within one file system, so the device must match too.
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folder that path (relative to dirFd) names its last component in.
int open_folder_of(int dirFd, const char* path, std::string* leaf)
{
  std::string folder;
  split_path(path, &folder, leaf);
  // The caller closes the result, so it gets a duplicate and not dirFd itself. AT_FDCWD is no real
  // descriptor and cannot be duplicated; it takes the openat below.
  if (folder == "." && dirFd != AT_FDCWD)
    return fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
  return openat(dirFd, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// True when the folder holds fd's node under leaf.
bool folder_holds(int folder, const std::string& leaf, int fd)
{
  struct stat named;
  struct stat opened;
  return folder >= 0 && fstatat(folder, leaf.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         fstat(fd, &opened) == 0 && same_node(named, opened);
}

// The folder of the file that fd has open, found by the name the kernel keeps for it.
int folder_of_open_file(int fd)
{
  std::string link = "/proc/self/fd/" + std::to_string(fd);
  std::vector<char> text(PATH_MAX + 1);
  ssize_t length = readlink(link.c_str(), text.data(), text.size());
  // A full buffer may hold a cut name, and a target without a leading slash, as a pipe has, is no
  // path.
  if (length <= 0 || static_cast<size_t>(length) >= text.size() || text[0] != '/')
    return -1;
  std::string leaf;
  int folder = open_folder_of(AT_FDCWD, std::string(text.data(), length).c_str(), &leaf);
  // The kernel's name can be out of date, or end in " (deleted)", so it counts only if it still
  // leads to the node of fd.
  if (folder_holds(folder, leaf, fd))
    return folder;
  if (folder >= 0)
    close(folder);
  return -1;
}

// What a write that the file system refuses for the value's size returns.
bool refused_for_size(status_t status)
{
  // Either status sends StoreValue on to the attribute store instead of ending the write.
  return status == B_DEVICE_FULL || status == status_from_errno(E2BIG);
}

// Linux takes no extended attribute value above 64 KiB.
constexpr size_t kInlineLimit = 65536;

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
    // The old node goes even when the new reference is bad, so a failed SetTo does not leave the
    // earlier node in use.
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

// Closes both descriptors and forgets the leaf and the attribute listing with them, since these
// belong to the node just closed. Calling it again does nothing more, as the descriptors are then
// -1.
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
  // Cleared before Unset, which would otherwise close the same number a second time, when it may
  // already belong to another open file. Linux frees the number even if close reports an error.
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
      // Only a regular file needs its folder kept here; a folder finds its own through "..", as
      // StoreFolder shows.
      if (!folder)
        fParentFd = fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
      return fInit = B_OK;
    }
    if (fd >= 0)
      close(fd);
  }
  // Links, records of unknown type and entries the quick open did not get take the full way, which
  // can still end with a path-only node.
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
      // The folder is kept for values in the attribute store. The leaf that comes with it is
      // dropped below, as a name is only needed for a path-only node.
      if (S_ISREG(now.st_mode))
        fParentFd = open_folder_of(dirFd, path, &fLeaf);
      fLeaf.clear();
      return B_OK;
    }
    if (readable >= 0)
      close(readable);
  }
  // Links, devices and pipes end here, as do files and folders that cannot be opened for reading.
  // The O_PATH descriptor still serves GetStat; folder and leaf are kept because SetNodeTimes has
  // to reach such a node by name.
  fFd = fd;
  fPathOnly = true;
  std::string folder;
  split_path(path, &folder, &fLeaf);
  fParentFd = openat(dirFd, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  return B_OK;
}

// Takes ownership of fd, which Unset or Close will close. A negative fd leaves the node closed,
// with error as what InitCheck returns.
status_t BNode::Adopt(int fd, status_t error)
{
  Unset();
  if (fd < 0)
    return fInit = error;
  fFd = fd;
  return fInit = B_OK;
}

void BNode::KeepFolder(int dirFd, const char* path, bool followed)
{
  if (fFd < 0 || path == nullptr)
    return;
  struct stat st;
  // Folders are left out because StoreFolder opens their parent when it is needed.
  if (fstat(fFd, &st) != 0 || !S_ISREG(st.st_mode))
    return;
  std::string leaf;
  int folder = open_folder_of(dirFd, path, &leaf);
  // Through a link, the file lives where the link leads.
  if (followed && !folder_holds(folder, leaf, fFd)) {
    if (folder >= 0)
      close(folder);
    folder = folder_of_open_file(fFd);
  }
  if (fParentFd >= 0)
    close(fParentFd);
  // This may be -1 when no folder was found. The file stays usable, but values in the attribute
  // store are then out of reach.
  fParentFd = folder;
}

// The result is borrowed when it is fParentFd and owned by the argument when it is a folder's
// freshly opened parent. Callers must therefore keep owned alive for as long as they use the
// result, and must not close the result themselves.
int BNode::StoreFolder(FileDescriptor* owned) const
{
  if (fParentFd >= 0)
    return fParentFd;
  struct stat st;
  if (fFd < 0 || fPathOnly || fstat(fFd, &st) != 0 || !S_ISDIR(st.st_mode))
    return -1;
  owned->Reset(openat(fFd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
  return owned->Get();
}

int BNode::DirectoryDescriptor(const BDirectory* dir)
{
  if (dir == nullptr || dir->InitCheck() != B_OK)
    return -1;
  return dir->Descriptor();
}

// An O_PATH descriptor serves fstat but not flock, fsync or the extended attribute calls, so the
// methods that need those ask here first.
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
  // The empty path with AT_EMPTY_PATH means fFd itself, so this also works for a path-only node.
  return BirthTimeAt(fFd, "", AT_EMPTY_PATH, when);
}

status_t BNode::SetNodeTimes(const struct timespec times[2])
{
  if (fInit != B_OK)
    return fInit;
  // futimens refuses an O_PATH descriptor, so a path-only node is reached by its leaf in the kept
  // folder; without following, a link's own times are set.
  int result = fPathOnly ? utimensat(fParentFd, fLeaf.c_str(), times, AT_SYMLINK_NOFOLLOW)
                         : futimens(fFd, times);
  return result == 0 ? B_OK : status_from_errno(errno);
}

status_t BNode::Lock()
{
  if (status_t status = Usable(); status != B_OK)
    return status;
  // LOCK_NB gives B_BUSY at once instead of waiting. The lock belongs to this opening of the file,
  // so a second BNode on the same file is refused even within one program.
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

// On B_OK the callers look at companion: if it is not valid, value holds the type code and the
// data; if it is valid, the data are read from it and reference gives their size.
status_t BNode::LoadValue(const char* name, std::vector<unsigned char>* value,
                          attr_codec::Reference* reference, FileDescriptor* companion) const
{
  companion->Reset();
  // A companion that vanished may have been replaced by a writer meanwhile: the
  // attribute is read again before the value counts as lost.
  for (int attempt = 0; attempt < 3; attempt++) {
    if (status_t status = ReadValue(name, value); status != B_OK)
      return status;
    if (!attr_codec::DecodeReference(value->data(), value->size(), reference))
      return B_OK;
    FileDescriptor owned;
    int folder = StoreFolder(&owned);
    struct stat st;
    if (folder < 0 || fstat(fFd, &st) != 0)
      return B_IO_ERROR;
    status_t status = AttributeStore::OpenCompanion(folder, st.st_uid, *reference,
                                                    attr_codec::GetType(value->data()), companion);
    // Only a missing companion is worth another attempt. Other failures end the loop at once.
    if (status != B_ENTRY_NOT_FOUND)
      return status == B_OK || status == B_BAD_DATA || status == B_NOT_ALLOWED ? status
                                                                               : B_IO_ERROR;
  }
  // B_ENTRY_NOT_FOUND here would say that the attribute does not exist, and WriteAttr would then
  // start a fresh value over it. A companion that stays lost is an I/O error instead.
  return B_IO_ERROR;
}

// The type asked for is not compared with the stored one; GetAttrInfo reports the stored type.
ssize_t BNode::ReadAttr(const char* name, type_code, off_t offset, void* buffer,
                        size_t length) const
{
  if (offset < 0 || (buffer == nullptr && length > 0))
    return B_BAD_VALUE;
  std::vector<unsigned char> value;
  attr_codec::Reference reference;
  FileDescriptor companion;
  if (status_t status = LoadValue(name, &value, &reference, &companion); status != B_OK)
    return status;
  if (companion.IsValid())
    return AttributeStore::ReadCompanion(companion.Get(), reference, offset, buffer, length);
  // This cannot wrap below zero, because ReadValue refuses values shorter than the header.
  size_t dataSize = value.size() - attr_codec::kHeaderSize;
  if (static_cast<uint64>(offset) >= dataSize)
    return 0;
  // With 10 data bytes, offset 8 and length 5, the count is 2. Offsets at or past the end have
  // already returned 0.
  size_t count = std::min(length, dataSize - static_cast<size_t>(offset));
  std::memcpy(buffer, value.data() + attr_codec::kHeaderSize + offset, count);
  return static_cast<ssize_t>(count);
}

status_t BNode::LoadBytes(const char* name, std::vector<unsigned char>* bytes) const
{
  std::vector<unsigned char> value;
  attr_codec::Reference reference;
  FileDescriptor companion;
  status_t status = LoadValue(name, &value, &reference, &companion);
  // Cleared before the status is looked at, so a failure does not leave the caller's old bytes
  // behind.
  bytes->clear();
  if (status != B_OK)
    return status;
  if (!companion.IsValid()) {
    bytes->assign(value.begin() + attr_codec::kHeaderSize, value.end());
    return B_OK;
  }
  bytes->resize(static_cast<size_t>(reference.size));
  ssize_t got =
      AttributeStore::ReadCompanion(companion.Get(), reference, 0, bytes->data(), bytes->size());
  // A companion shorter than its reference says is an error, not a short value: WriteAttr would
  // store the result back as the whole.
  if (got != static_cast<ssize_t>(bytes->size()))
    return got < 0 ? static_cast<status_t>(got) : B_IO_ERROR;
  return B_OK;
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
  // Written as a subtraction so that offset plus length cannot overflow; the first test keeps the
  // subtraction from wrapping. If the limit were 100 and length 30, offset 70 would pass and 71
  // would not.
  if (length > attr_codec::kMaxValueSize ||
      static_cast<uint64>(offset) > attr_codec::kMaxValueSize - length)
    return B_BUFFER_OVERFLOW;
  status_t status;
  // A write at 0 replaces the whole value, so a shorter one also cuts off the old end.
  if (offset == 0) {
    status = StoreValue(xname, type, buffer, length);
  } else {
    // Further in, the bytes before stay: the whole value is put together and stored.
    std::vector<unsigned char> bytes;
    status = LoadBytes(name, &bytes);
    // A missing value, or a foreign one too short for a type code, starts afresh.
    if (status == B_ENTRY_NOT_FOUND || status == B_BAD_DATA) {
      bytes.clear();
      status = B_OK;
    }
    if (status != B_OK)
      return status;
    size_t end = static_cast<size_t>(offset) + length;
    // The value only grows here, and a gap is filled with zeros: 3 stored bytes with offset 5 and
    // length 2 become 7 bytes, of which 3 and 4 are zero. A write that ends inside the value keeps
    // the bytes after it.
    if (bytes.size() < end)
      bytes.resize(end);
    if (length > 0)
      std::memcpy(bytes.data() + offset, buffer, length);
    status = StoreValue(xname, type, bytes.data(), bytes.size());
  }
  return status == B_OK ? static_cast<ssize_t>(length) : status;
}

status_t BNode::StoreValue(const std::string& xname, type_code type, const void* data, size_t size)
{
  AttributeStore::ClearRefusal();
  attr_codec::Reference old;
  // Read now because the write below overwrites it. The old companion is released only after the
  // new value is in place, so a failed write leaves the old value whole.
  bool hadReference = CurrentReference(xname, &old);
  const auto* bytes = static_cast<const unsigned char*>(data);
  // A value that looks like a reference is never kept inline, so that no inline value
  // is ever taken for one.
  bool lookalike = attr_codec::IsReference(bytes, size);
  // The status to return if the value is too large to go inline and there is no folder to put it
  // in.
  status_t status = status_from_errno(E2BIG);
  if (!lookalike && size + attr_codec::kHeaderSize <= kInlineLimit) {
    std::vector<unsigned char> value(attr_codec::kHeaderSize + size);
    attr_codec::PutType(type, value.data());
    if (size > 0)
      std::memcpy(value.data() + attr_codec::kHeaderSize, bytes, size);
    status = xattr::Write(fFd, xname.c_str(), value.data(), value.size());
    if (status == B_OK && hadReference)
      ReleaseSpilled(old);
    // Success returns here as well; only a refusal for size goes on to the store.
    if (!refused_for_size(status))
      return status;
  }

  FileDescriptor owned;
  int folder = StoreFolder(&owned);
  struct stat st;
  if (folder < 0 || fstat(fFd, &st) != 0)
    return lookalike ? B_NOT_ALLOWED : status;
  AttributeStore store(folder);
  attr_codec::Reference reference;
  // The companion is written before the attribute that refers to it, so a reader does not find a
  // reference to data still to come.
  if ((status = store.Write(st.st_uid, type, bytes, size, &reference)) != B_OK)
    return status;
  unsigned char value[attr_codec::kHeaderSize + attr_codec::kReferenceSize];
  attr_codec::PutType(type, value);
  attr_codec::PutReference(reference, value + attr_codec::kHeaderSize);
  status = xattr::Write(fFd, xname.c_str(), value, sizeof value);
  if (status != B_OK) {
    // The attribute was not switched over, so nothing refers to the new companion.
    store.Discard(reference);
    return status;
  }
  store.Close();
  if (hadReference)
    ReleaseSpilled(old);
  return B_OK;
}

bool BNode::CurrentReference(const std::string& xname, attr_codec::Reference* reference) const
{
  unsigned char value[attr_codec::kHeaderSize + attr_codec::kReferenceSize + 1];
  // The buffer need not hold a whole value: one larger than a reference fails with ERANGE, and
  // that, like a missing attribute, counts as no reference.
  ssize_t size = fgetxattr(fFd, xname.c_str(), value, sizeof value);
  return size > 0 && attr_codec::DecodeReference(value, static_cast<size_t>(size), reference);
}

void BNode::ReleaseSpilled(const attr_codec::Reference& reference)
{
  FileDescriptor owned;
  int folder = StoreFolder(&owned);
  // What cannot be released now waits for the folder's next collection.
  if (folder >= 0)
    AttributeStore(folder).Release(reference.id);
}

status_t BNode::RemoveAttr(const char* name)
{
  if (status_t status = Usable(); status != B_OK)
    return status;
  std::string xname = attr_codec::XattrName(name);
  if (xname.empty())
    return B_BAD_VALUE;
  attr_codec::Reference old;
  // The reference has to be read before the attribute goes, but its companion is released only
  // after the removal succeeded.
  bool hadReference = CurrentReference(xname, &old);
  if (fremovexattr(fFd, xname.c_str()) != 0)
    return errno == ENODATA ? B_ENTRY_NOT_FOUND : status_from_errno(errno);
  if (hadReference)
    ReleaseSpilled(old);
  return B_OK;
}

status_t BNode::GetAttrInfo(const char* name, attr_info* info) const
{
  if (info == nullptr)
    return B_BAD_VALUE;
  std::vector<unsigned char> value;
  attr_codec::Reference reference;
  FileDescriptor companion;
  if (status_t status = LoadValue(name, &value, &reference, &companion); status != B_OK)
    return status;
  info->type = attr_codec::GetType(value.data());
  // The size counts the data alone, without the type code that precedes them.
  info->size = companion.IsValid() ? static_cast<off_t>(reference.size)
                                   : static_cast<off_t>(value.size() - attr_codec::kHeaderSize);
  return B_OK;
}

status_t BNode::GetNextAttrName(char* buffer)
{
  if (buffer == nullptr)
    return B_BAD_VALUE;
  if (status_t status = Usable(); status != B_OK)
    return status;
  // The names are listed once and then handed out from that copy, so attributes added or removed
  // meanwhile do not show until RewindAttrs or a new SetTo.
  if (!fAttrsListed) {
    std::vector<std::string> names;
    if (status_t status = xattr::List(fFd, &names); status != B_OK)
      return status;
    fAttrNames.clear();
    std::string typed;
    for (const std::string& name : names) {
      // Names that would not fit with their NUL are left out; the caller's buffer must hold
      // B_ATTR_NAME_LENGTH bytes.
      if (attr_codec::TypedName(name.c_str(), &typed) && typed.size() < B_ATTR_NAME_LENGTH)
        fAttrNames.push_back(typed);
    }
    fAttrCursor = 0;
    fAttrsListed = true;
  }
  // The cursor stays at the end, so further calls give the same answer until the listing is
  // rewound.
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
