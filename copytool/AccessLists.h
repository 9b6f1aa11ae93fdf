// POSIX access control lists as the kernel keeps them: the extended attributes
// "system.posix_acl_access" (who may use a node) and, on a folder,
// "system.posix_acl_default" (what its new entries start with). They are copied as their
// raw bytes, which the kernel checks as they are set.
//
// A new entry of a folder with a default list takes that list, narrowed by the mode it is
// made with, and no umask: its owner, group class (the mask) and others get at most what
// the list's entries for them allow. A copy made without -p gets what the kernel would
// give it there, as cp's does; with -p it takes its source's lists instead.
#pragma once

#include <string>
#include <sys/types.h>

#include <SupportDefs.h>

namespace access_lists {

constexpr char kAccess[] = "system.posix_acl_access";
constexpr char kDefault[] = "system.posix_acl_default";

// A node's two lists; empty for one it does not have.
struct Lists {
  std::string access;
  std::string defaults;
};

// The list name of fd, or empty when it has none (or the file system keeps none).
std::string Read(int fd, const char* name);
Lists ReadBoth(int fd);

// Gives fd the list (bytes as Read gives them), or takes its list away when bytes is
// empty. A file system without lists has none to take away: B_OK.
status_t Apply(int fd, const char* name, const std::string& bytes);

// The permission bits that a folder's default list lets its new entries have
// (owner, mask or owning group, others), or false when the folder has no default list.
bool DefaultAllows(int dirFd, mode_t* allowed);

// The group bits of an access list's owning group entry (the mask bits say only what
// the named entries may have at most): what the owning group may do for sure.
mode_t OwningGroupBits(const std::string& access);

} // namespace access_lists
