/*
 * Writes a file under a temporary name in its final folder and gives it the real name only once
 * the data is synced, so a reader of that name finds the old file or the whole new one. The order
 * is Open, Write and SetPermissions, then Commit to replace or CommitAsNew to refuse a taken name.
 * Both go through SyncData, which closes the file, so nothing can be written afterwards. An object
 * destroyed uncommitted removes its temporary file.
 */
#include "AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include <Errors.h>

#include "WholeFile.h"

namespace {

AtomicFile::StepProbe stepProbe = nullptr;

void Probe(const char* step)
{
  if (stepProbe != nullptr)
    stepProbe(step);
}

// Six letters and digits, for a name of the new file's own.
std::string RandomSuffix()
{
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937 generator{std::random_device{}()};
  // Both bounds are inclusive and sizeof counts the closing NUL: 62 characters give 63, so the
  // last index is 61.
  std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
  std::string suffix;
  for (int i = 0; i < 6; i++)
    suffix += kLetters[pick(generator)];
  return suffix;
}

} // namespace

AtomicFile::AtomicFile(const BDirectory& folder, std::string name, std::string temporaryName)
    : fFolder(folder), fName(std::move(name)), fTemporary(std::move(temporaryName)),
      fFixedName(!fTemporary.empty())
{
}

AtomicFile::~AtomicFile()
{
  if (!fCommitted)
    Cancel();
}

void AtomicFile::SetStepProbe(StepProbe probe)
{
  stepProbe = probe;
}

status_t AtomicFile::Open()
{
  if (fFolder.InitCheck() != B_OK)
    return fFolder.InitCheck();
  const status_t status = CreateTemporary();
  if (status != B_OK)
    return status;
  // Whatever the umask took away, the owner reads and writes it.
  if (::fchmod(fFile.Descriptor(), 0600) != 0) {
    // Read before Cancel, whose own system calls may change errno.
    const status_t why = status_from_errno(errno);
    Cancel();
    return why;
  }
  Probe("created");
  return B_OK;
}

status_t AtomicFile::CreateTemporary()
{
  const uint32 mode = B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS;
  if (fFixedName) {
    // What a save cut short left behind is of no use; a link there goes, unfollowed.
    ::unlinkat(fFolder.Descriptor(), fTemporary.c_str(), 0);
    return fFile.SetTo(&fFolder, fTemporary.c_str(), mode, 0600);
  }
  for (int attempt = 0; attempt < 100; attempt++) {
    fTemporary = "." + fName + "." + RandomSuffix();
    const status_t status = fFile.SetTo(&fFolder, fTemporary.c_str(), mode, 0600);
    // Only a taken name is worth another suffix; any other failure, like success, ends the loop.
    if (status != B_FILE_EXISTS)
      return status;
  }
  return B_FILE_EXISTS;
}

status_t AtomicFile::Write(const void* data, size_t size)
{
  return write_all(fFile, data, size);
}

status_t AtomicFile::SetPermissions(mode_t mode)
{
  return ::fchmod(fFile.Descriptor(), mode) == 0 ? B_OK : status_from_errno(errno);
}

status_t AtomicFile::SyncData()
{
  // CommitAsNew may come here again after B_FILE_EXISTS, when the file is already synced and
  // closed.
  if (fSynced)
    return B_OK;
  if (fFile.InitCheck() != B_OK)
    return fFile.InitCheck();
  if (const status_t status = fFile.Sync(); status != B_OK)
    return status;
  // Some file systems report a late write failure only when the file is closed.
  if (const status_t status = fFile.Close(); status != B_OK)
    return status;
  fSynced = true;
  Probe("synced");
  return B_OK;
}

status_t AtomicFile::Commit()
{
  status_t status = SyncData();
  if (status != B_OK) {
    Cancel();
    return status;
  }
  const int folder = fFolder.Descriptor();
  return Finish(::renameat(folder, fTemporary.c_str(), folder, fName.c_str()));
}

status_t AtomicFile::CommitAsNew(const std::string& newName)
{
  status_t status = SyncData();
  if (status != B_OK) {
    Cancel();
    return status;
  }
  const int folder = fFolder.Descriptor();
  // A link fails where the name exists, while a rename would replace that file.
  if (::linkat(folder, fTemporary.c_str(), folder, newName.c_str(), 0) != 0) {
    // The temporary file stays, so the caller can try another name.
    if (errno == EEXIST)
      return B_FILE_EXISTS;
    const status_t why = status_from_errno(errno);
    Cancel();
    return why;
  }
  ::unlinkat(folder, fTemporary.c_str(), 0);
  fName = newName;
  return Finish(0);
}

status_t AtomicFile::Finish(int renamed)
{
  if (renamed != 0) {
    const status_t why = status_from_errno(errno);
    Cancel();
    return why;
  }
  // Set before the folder is synced: the file now stands under its real name, so an error from
  // fsync is reported but removes nothing.
  fCommitted = true;
  Probe("renamed");
  // The new name itself reaches the disk with the folder.
  return ::fsync(fFolder.Descriptor()) == 0 ? B_OK : status_from_errno(errno);
}

void AtomicFile::Cancel()
{
  fFile.Unset();
  if (!fCommitted && !fTemporary.empty())
    ::unlinkat(fFolder.Descriptor(), fTemporary.c_str(), 0);
  // With the name empty, a second Cancel, such as the destructor's, unlinks nothing.
  fTemporary.clear();
}
