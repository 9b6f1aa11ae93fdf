/*
 * Recognises attribute store folders by name first and asks the file system only when the name
 * fits, so ordinary entries cost a walk no extra call.
 */
#include "StoreFolders.h"

#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace store_folders {

namespace {

constexpr char kStore[] = ".be-attrs";
constexpr size_t kStoreLength = sizeof kStore - 1;

bool IsFolder(int dirFd, const char* name)
{
  // A link to a folder does not count as one, nor does a name whose lookup fails.
  struct stat st;
  return fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

bool IsStoreName(const char* name)
{
  if (std::strncmp(name, kStore, kStoreLength) != 0)
    return false;
  const char* owner = name + kStoreLength;
  if (*owner == '\0')
    return true;
  // ".be-attrs-" fails here, ".be-attrs-10a" in the loop below; ".be-attrs-1000" passes both.
  if (*owner != '-' || owner[1] == '\0')
    return false;
  for (const char* digit = owner + 1; *digit != '\0'; digit++)
    if (*digit < '0' || *digit > '9')
      return false;
  return true;
}

bool IsStore(int dirFd, const struct dirent* record)
{
  if (!IsStoreName(record->d_name))
    return false;
  // Some file systems leave d_type unknown; only then is the entry looked up.
  if (record->d_type != DT_UNKNOWN)
    return record->d_type == DT_DIR;
  return IsFolder(dirFd, record->d_name);
}

bool HoldsOwnStore(int dirFd)
{
  std::string owned = std::string(kStore) + "-" + std::to_string(geteuid());
  return IsFolder(dirFd, kStore) || IsFolder(dirFd, owned.c_str());
}

} // namespace store_folders
