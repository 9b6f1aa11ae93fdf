// Which companions of a folder's attribute store the folder's entries refer to. Only
// entries of the folder itself count (and the folder, for the attributes of a folder
// that is its own parent, the root): a node in a subfolder spills into that
// subfolder's store.
#pragma once

#include <vector>

#include "AttrCodec.h"

namespace attr_refs {

// Collects the ids that the typed attributes of fd refer to (none when it keeps no
// extended attributes).
void ReferencesOf(int fd, std::vector<attr_codec::AttrId>* ids);

// Every id that an entry of the folder refers to, sorted. complete turns false when an
// entry could not be looked into (a file the process may not read): such an entry may
// refer to any companion, so nothing may then be taken away.
status_t FolderReferences(int folderFd, std::vector<attr_codec::AttrId>* ids, bool* complete);

} // namespace attr_refs
