/*
 * Names a file system entry by an absolute path, whether or not anything exists there. The SetTo
 * forms with usable arguments lead to the one taking a path, which resolves the folder part and
 * stores the result in fPath and the outcome in fInit. The other operations give back fInit until
 * that has succeeded. They then act on the path by name, so they see whatever is there at the time
 * of the call. Rename and MoveTo share MoveToPath, which also points the object at the new place.
 */
#include "Entry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "Directory.h"
#include "EntryRef.h"
#include "Path.h"

BEntry::BEntry(const entry_ref* ref, bool traverse)
{
  SetTo(ref, traverse);
}

BEntry::BEntry(const char* path, bool traverse)
{
  SetTo(path, traverse);
}

BEntry::BEntry(const BDirectory* dir, const char* path, bool traverse)
{
  SetTo(dir, path, traverse);
}

status_t BEntry::SetTo(const entry_ref* ref, bool traverse)
{
  if (ref == nullptr || !ref->IsValid()) {
    Unset();
    return fInit = B_BAD_VALUE;
  }
  return SetTo(ref->path.c_str(), traverse);
}

// The folder must exist, but the last name need not, so an entry can be set up before its file is
// made. Unset comes first, so a failure leaves no earlier path behind.
status_t BEntry::SetTo(const char* path, bool traverse)
{
  Unset();
  if (path == nullptr || path[0] == '\0')
    return fInit = B_BAD_VALUE;
  BPath absolute(path);
  if (absolute.InitCheck() != B_OK)
    return fInit = absolute.InitCheck();
  std::string text = absolute.Path();
  if (traverse) {
    // What a chain of links ends at; a dangling chain keeps its last link's name.
    if (char* real = realpath(text.c_str(), nullptr)) {
      text = real;
      free(real);
    }
  }
  std::string leaf = absolute.Leaf();
  // "/a/b" splits into "/a" and "b". For "/x" the only slash is at 0, where the part before it
  // would be empty, so the folder is named "/" outright.
  size_t slash = text.find_last_of('/');
  std::string folder = slash == 0 ? "/" : text.substr(0, slash);
  // Only the folder part has its links resolved here. If /link leads to /data, "/link/f" becomes
  // "/data/f", while f itself stays as named even when it is a link.
  char* real = realpath(folder.c_str(), nullptr);
  if (real == nullptr)
    return fInit = status_from_errno(errno);
  folder = real;
  free(real);
  leaf = text.substr(slash + 1);
  // The root has no last name, so its path is the folder alone; the inner choice avoids a doubled
  // slash for entries directly under it.
  fPath = leaf.empty() ? folder : (folder == "/" ? "/" + leaf : folder + "/" + leaf);
  return fInit = B_OK;
}

status_t BEntry::SetTo(const BDirectory* dir, const char* path, bool traverse)
{
  if (dir == nullptr || path == nullptr) {
    Unset();
    return fInit = B_BAD_VALUE;
  }
  if (path[0] == '/')
    return SetTo(path, traverse);
  BPath folder(dir, path);
  if (folder.InitCheck() != B_OK) {
    Unset();
    return fInit = folder.InitCheck();
  }
  return SetTo(folder.Path(), traverse);
}

void BEntry::Unset()
{
  fPath.clear();
  fInit = B_NO_INIT;
}

status_t BEntry::InitCheck() const
{
  return fInit;
}

// Links are not followed, so a dangling link exists. Other failures, such as a folder that may not
// be searched, also read as false.
bool BEntry::Exists() const
{
  struct stat st;
  return GetStat(&st) == B_OK;
}

status_t BEntry::GetStat(struct stat* st) const
{
  if (st == nullptr)
    return B_BAD_VALUE;
  if (fInit != B_OK)
    return fInit;
  return lstat(fPath.c_str(), st) == 0 ? B_OK : status_from_errno(errno);
}

status_t BEntry::GetBirthTime(time_t* when) const
{
  if (fInit != B_OK)
    return fInit;
  return BirthTimeAt(AT_FDCWD, fPath.c_str(), AT_SYMLINK_NOFOLLOW, when);
}

