/*
 * Keeps attribute values too large for extended attributes as one file each, in a per-user store
 * folder beside the files they belong to. Writing goes through Open, which takes a shared lock on
 * the parent folder, makes and checks the store, and leaves the lock held after success so the
 * caller can set its reference before Close. Removal takes the same lock exclusively, gathers the
 * references still in use, and deletes the rest. Reading is static and takes no lock: it tries up
 * to three stores and checks owners, length and header. Reasons for refusals go into a per-thread
 * string.
 */
#include "AttributeStore.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <vector>

#include "AttributeReferences.h"
#include "WholeFile.h"

using attr_codec::AttrId;
using attr_codec::Reference;

namespace {

constexpr unsigned char kMagic[4] = {'P', 'N', 'A', 'V'};
constexpr unsigned kVersion = 1;
// A fresh id that is taken already (never seen in practice) is drawn again.
constexpr int kIdAttempts = 8;

// Lays out the 36 bytes: magic at 0, version at 4 and 5, type at 8, size at 12, id at 20 to 35.
// Bytes 6 and 7 stay zero from the memset, and header_matches does not look at them, so a change
// to either function must keep the offsets of both in step.
void put_header(type_code type, const Reference& reference,
                unsigned char header[AttributeStore::kCompanionHeaderSize])
{
  std::memset(header, 0, AttributeStore::kCompanionHeaderSize);
  std::memcpy(header, kMagic, sizeof kMagic);
  header[4] = 0;
  header[5] = kVersion;
  attr_codec::PutType(type, header + 8);
  attr_codec::PutUint64(reference.size, header + 12);
  std::memcpy(header + 20, reference.id.data(), reference.id.size());
}

bool header_matches(const unsigned char* header, type_code type, const Reference& reference)
{
  return std::memcmp(header, kMagic, sizeof kMagic) == 0 && header[4] == 0 &&
         header[5] == kVersion && attr_codec::GetType(header + 8) == type &&
         attr_codec::GetUint64(header + 12) == reference.size &&
         std::memcmp(header + 20, reference.id.data(), reference.id.size()) == 0;
}

// getrandom may give fewer bytes than asked or be interrupted by a signal, so the loop goes on
// from what it has until all 16 are filled. An id is usable only on B_OK.
status_t fresh_id(AttrId* id)
{
  size_t done = 0;
  while (done < id->size()) {
    ssize_t got = getrandom(id->data() + done, id->size() - done, 0);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return got < 0 ? status_from_errno(errno) : B_IO_ERROR;
    done += static_cast<size_t>(got);
  }
  return B_OK;
}

// One string per thread, so a refusal on one thread does not overwrite the reason another is about
// to read.
thread_local std::string gRefusal;

// The path of an open folder, for messages.
std::string path_of(int fd)
{
  std::vector<char> text(4096);
  std::string link = "/proc/self/fd/" + std::to_string(fd);
  ssize_t length = readlink(link.c_str(), text.data(), text.size());
  // readlink cuts a long path silently; a result that fills the buffer may be cut, so it counts as
  // unknown.
  if (length <= 0 || static_cast<size_t>(length) >= text.size())
    return "?";
  return std::string(text.data(), static_cast<size_t>(length));
}

std::string store_path(int folderFd, const std::string& name)
{
  std::string folder = path_of(folderFd);
  // For the root folder the path is already a slash, so it is dropped to give "/.be-attrs-0" and
  // not "//.be-attrs-0".
  return (folder == "/" ? "" : folder) + "/" + name;
}

status_t refuse(const std::string& why)
{
  gRefusal = why;
  return B_NOT_ALLOWED;
}

// Root's values are believed in any user's folder; nobody else's are in another's.
bool believed_owner(uid_t owner, uid_t fileOwner)
{
  return owner == fileOwner || owner == 0;
}

// Opens the folder anew because the caller's descriptor may be path-only, and fsync does not work
// on such a descriptor.
status_t sync_folder(int folderFd, const char* path)
{
  FileDescriptor folder(openat(folderFd, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.IsValid())
    return status_from_errno(errno);
  return fsync(folder.Get()) == 0 ? B_OK : status_from_errno(errno);
}

} // namespace

std::string AttributeStore::FolderNameFor(uid_t owner)
{
  return std::string(kFolderName) + "-" + std::to_string(owner);
}

// Takes the bare name, or the name with a dash and at least one digit: ".be-attrs" and
// ".be-attrs-1000" pass, while ".be-attrs-", ".be-attrs-1a" and ".be-attrs2" do not.
// FolderReferences skips the names that pass.
bool AttributeStore::IsStoreName(const char* name)
{
  const size_t prefix = sizeof kFolderName - 1;
  if (std::strncmp(name, kFolderName, prefix) != 0)
    return false;
  if (name[prefix] == '\0')
    return true;
  if (name[prefix] != '-' || name[prefix + 1] == '\0')
    return false;
  for (const char* digit = name + prefix + 1; *digit != '\0'; digit++) {
    if (*digit < '0' || *digit > '9')
      return false;
  }
  return true;
}

AttributeStore::AttributeStore(int folderFd)
    : fFolder(folderFd), fUser(geteuid()), fName(FolderNameFor(fUser))
{
}

const std::string& AttributeStore::Refusal()
{
  return gRefusal;
}

void AttributeStore::ClearRefusal()
{
  gRefusal.clear();
}

// Starts by dropping what an earlier call held, then locks before it looks at the store. Every
// failure after the lock was taken releases it again; on B_OK both the lock and the store stay
// open for the caller.
status_t AttributeStore::Open(const std::string& name, bool create, bool exclusive)
{
  Close();
  fCreated = false;
  // The lock is on the folder, which outlives its store: a collection that removes the
  // empty store cannot slip in between a writer's making it and filling it.
  fLock.Reset(openat(fFolder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fLock.IsValid()) {
    int result;
    // Waits as long as another holder conflicts. The lock belongs to this fresh open of the
    // folder, so two AttributeStore objects in one process exclude each other as two processes
    // would.
    while ((result = flock(fLock.Get(), exclusive ? LOCK_EX : LOCK_SH)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
      status_t status = status_from_errno(errno);
      Close();
      return status;
    }
  } else if (!create || errno != EACCES) {
    // Removals must be sure of the folder; a writer in a folder it may not list (which
    // no collection can look into either) goes without.
    return status_from_errno(errno);
  }
  if (create) {
    // fCreated is set only when this call made the folder; Write later uses it to decide whether
    // the parent must be synced or an empty store taken away.
    if (mkdirat(fFolder, name.c_str(), 0700) == 0)
      fCreated = true;
    else if (errno != EEXIST)
      return CloseWith(status_from_errno(errno));
  }
  // A link in the store's place is not followed: values stay beside their files, and
  // in a folder of the writer's own.
  fStore.Reset(openat(fFolder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fStore.IsValid()) {
    if (errno == ELOOP || errno == ENOTDIR)
      return CloseWith(
          refuse("the attribute store \"" + store_path(fFolder, name) + "\" is not a folder"));
    return CloseWith(status_from_errno(errno));
  }
  // Owner and mode are read from the opened descriptor, not by name, so the folder checked is the
  // one used afterwards even if the name is changed meanwhile.
  struct stat st;
  if (fstat(fStore.Get(), &st) != 0)
    return CloseWith(status_from_errno(errno));
  if (st.st_uid != fUser)
    return CloseWith(refuse("the attribute store \"" + store_path(fFolder, name) +
                            "\" belongs to another user"));
  if ((st.st_mode & 077) != 0)
    return CloseWith(
        refuse("the attribute store \"" + store_path(fFolder, name) + "\" is open to other users"));
  return B_OK;
}

// The status is worked out before the call, so closing the descriptors cannot disturb the errno it
// came from.
status_t AttributeStore::CloseWith(status_t status)
{
  Close();
  return status;
}

// Leaves fCreated alone, since Write still asks for it after closing.
void AttributeStore::Close()
{
  fStore.Reset();
  fLock.Reset();
}

// Runs in a fixed order: companion data, companion sync, store sync, then the parent's sync if the
// store is new. The caller must not set the reference before B_OK, and must then call Close, or
// Discard if setting it fails.
status_t AttributeStore::Write(uid_t fileOwner, type_code type, const void* data, size_t size,
                               Reference* reference)
{
  // A reader would not believe the value of another user's file in this user's store.
  if (fUser != 0 && fileOwner != fUser)
    return refuse("the attribute store of \"" + path_of(fFolder) +
                  "\" keeps no values of another user's files");
  if (status_t status = Open(fName, true, false); status != B_OK)
    return status;
  reference->size = size;
  FileDescriptor companion;
  std::string name;
  status_t status = B_FILE_EXISTS;
  // O_EXCL makes a taken id fail with EEXIST, the one error that leads to another draw. Any other
  // error ends the loop, and eight taken ids in a row end with the status for EEXIST.
  for (int attempt = 0; attempt < kIdAttempts && !companion.IsValid(); attempt++) {
    if ((status = fresh_id(&reference->id)) != B_OK)
      break;
    name = attr_codec::IdText(reference->id);
    companion.Reset(openat(fStore.Get(), name.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    status = companion.IsValid() ? B_OK : status_from_errno(errno);
    if (!companion.IsValid() && errno != EEXIST)
      break;
  }
  if (!companion.IsValid()) {
    Close();
    if (fCreated)
      RemoveIfEmpty();
    return status;
  }

  unsigned char header[kCompanionHeaderSize];
  put_header(type, *reference, header);
  status = write_all(companion.Get(), header, sizeof header);
  if (status == B_OK)
    status = write_all(companion.Get(), static_cast<const unsigned char*>(data), size);
  if (status == B_OK && fsync(companion.Get()) != 0)
    status = status_from_errno(errno);
  // A failing close counts as a failed write, so the value is discarded and not referred to.
  if (status == B_OK && companion.Close() != 0)
    status = status_from_errno(errno);
  // The companion's name, and a new store's own, reach the disk before a reference.
  if (status == B_OK && fsync(fStore.Get()) != 0)
    status = status_from_errno(errno);
  if (status == B_OK && fCreated)
    status = sync_folder(fFolder, ".");
  if (status != B_OK) {
    companion.Reset();
    Discard(*reference);
  }
  return status;
}

// Works only while the store from Write is still open; after Close it does nothing. The shared
// lock must go before RemoveIfEmpty asks for the exclusive one.
void AttributeStore::Discard(const Reference& reference)
{
  if (!fStore.IsValid())
    return;
  unlinkat(fStore.Get(), attr_codec::IdText(reference.id).c_str(), 0);
  Close();
  RemoveIfEmpty();
}

void AttributeStore::RemoveIfEmpty()
{
  // Only while no writer is between making the store and filling it.
  if (Open(fName, false, true) != B_OK)
    return;
  // Removing a folder fails when it holds anything, so values another writer added since are kept;
  // that failure is expected and ignored.
  unlinkat(fFolder, fName.c_str(), AT_REMOVEDIR);
  Close();
}

status_t AttributeStore::Release(const AttrId& id)
{
  return RemoveUnreferencedEverywhere(&id);
}

status_t AttributeStore::Collect()
{
  return RemoveUnreferencedEverywhere(nullptr);
}

// Lends each store name to fName, which RemoveUnreferenced works on, and puts the user's own back
// at the end. A failure in the first store does not keep the second from being tried; the first
// error is the one returned.
status_t AttributeStore::RemoveUnreferencedEverywhere(const AttrId* only)
{
  // The user's own store, then one of earlier versions when it is the user's too.
  const std::string own = fName;
  // Tidying is no write: what it may not touch leaves the last refusal as it was.
  const std::string refusal = gRefusal;
  status_t status = B_OK;
  for (const std::string& name : {own, std::string(kFolderName)}) {
    fName = name;
    status_t result = RemoveUnreferenced(only);
    // Another user's store is theirs to tidy.
    if (result != B_OK && result != B_NOT_ALLOWED && status == B_OK)
      status = result;
  }
  fName = own;
  gRefusal = refusal;
  return status;
}

status_t AttributeStore::RemoveUnreferenced(const AttrId* only)
{
  status_t status = Open(fName, false, true);
  if (status == B_ENTRY_NOT_FOUND)
    return B_OK;
  if (status != B_OK)
    return status;
  // The references are gathered after the exclusive lock is taken, so a writer holding the shared
  // lock has already set its reference or discarded its companion.
  std::vector<AttrId> referenced;
  bool complete = true;
  status = attr_refs::FolderReferences(fFolder, &referenced, &complete);
  // An entry that could not be read might refer to any companion, so nothing at all is removed.
  if (status == B_OK && !complete)
    status = B_PERMISSION_DENIED;
  if (status != B_OK) {
    Close();
    return status;
  }
  // The binary search relies on FolderReferences handing back sorted ids.
  auto unreferenced = [&](const AttrId& id) {
    return !std::binary_search(referenced.begin(), referenced.end(), id);
  };
  if (only != nullptr) {
    if (unreferenced(*only) && unlinkat(fStore.Get(), attr_codec::IdText(*only).c_str(), 0) != 0 &&
        errno != ENOENT)
      status = status_from_errno(errno);
  } else {
    FileDescriptor listing(openat(fStore.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* dir = listing.IsValid() ? fdopendir(listing.Get()) : nullptr;
    if (dir == nullptr) {
      Close();
      return status_from_errno(errno);
    }
    // The directory stream owns the descriptor from here and closedir closes it; without the
    // release it would be closed twice.
    listing.Release();
    // Names are collected first and removed after the walk, because deleting entries while readdir
    // runs can change what it still returns.
    std::vector<std::string> doomed;
    while (struct dirent* entry = readdir(dir)) {
      AttrId id;
      // Names that are not ids are none of the store's business.
      if (attr_codec::ParseIdText(entry->d_name, &id) && unreferenced(id))
        doomed.emplace_back(entry->d_name);
    }
    closedir(dir);
    for (const std::string& name : doomed) {
      if (unlinkat(fStore.Get(), name.c_str(), 0) != 0 && errno != ENOENT)
        status = status_from_errno(errno);
    }
  }
  // An empty store goes; one that still holds values refuses, which is as it should be.
  unlinkat(fFolder, fName.c_str(), AT_REMOVEDIR);
  Close();
  return status;
}

// For a file of user 1000 this looks in ".be-attrs-1000", then ".be-attrs-0", then ".be-attrs". An
// untrusted store or companion is noted and passed over, as a later store may hold the right one;
// a companion with believed owners that does not match ends the search with B_BAD_DATA.
status_t AttributeStore::OpenCompanion(int folderFd, uid_t fileOwner, const Reference& reference,
                                       type_code type, FileDescriptor* companion)
{
  companion->Reset();
  // Bounds the size a reference claims before anything is computed from it or opened.
  if (reference.size > attr_codec::kMaxValueSize)
    return B_BAD_DATA;
  std::vector<std::string> stores{FolderNameFor(fileOwner)};
  if (fileOwner != 0)
    stores.push_back(FolderNameFor(0));
  stores.emplace_back(kFolderName);
  const std::string name = attr_codec::IdText(reference.id);
  bool refused = false;
  for (const std::string& storeName : stores) {
    FileDescriptor store(
        openat(folderFd, storeName.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (!store.IsValid()) {
      if (errno == ELOOP || errno == ENOTDIR)
        refused = true;
      else if (errno != ENOENT)
        return B_IO_ERROR;
      continue;
    }
    if (fstat(store.Get(), &st) != 0)
      return B_IO_ERROR;
    if (!believed_owner(st.st_uid, fileOwner)) {
      refused = true;
      continue;
    }
    // O_NONBLOCK keeps the open from hanging if a FIFO stands under the id's name; the S_ISREG
    // test below then turns it away.
    FileDescriptor fd(openat(store.Get(), name.c_str(),
                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.IsValid()) {
      if (errno == ELOOP)
        refused = true;
      else if (errno != ENOENT)
        return status_from_errno(errno);
      continue;
    }
    if (fstat(fd.Get(), &st) != 0)
      return status_from_errno(errno);
    if (!believed_owner(st.st_uid, fileOwner)) {
      refused = true;
      continue;
    }
    unsigned char header[kCompanionHeaderSize];
    // The length must be exact: a 100-byte value needs a file of 136 bytes. pread leaves the file
    // position untouched.
    if (!S_ISREG(st.st_mode) ||
        static_cast<uint64>(st.st_size) != kCompanionHeaderSize + reference.size ||
        pread(fd.Get(), header, sizeof header, 0) != static_cast<ssize_t>(sizeof header) ||
        !header_matches(header, type, reference))
      return B_BAD_DATA;
    *companion = std::move(fd);
    return B_OK;
  }
  // Reached when no store gave the value; a refusal met on the way outweighs not found, so the
  // caller learns that something was there but not believed.
  if (refused)
    return refuse("the attribute store of \"" + path_of(folderFd) +
                  "\" holds a value its file's owner did not write");
  return B_ENTRY_NOT_FOUND;
}

// Clips the request to the value and skips the header: for a 100-byte value, offset 90 and length
// 50 read 10 bytes from file position 126. An offset at or past the end gives 0, and so does a
// negative one, which turns into a huge unsigned number. On an error the status takes the place of
// the count, though part of the buffer may already be filled.
ssize_t AttributeStore::ReadCompanion(int companion, const Reference& reference, off_t offset,
                                      void* buffer, size_t length)
{
  if (static_cast<uint64>(offset) >= reference.size)
    return 0;
  size_t count =
      static_cast<size_t>(std::min<uint64>(length, reference.size - static_cast<uint64>(offset)));
  auto* into = static_cast<unsigned char*>(buffer);
  size_t done = 0;
  while (done < count) {
    ssize_t got =
        pread(companion, into + done, count - done,
              static_cast<off_t>(kCompanionHeaderSize) + offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      return status_from_errno(errno);
    // The companion was checked to hold the whole value: shorter now is damage.
    if (got == 0)
      return B_BAD_DATA;
    done += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(done);
}
