/*
 * Opens a file by reference, entry, path or folder plus path and moves data through its
 * descriptor. Each SetTo turns its arguments into a folder descriptor and a path for OpenFile,
 * which opens, checks what it got and hands the descriptor to BNode through Adopt. Bad arguments
 * go through Adopt too, so the earlier file is closed and InitCheck tells the error. Reads and
 * writes share one loop, Transfer, and return either a byte count or a negative status.
 */
#include "File.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "Directory.h"
#include "Entry.h"
#include "EntryRef.h"
#include "Path.h"

namespace {

constexpr uint32 kAccessMask = O_ACCMODE;
constexpr uint32 kKnownFlags = O_ACCMODE | O_CREAT | O_EXCL | O_TRUNC | O_APPEND;

} // namespace

BFile::BFile() = default;

BFile::BFile(const entry_ref* ref, uint32 openMode)
{
  SetTo(ref, openMode);
}

BFile::BFile(const BEntry* entry, uint32 openMode)
{
  SetTo(entry, openMode);
}

BFile::BFile(const char* path, uint32 openMode)
{
  SetTo(path, openMode);
}

BFile::BFile(const BDirectory* dir, const char* path, uint32 openMode)
{
  SetTo(dir, path, openMode);
}

BFile::BFile(const BDirectory* dir, const char* path, uint32 openMode, mode_t permissions)
{
  SetTo(dir, path, openMode, permissions);
}

status_t BFile::SetTo(const entry_ref* ref, uint32 openMode)
{
  if (ref == nullptr || !ref->IsValid())
    return Adopt(-1, B_BAD_VALUE);
  return OpenFile(AT_FDCWD, ref->path.c_str(), openMode);
}

status_t BFile::SetTo(const BEntry* entry, uint32 openMode)
{
  BPath path;
  if (entry == nullptr || entry->GetPath(&path) != B_OK)
    return Adopt(-1, B_BAD_VALUE);
  return OpenFile(AT_FDCWD, path.Path(), openMode);
}

status_t BFile::SetTo(const char* path, uint32 openMode)
{
  if (path == nullptr)
    return Adopt(-1, B_BAD_VALUE);
  return OpenFile(AT_FDCWD, path, openMode);
}

status_t BFile::SetTo(const BDirectory* dir, const char* path, uint32 openMode)
{
  int dirFd = DirectoryDescriptor(dir);
  if (dirFd < 0 || path == nullptr)
    return Adopt(-1, B_BAD_VALUE);
  return OpenFile(dirFd, path, openMode);
}

status_t BFile::SetTo(const BDirectory* dir, const char* path, uint32 openMode, mode_t permissions)
{
  int dirFd = DirectoryDescriptor(dir);
  if (dirFd < 0 || path == nullptr)
    return Adopt(-1, B_BAD_VALUE);
  return OpenFile(dirFd, path, openMode, permissions);
}

status_t BFile::OpenFile(int dirFd, const char* path, uint32 openMode, mode_t permissions)
{
  fMode = 0;
  if ((openMode & ~kKnownFlags) != 0 || (permissions & ~07777) != 0)
    return Adopt(-1, B_BAD_VALUE);
  // Non-blocking for the open only: a named pipe must not hang the caller here.
  int fd = openat(dirFd, path, static_cast<int>(openMode) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                  permissions);
  if (fd < 0)
    return Adopt(-1, status_from_errno(errno));
  // A file this call created is a new regular file: nothing to check.
  if ((openMode & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL)) {
    status_t status = Adopt(fd, B_OK);
    // KeepFolder has to come after Adopt, whose Unset drops the kept folder. With O_EXCL a link is
    // not followed, so the folder named by path is the file's own.
    KeepFolder(dirFd, path, false);
    fMode = openMode;
    return status;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    status_t status = status_from_errno(errno);
    close(fd);
    return Adopt(-1, status);
  }
  // A read-only open of a folder succeeds, so the refusal must rest on what was opened.
  if (S_ISDIR(st.st_mode)) {
    close(fd);
    return Adopt(-1, B_IS_A_DIRECTORY);
  }
  // Pipes and devices go back to blocking, or Transfer would get EAGAIN instead of waiting for
  // data. A regular file keeps the flag, which has no effect on it.
  if (!S_ISREG(st.st_mode))
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  status_t status = Adopt(fd, B_OK);
  KeepFolder(dirFd, path, true);
  fMode = openMode;
  return status;
}