status_t BEntry::SetNodeTimes(const struct timespec times[2])
{
  if (fInit != B_OK)
    return fInit;
  // For a link this sets the times of the link itself, matching what GetStat reports.
  if (utimensat(AT_FDCWD, fPath.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
    return status_from_errno(errno);
  return B_OK;
}

status_t BEntry::GetName(char* buffer) const
{
  if (buffer == nullptr)
    return B_BAD_VALUE;
  if (fInit != B_OK)
    return fInit;
  const char* leaf = fPath == "/" ? "/" : fPath.c_str() + fPath.find_last_of('/') + 1;
  size_t length = std::strlen(leaf);
  // The caller's buffer must hold B_FILE_NAME_LENGTH bytes. The ending null needs one of them, so
  // a name of exactly that length is already too long.
  if (length >= B_FILE_NAME_LENGTH)
    return B_NAME_TOO_LONG;
  std::memcpy(buffer, leaf, length + 1);
  return B_OK;
}

status_t BEntry::GetPath(BPath* path) const
{
  if (path == nullptr)
    return B_BAD_VALUE;
  if (fInit != B_OK)
    return fInit;
  return path->SetTo(fPath.c_str());
}

status_t BEntry::GetRef(entry_ref* ref) const
{
  if (ref == nullptr)
    return B_BAD_VALUE;
  if (fInit != B_OK)
    return fInit;
  *ref = entry_ref(fPath);
  return B_OK;
}

status_t BEntry::GetParent(BEntry* parent) const
{
  if (parent == nullptr)
    return B_BAD_VALUE;
  BPath path;
  BPath folder;
  if (status_t status = GetPath(&path); status != B_OK)
    return status;
  if (status_t status = path.GetParent(&folder); status != B_OK)
    return status;
  return parent->SetTo(folder.Path());
}

status_t BEntry::MoveToPath(const std::string& target, bool clobber)
{
  if (fInit != B_OK)
    return fInit;
  // RENAME_NOREPLACE has the kernel check and move in one step, so a file that appears at the
  // target just before is not overwritten.
  int result = clobber
                   ? rename(fPath.c_str(), target.c_str())
                   : renameat2(AT_FDCWD, fPath.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
  if (result != 0)
    return status_from_errno(errno);
  // Follows the entry to its new place. An error here concerns only this object; the move itself
  // has happened.
  return SetTo(target.c_str());
}

status_t BEntry::Rename(const char* path, bool clobber)
{
  if (path == nullptr || path[0] == '\0')
    return B_BAD_VALUE;
  if (fInit != B_OK)
    return fInit;
  if (path[0] == '/')
    return MoveToPath(path, clobber);
  // A relative path counts from the entry's own folder, not the working directory: "/a/b" renamed
  // to "c" becomes "/a/c". For "/b" the folder is left empty, which gives "/c".
  size_t slash = fPath.find_last_of('/');
  std::string folder = slash == 0 ? "" : fPath.substr(0, slash);
  return MoveToPath(folder + "/" + path, clobber);
}

status_t BEntry::MoveTo(BDirectory* dir, const char* path, bool clobber)
{
  if (dir == nullptr)
    return B_BAD_VALUE;
  if (fInit != B_OK)
    return fInit;
  const char* leaf = path;
  std::string name;
  // Without a path the entry keeps its present name in the new folder. name is declared outside
  // this block because leaf points into it.
  if (leaf == nullptr) {
    name = fPath.substr(fPath.find_last_of('/') + 1);
    leaf = name.c_str();
  }
  BPath target(dir, leaf);
  if (target.InitCheck() != B_OK)
    return target.InitCheck();
  return MoveToPath(target.Path(), clobber);
}

status_t BEntry::Remove()
{
  if (fInit != B_OK)
    return fInit;
  struct stat st;
  if (lstat(fPath.c_str(), &st) != 0)
    return status_from_errno(errno);
  // lstat above does not follow links, so a link to a folder is unlinked and its target left
  // alone. rmdir refuses a folder that is not empty. The object keeps its path afterwards.
  int result = S_ISDIR(st.st_mode) ? rmdir(fPath.c_str()) : unlink(fPath.c_str());
  return result == 0 ? B_OK : status_from_errno(errno);
}
