// A file system object opened without following a final symbolic link, with its typed
// attributes (AttrCodec.h gives their on-disk form). A regular file or directory is
// held by a read-only descriptor; a link, a node the process may not read, and every
// special file (devices and pipes are never opened, so opening acts on none of them)
// are held by a path-only descriptor, which can report its status and take new times
// but carries no attributes and no lock.
//
// Everything is read and set through the descriptor, never again by name, so a node
// keeps meaning the object that was opened even when its name is taken away.
#pragma once

#include <dirent.h>
#include <string>
#include <vector>

#include <Statable.h>
#include <StorageDefs.h>

class BDirectory;
class BEntry;
struct entry_ref;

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

  // Typed attributes. A read of a missing attribute gives B_ENTRY_NOT_FOUND; a write at
  // offset 0 creates or replaces the whole attribute, a write further in keeps the bytes
  // before it. Both return the byte count or a negative status.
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
  static int DirectoryDescriptor(const BDirectory* dir);

private:
  status_t OpenNode(int dirFd, const char* path);
  status_t ReadValue(const char* name, std::vector<unsigned char>* value) const;
  status_t Usable() const;

  int fFd = -1;
  status_t fInit = B_NO_INIT;
  bool fPathOnly = false;
  // For a path-only node: its folder and leaf, to set times without following it.
  int fParentFd = -1;
  std::string fLeaf;
  // Typed attribute names of the last listing, and the next one to hand out.
  std::vector<std::string> fAttrNames;
  size_t fAttrCursor = 0;
  bool fAttrsListed = false;
};
