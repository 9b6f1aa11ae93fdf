// The companion store of one folder: the hidden folder ".be-attrs" (mode 0700) that
// holds the typed attribute values of the folder's entries for which the file system
// had no room in the extended attributes. Each value is one file (mode 0600) named by
// its 128-bit id in hex, with a header that repeats the id, the type code and the size
// (docs/formats.md), so that a reference and a companion that do not belong together
// are caught.
//
// A companion is written and flushed before a reference to it is set, and removed only
// when no entry of the folder refers to it any more. Writers hold a shared lock (flock)
// on the folder that holds the store from the store's making until their reference is
// set; removals hold it exclusively, so neither a companion nor the store is taken away
// between a companion's writing and its reference.
#pragma once

#include <sys/types.h>

#include "AttrCodec.h"
#include "FileDescriptor.h"

class AttributeStore {
public:
  static constexpr char kFolderName[] = ".be-attrs";
  static constexpr size_t kCompanionHeaderSize = 36;

  // folderFd: the folder whose entries the store serves (any open descriptor of it,
  // path-only will do); it stays the caller's.
  explicit AttributeStore(int folderFd) : fFolder(folderFd) {}

  // Writes the value into a new companion, creating the store when it is missing, and
  // keeps the shared lock until Close(). The companion and its name are on the disk
  // when this returns B_OK.
  status_t Write(type_code type, const void* data, size_t size, attr_codec::Reference* reference);
  // Removes a companion that Write made but that no reference points at (and releases
  // the lock), then the store when that leaves it empty.
  void Discard(const attr_codec::Reference& reference);
  // Releases the lock.
  void Close();

  // Removes the companion unless an entry of the folder still refers to it, then the
  // store folder when it is empty.
  status_t Release(const attr_codec::AttrId& id);
  // Removes every companion no entry of the folder refers to, then the store folder
  // when it is empty. A folder without a store is B_OK.
  status_t Collect();

  // Opens the companion a reference names for reading, after checking that its header
  // and length match the reference and type: B_ENTRY_NOT_FOUND when it is missing,
  // B_BAD_DATA when it does not match.
  static status_t OpenCompanion(int folderFd, const attr_codec::Reference& reference,
                                type_code type, FileDescriptor* companion);
  // Reads from a companion that OpenCompanion opened; offset counts in the value.
  static ssize_t ReadCompanion(int companion, const attr_codec::Reference& reference, off_t offset,
                               void* buffer, size_t length);

private:
  // Opens the store (making it when create) and takes the lock; gives B_ENTRY_NOT_FOUND
  // when there is none and create is false.
  status_t Open(bool create, bool exclusive);
  status_t CloseWith(status_t status);
  // Removes the store folder when it holds nothing.
  void RemoveIfEmpty();
  // Removes the ids' companions that no entry refers to; all of them when ids is null.
  status_t RemoveUnreferenced(const attr_codec::AttrId* only);

  int fFolder;
  FileDescriptor fLock;
  FileDescriptor fStore;
  bool fCreated = false;
};
