// Small helpers that the copier's entries and its walk share.
#pragma once

#include <fcntl.h>
#include <string>
#include <sys/stat.h>

#include <Directory.h>

namespace copier_support {

inline int dir_fd(const BDirectory* dir)
{
  return dir == nullptr ? AT_FDCWD : dir->Descriptor();
}

inline bool same_node(const struct stat& a, const struct stat& b)
{
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A folder's name and a name in it, as messages show them: one slash between them
// however many the folder's name ends with ("out/" and "x" give "out/x").
inline std::string join_path(const std::string& folder, const std::string& name)
{
  size_t end = folder.find_last_not_of('/');
  return (end == std::string::npos ? std::string() : folder.substr(0, end + 1)) + "/" + name;
}

} // namespace copier_support
