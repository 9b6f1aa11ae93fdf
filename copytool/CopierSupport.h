// Small helpers that the copier's entries and its walk share.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <Directory.h>

namespace copier_support {

inline int DirFd(const BDirectory* dir)
{
  return dir == nullptr ? AT_FDCWD : dir->Descriptor();
}

inline bool SameNode(const struct stat& a, const struct stat& b)
{
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace copier_support
