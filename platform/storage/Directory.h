// A folder: its entries, read in batches of raw directory records, and the creation
// of files, folders and links inside it. A directory opened by path follows links as
// open(2) would; SetTo(const BNode*) makes a directory object on a node that was
// opened without following one, which is how a tree walk stays inside the tree.
#pragma once

#include <dirent.h>
#include <string>

#include <Node.h>

class BFile;
class BSymLink;

class BDirectory : public BNode {
public:
  BDirectory();
  explicit BDirectory(const entry_ref* ref);
  explicit BDirectory(const BEntry* entry);
  explicit BDirectory(const char* path);
  BDirectory(const BDirectory* dir, const char* path);

  status_t SetTo(const entry_ref* ref);
  status_t SetTo(const BEntry* entry);
  status_t SetTo(const char* path);
  status_t SetTo(const BDirectory* dir, const char* path);
  // A second descriptor on an open directory node (B_NOT_A_DIRECTORY for any other).
  status_t SetTo(const BNode* node);

  // The entry at path (relative to this folder), links not followed unless traverse.
  status_t FindEntry(const char* path, BEntry* entry, bool traverse = false) const;

  // Opens the file for reading and writing, creating it; an existing one is emptied,
  // or refused with B_FILE_EXISTS when failIfExists is set.
  status_t CreateFile(const char* path, BFile* file, bool failIfExists = false);
  status_t CreateDirectory(const char* path, BDirectory* dir);
  status_t CreateSymLink(const char* path, const char* linkToPath, BSymLink* link);

  // Fills buffer with as many directory records as fit, count at most, each with its
  // inode number (d_ino), record length (d_reclen) and name; records follow each other
  // by their record length. Gives the number of records, 0 at the end, or a status.
  int32 GetNextDirents(struct dirent* buffer, size_t bufferSize, int32 count = INT32_MAX);
  status_t Rewind();

private:
  status_t OpenDirectory(int dirFd, const char* path);
  std::string FolderPath() const;
};

// Creates a folder and every missing folder above it, with mode (less the umask).
// An existing folder is B_OK; an existing non-folder is B_NOT_A_DIRECTORY.
status_t create_directory(const char* path, mode_t mode);
