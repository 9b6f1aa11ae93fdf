#include "TreeRemover.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include <Directory.h>

namespace {

// Unlinks every entry of dir once; true when it found any.
status_t EmptyOnce(BDirectory* dir, bool* found)
{
  *found = false;
  std::vector<char> buffer(8192);
  auto* records = reinterpret_cast<struct dirent*>(buffer.data());
  dir->Rewind();
  int32 count;
  while ((count = dir->GetNextDirents(records, buffer.size())) > 0) {
    const char* at = buffer.data();
    for (int32 i = 0; i < count; i++) {
      const auto* record = reinterpret_cast<const struct dirent*>(at);
      at += record->d_reclen;
      const char* name = record->d_name;
      if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        continue;
      *found = true;
      if (unlinkat(dir->Descriptor(), name, 0) == 0)
        continue;
      if (errno != EISDIR && errno != EPERM)
        return status_from_errno(errno);
      if (status_t status = TreeRemover::Remove(dir, name); status != B_OK)
        return status;
    }
  }
  return count < 0 ? count : B_OK;
}

} // namespace

status_t TreeRemover::Remove(const BDirectory* parent, const char* name)
{
  BNode node(parent, name);
  BDirectory dir;
  if (status_t status = dir.SetTo(&node); status != B_OK)
    return node.InitCheck() != B_OK ? node.InitCheck() : status;
  node.Unset();
  // Entries removed while the folder is read may hide others from the same pass, so
  // passes go on until one finds the folder empty.
  for (bool found = true; found;) {
    if (status_t status = EmptyOnce(&dir, &found); status != B_OK)
      return status;
  }
  if (unlinkat(parent->Descriptor(), name, AT_REMOVEDIR) != 0)
    return status_from_errno(errno);
  return B_OK;
}
