// The companion stores of one folder: hidden folders that hold the typed attribute
// values of the folder's entries for which the file system had no room in the extended
// attributes. Each user who spills a value has a store of their own, ".be-attrs-<uid>"
// (mode 0700); ".be-attrs", the one store of earlier versions, is still read. Each value
// is one file (mode 0600) named by its 128-bit id in hex, with a header that repeats the
// id, the type code and the size (docs/formats.md), so that a reference and a companion
// that do not belong together are caught.
//
// Trust. A folder may be shared with other users (a sticky /tmp), so a store is written
// only when it is a real folder (never a link followed), owned by the writing user and
// closed to group and others, and only for files of the writer's own (or by root).
// A companion is believed only when both it and its store belong to the file's owner or
// to root. Anything else is refused with B_NOT_ALLOWED, and the refusal's reason, naming
// the store, is at attribute_store_refusal() (CollectAttributeStore.h).
//
// A companion is written and flushed before a reference to it is set, and removed only
// when no entry of the folder refers to it any more. Writers hold a shared lock (flock)
// on the folder that holds the store from the store's making until their reference is
// set; removals hold it exclusively, so neither a companion nor the store is taken away
// between a companion's writing and its reference.
#pragma once

#include <string>
#include <sys/types.h>

#include "AttrCodec.h"
#include "FileDescriptor.h"

class AttributeStore {
public:
  // The store of earlier versions, and the start of every store's name.
  static constexpr char kFolderName[] = ".be-attrs";
  static constexpr size_t kCompanionHeaderSize = 36;

  // The name of the store of a user: ".be-attrs-" and the decimal user id.
  static std::string FolderNameFor(uid_t owner);
  // True for a name of either form, which a walk through a folder treats as a store.
  static bool IsStoreName(const char* name);

  // folderFd: the folder whose entries the store serves (any open descriptor of it,
  // path-only will do); it stays the caller's. The store is the effective user's.
  explicit AttributeStore(int folderFd);

  // Writes the value into a new companion of a file owned by fileOwner, creating the
  // store when it is missing, and keeps the shared lock until Close(). The companion
  // and its name are on the disk when this returns B_OK. B_NOT_ALLOWED when the store
  // or the file is not the writer's to use (see above).
  status_t Write(uid_t fileOwner, type_code type, const void* data, size_t size,
                 attr_codec::Reference* reference);
  // Removes a companion that Write made but that no reference points at (and releases
  // the lock), then the store when that leaves it empty.
  void Discard(const attr_codec::Reference& reference);
  // Releases the lock.
  void Close();

  // Removes the companion unless an entry of the folder still refers to it, then the
  // store folder when it is empty. Only the stores the user may write are tidied.
  status_t Release(const attr_codec::AttrId& id);
  // Removes every companion no entry of the folder refers to, then the store folder
  // when it is empty, in each store the user may write. A folder without one is B_OK.
  status_t Collect();

  // Opens the companion a reference of a file owned by fileOwner names for reading,
  // after checking that its header and length match the reference and type. Looks in
  // the store of the file's owner, then root's, then the store of earlier versions:
  // B_ENTRY_NOT_FOUND when none holds it, B_NOT_ALLOWED when only a store or a
  // companion that is not to be believed does, B_BAD_DATA when it does not match.
  static status_t OpenCompanion(int folderFd, uid_t fileOwner,
                                const attr_codec::Reference& reference, type_code type,
                                FileDescriptor* companion);
  // Why the last store the thread was refused (B_NOT_ALLOWED) could not be used, naming
  // it; empty when nothing was refused since ClearRefusal().
  static const std::string& Refusal();
  static void ClearRefusal();

  // Reads from a companion that OpenCompanion opened; offset counts in the value.
  static ssize_t ReadCompanion(int companion, const attr_codec::Reference& reference, off_t offset,
                               void* buffer, size_t length);

private:
  // Opens the store named name (making it when create) and takes the lock; gives
  // B_ENTRY_NOT_FOUND when there is none and create is false, B_NOT_ALLOWED when it is
  // not the user's to write.
  status_t Open(const std::string& name, bool create, bool exclusive);
  // Runs the removal in every store the user may write.
  status_t RemoveUnreferencedEverywhere(const attr_codec::AttrId* only);
  status_t CloseWith(status_t status);
  // Removes the store folder when it holds nothing.
  void RemoveIfEmpty();
  // Removes the ids' companions that no entry refers to; all of them when ids is null.
  status_t RemoveUnreferenced(const attr_codec::AttrId* only);

  int fFolder;
  uid_t fUser;
  std::string fName;
  FileDescriptor fLock;
  FileDescriptor fStore;
  bool fCreated = false;
};
