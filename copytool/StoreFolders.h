// The attribute store's folders as a tree walk meets them (docs/formats.md): ".be-attrs",
// or one named by its owner, ".be-attrs-" and a decimal user id. They hold the values of
// the entries beside them, not data of their own: a copy does not copy them as folders.
#pragma once

#include <dirent.h>

namespace store_folders {

// True for a name a store folder may have.
bool IsStoreName(const char* name);

// True when the entry of dirFd that record names is a store folder.
bool IsStore(int dirFd, const struct dirent* record);

// True when the folder dirFd holds a store this user writes to.
bool HoldsOwnStore(int dirFd);

} // namespace store_folders
