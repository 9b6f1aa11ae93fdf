// A regular file's data, opened by name following links as an open(2) would. The open
// mode is one of B_READ_ONLY, B_WRITE_ONLY, B_READ_WRITE with any of B_CREATE_FILE,
// B_FAIL_IF_EXISTS (never follows: an existing link counts as existing), B_ERASE_FILE
// and B_OPEN_AT_END. New files get mode 0666 less the umask, or the permissions given
// (less the umask): a file that is to be private is created so, never widened for a
// moment. A directory does not open as a file (B_IS_A_DIRECTORY).
//
// Saving without a window of loss: write the new text to a temporary name in the same
// folder (CreateFile or B_FAIL_IF_EXISTS), write its typed attributes, Sync(), then
// rename(2) it over the old name. The attributes live in the file's inode, so they move
// with it (a value too large for the inode lives in the folder's attribute store and is
// referenced from there, so it stays valid through a rename in the same folder); the
// rename is atomic within one file system, so a reader sees the old file or the new
// one, whole. collect_attribute_store then removes what only the old file referred to.
#pragma once

#include <Node.h>
#include <PositionIO.h>

class BFile : public BNode, public BPositionIO {
public:
  BFile();
  BFile(const entry_ref* ref, uint32 openMode);
  BFile(const BEntry* entry, uint32 openMode);
  BFile(const char* path, uint32 openMode);
  BFile(const BDirectory* dir, const char* path, uint32 openMode);
  BFile(const BDirectory* dir, const char* path, uint32 openMode, mode_t permissions);

  status_t SetTo(const entry_ref* ref, uint32 openMode);
  status_t SetTo(const BEntry* entry, uint32 openMode);
  status_t SetTo(const char* path, uint32 openMode);
  status_t SetTo(const BDirectory* dir, const char* path, uint32 openMode);
  status_t SetTo(const BDirectory* dir, const char* path, uint32 openMode, mode_t permissions);

  bool IsReadable() const;
  bool IsWritable() const;

  // Read and Write move the position; they go on until size bytes or the end of file,
  // so a short count means the end, never an interrupted call.
  ssize_t Read(void* buffer, size_t size) override;
  ssize_t Write(const void* buffer, size_t size) override;
  ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
  ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
  off_t Seek(off_t position, uint32 seekMode) override;
  off_t Position() const override;
  status_t SetSize(off_t size) override;
  status_t GetSize(off_t* size) const override;

private:
  status_t OpenFile(int dirFd, const char* path, uint32 openMode, mode_t permissions = 0666);
  // Moves size bytes at position (at the file position when negative), going on after
  // short counts; a read stops at the end of the file.
  ssize_t Transfer(char* buffer, size_t size, off_t position, bool reading);

  uint32 fMode = 0;
};
