// A file system object opened without following a final symbolic link, with its typed
// attributes (AttrCodec.h gives their on-disk form). A regular file or directory is
// held by a read-only descriptor; a link, a node the process may not read, and every
// special file (devices and pipes are never opened, so opening acts on none of them)
// are held by a path-only descriptor, which can report its status and take new times
// but carries no attributes and no lock.
//
// Everything is read and set through the descriptor, never again by name, so a node
// keeps meaning the object that was opened even when its name is taken away.
//
// Typed attribute values of any size up to attr_codec::kMaxValueSize: a value the file
// system refuses for its size (ENOSPC, E2BIG) is spilled into the attribute store of
// the folder the node lives in (AttributeStore.h) and read back from there. A regular
// file keeps that folder open from the moment it is opened by path or by (directory,
// name); through a final link, the folder the link leads to. A folder's own attributes
// spill into its parent (found through ".." when needed). A node whose folder is not
// known (a file reached through a link whose target folder could not be opened)
// spills nothing: the size error comes back to the caller. A hard link in another
// folder does not find the values spilled through this one and reads them as errors.
// Stores are per user and trusted only as AttributeStore.h says: a value that would go
// into a store not to be trusted is not written (B_NOT_ALLOWED), and one read from such
// a store is not believed (B_NOT_ALLOWED); attribute_store_refusal() says why.
#pragma once

#include <dirent.h>
#include <string>
#include <vector>

#include <Statable.h>
#include <StorageDefs.h>

class BDirectory;
class BEntry;
class FileDescriptor;
struct entry_ref;

namespace attr_codec {
struct Reference;
}

struct attr_info {
  type_code type;
  off_t size;
};

class BNode : public BStatable {
public:
  BNode();
  explicit BNode(const entry_ref* ref);
  explicit BNode(const BEntry* entry);
  explicit BNode(const char* path);
  BNode(const BDirectory* dir, const char* path);
  ~BNode() override;

  BNode(const BNode&) = delete;
  BNode& operator=(const BNode&) = delete;

  status_t SetTo(const entry_ref* ref);
  status_t SetTo(const BEntry* entry);
  status_t SetTo(const char* path);
  status_t SetTo(const BDirectory* dir, const char* path);
  // The entry a directory record (BDirectory::GetNextDirents) names in dir; a record
  // that gives the entry's kind spares a look at it before it is opened.
  status_t SetTo(const BDirectory* dir, const struct dirent* entry);
  void Unset();
  // Unsets the node and reports what closing its descriptor said (some file systems
  // report a late write failure only there).
  status_t Close();
  status_t InitCheck() const;

  status_t GetStat(struct stat* st) const override;

  // Exclusive advisory lock (flock) of the node; B_BUSY while another holder has it.
  status_t Lock();
  status_t Unlock();
  // Flushes data and metadata to the disk (fsync).
  status_t Sync();

  // Typed attributes. A read of a missing attribute gives B_ENTRY_NOT_FOUND, one whose
  // spilled value is missing or damaged B_IO_ERROR or B_BAD_DATA, one whose value lies
  // where it is not to be believed B_NOT_ALLOWED; a write at offset 0
  // creates or replaces the whole attribute, a write further in keeps the bytes before
  // it, and a value larger than attr_codec::kMaxValueSize is refused with
  // B_BUFFER_OVERFLOW. Both return the byte count or a negative status.
  ssize_t ReadAttr(const char* name, type_code type, off_t offset, void* buffer,
                   size_t length) const;
  ssize_t WriteAttr(const char* name, type_code type, off_t offset, const void* buffer,
                    size_t length);
  status_t RemoveAttr(const char* name);
  status_t GetAttrInfo(const char* name, attr_info* info) const;
  // Copies the next typed attribute name into buffer (B_ATTR_NAME_LENGTH bytes always
  // suffice); B_ENTRY_NOT_FOUND after the last one.
  status_t GetNextAttrName(char* buffer);
  status_t RewindAttrs();

  // The open descriptor (-1 when unset), for calls the kit does not wrap.
  int Descriptor() const { return fFd; }
  // True when the node is held by a path-only descriptor (see above).
  bool IsPathOnly() const { return fPathOnly; }

protected:
  status_t GetBirthTime(time_t* when) const override;
  status_t SetNodeTimes(const struct timespec times[2]) override;

  // For subclasses that open their own way: takes over fd, or records the error.
  status_t Adopt(int fd, status_t error);
  // For subclasses, after Adopt: keeps the folder of the regular file opened at path
  // (relative to dirFd). followed: the open may have followed a final link.
  void KeepFolder(int dirFd, const char* path, bool followed);
  static int DirectoryDescriptor(const BDirectory* dir);

private:
  status_t OpenNode(int dirFd, const char* path);
  status_t ReadValue(const char* name, std::vector<unsigned char>* value) const;
  // The stored value and, when it was spilled, its reference and open companion.
  status_t LoadValue(const char* name, std::vector<unsigned char>* value,
                     attr_codec::Reference* reference, FileDescriptor* companion) const;
  // The whole value (without its type code) for a write further in.
  status_t LoadBytes(const char* name, std::vector<unsigned char>* bytes) const;
  status_t StoreValue(const std::string& xname, type_code type, const void* data, size_t size);
  // The reference the attribute holds now, if it holds one.
  bool CurrentReference(const std::string& xname, attr_codec::Reference* reference) const;
  void ReleaseSpilled(const attr_codec::Reference& reference);
  // The folder the node's attribute store lies in, or -1; owned holds it when it had
  // to be opened for the call.
  int StoreFolder(FileDescriptor* owned) const;
  status_t Usable() const;

  int fFd = -1;
  status_t fInit = B_NO_INIT;
  bool fPathOnly = false;
  // The folder the node lives in: for a path-only node, with its leaf, to set times
  // without following it; for a regular file, where its attribute store lies.
  int fParentFd = -1;
  std::string fLeaf;
  // Typed attribute names of the last listing, and the next one to hand out.
  std::vector<std::string> fAttrNames;
  size_t fAttrCursor = 0;
  bool fAttrsListed = false;
};
