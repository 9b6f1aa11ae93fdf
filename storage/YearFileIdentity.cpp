/*
 * Fills a comparable snapshot of a file's metadata from a single stat call.
 */
#include "storage/YearFileIdentity.h"

#include <sys/stat.h>

#include <string>

YearFileIdentity YearFileIdentityOf(const char* folder, const char* name)
{
  YearFileIdentity identity;
  const std::string path = std::string(folder) + "/" + name;
  struct stat st {};
  // Any failure of stat, not only a missing file, gives the default identity, and two of those
  // compare equal.
  if (::stat(path.c_str(), &st) != 0)
    return identity;
  identity.exists = true;
  identity.device = st.st_dev;
  identity.node = st.st_ino;
  identity.size = st.st_size;
  identity.changeSeconds = st.st_ctim.tv_sec;
  identity.changeNanoseconds = st.st_ctim.tv_nsec;
  identity.modificationSeconds = st.st_mtim.tv_sec;
  identity.modificationNanoseconds = st.st_mtim.tv_nsec;
  return identity;
}
