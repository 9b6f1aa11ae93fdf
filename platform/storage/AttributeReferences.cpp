#include "AttributeReferences.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include "AttributeStore.h"
#include "ExtendedAttributes.h"
#include "FileDescriptor.h"

namespace attr_refs {

void ReferencesOf(int fd, std::vector<attr_codec::AttrId>* ids)
{
  std::vector<std::string> names;
  if (xattr::List(fd, &names) != B_OK)
    return;
  for (const std::string& name : names) {
    if (!attr_codec::TypedName(name.c_str(), nullptr))
      continue;
    // One byte more than a reference takes: a longer value is no reference and does
    // not fit, which is all there is to know about it.
    unsigned char value[attr_codec::kHeaderSize + attr_codec::kReferenceSize + 1];
    ssize_t size = fgetxattr(fd, name.c_str(), value, sizeof value);
    attr_codec::Reference reference;
    if (size > 0 && attr_codec::DecodeReference(value, static_cast<size_t>(size), &reference))
      ids->push_back(reference.id);
  }
}

status_t FolderReferences(int folderFd, std::vector<attr_codec::AttrId>* ids, bool* complete)
{
  ids->clear();
  *complete = true;
  int listing = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0)
    return status_from_errno(errno);
  DIR* dir = fdopendir(listing);
  if (dir == nullptr) {
    status_t status = status_from_errno(errno);
    close(listing);
    return status;
  }
  errno = 0;
  while (struct dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, "..") == 0 || AttributeStore::IsStoreName(name))
      continue;
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN) {
      struct stat st;
      if (fstatat(listing, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        continue;
      type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN;
    }
    // Only files and folders carry user attributes.
    if (type != DT_REG && type != DT_DIR)
      continue;
    FileDescriptor fd(openat(listing, name,
                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                                 (type == DT_DIR ? O_DIRECTORY : 0)));
    if (!fd.IsValid()) {
      // Gone meanwhile, or no longer a file or folder: it refers to nothing here.
      if (errno != ENOENT && errno != ELOOP && errno != ENOTDIR && errno != ENXIO)
        *complete = false;
      errno = 0;
      continue;
    }
    ReferencesOf(fd.Get(), ids);
    errno = 0;
  }
  status_t status = errno != 0 ? status_from_errno(errno) : B_OK;
  closedir(dir);
  std::sort(ids->begin(), ids->end());
  if (status != B_OK)
    *complete = false;
  return status;
}

} // namespace attr_refs