bool BFile::IsReadable() const
{
  uint32 access = fMode & kAccessMask;
  // O_RDONLY is 0, the same as the fMode of a file that is not open, so the access bits alone
  // cannot tell; InitCheck does.
  return InitCheck() == B_OK && (access == O_RDONLY || access == O_RDWR);
}

bool BFile::IsWritable() const
{
  uint32 access = fMode & kAccessMask;
  return InitCheck() == B_OK && (access == O_WRONLY || access == O_RDWR);
}

ssize_t BFile::Read(void* buffer, size_t size)
{
  return Transfer(static_cast<char*>(buffer), size, -1, true);
}

ssize_t BFile::Write(const void* buffer, size_t size)
{
  // The cast is sound because Transfer, with reading false, only passes the buffer to write.
  return Transfer(const_cast<char*>(static_cast<const char*>(buffer)), size, -1, false);
}

ssize_t BFile::ReadAt(off_t position, void* buffer, size_t size)
{
  // Stopped here because Transfer takes a negative position to mean the file position.
  if (position < 0)
    return B_BAD_VALUE;
  return Transfer(static_cast<char*>(buffer), size, position, true);
}

ssize_t BFile::WriteAt(off_t position, const void* buffer, size_t size)
{
  if (position < 0)
    return B_BAD_VALUE;
  return Transfer(const_cast<char*>(static_cast<const char*>(buffer)), size, position, false);
}

ssize_t BFile::Transfer(char* buffer, size_t size, off_t position, bool reading)
{
  if (InitCheck() != B_OK)
    return InitCheck();
  int fd = Descriptor();
  size_t done = 0;
  // A read of 10 bytes that gets 4, then 3, then 0 returns 7. With size 0 the loop does not run
  // and the result is 0.
  while (done < size) {
    char* at = buffer + done;
    size_t left = size - done;
    // Used only with pread and pwrite. The choice below tests position and not this sum, which
    // would climb from -1 to 0 and above as done grows.
    off_t where = position + static_cast<off_t>(done);
    ssize_t count;
    if (reading)
      count = position < 0 ? read(fd, at, left) : pread(fd, at, left, where);
    else
      count = position < 0 ? write(fd, at, left) : pwrite(fd, at, left, where);
    if (count < 0 && errno == EINTR)
      continue;
    // After an error a read returns the bytes already in the buffer, if there are some; a write
    // returns the error even when part of the data went out.
    if (count < 0)
      return done > 0 && reading ? static_cast<ssize_t>(done) : status_from_errno(errno);
    if (count == 0) {
      if (reading)
        break;
      // A write that takes nothing makes no progress, so going on could loop forever.
      return B_IO_ERROR;
    }
    done += static_cast<size_t>(count);
  }
  return static_cast<ssize_t>(done);
}

off_t BFile::Seek(off_t position, uint32 seekMode)
{
  if (InitCheck() != B_OK)
    return InitCheck();
  off_t result = lseek(Descriptor(), position, static_cast<int>(seekMode));
  return result < 0 ? status_from_errno(errno) : result;
}

off_t BFile::Position() const
{
  if (InitCheck() != B_OK)
    return InitCheck();
  off_t result = lseek(Descriptor(), 0, SEEK_CUR);
  return result < 0 ? status_from_errno(errno) : result;
}

status_t BFile::SetSize(off_t size)
{
  if (InitCheck() != B_OK)
    return InitCheck();
  if (size < 0)
    return B_BAD_VALUE;
  return ftruncate(Descriptor(), size) == 0 ? B_OK : status_from_errno(errno);
}

status_t BFile::GetSize(off_t* size) const
{
  return BNode::GetSize(size);
}
