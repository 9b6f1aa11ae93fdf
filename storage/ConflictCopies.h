// The conflict copies sync tools leave beside a file both machines changed:
// Syncthing's "<name>.sync-conflict-<date>-<time>-<id>.<ext>", Nextcloud's
// "<name> (conflicted copy <date> <time>).<ext>" and Dropbox's
// "<name> (<device>'s conflicted copy <date>).<ext>". The diary merges those of its
// year files by day and then keeps them in a folder of their own, "kept-copies" in the
// data folder; nothing is ever deleted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <SupportDefs.h>

// Whether name is such a copy, and the name of the file it is a copy of.
bool ConflictCopyOf(std::string_view name, std::string* original);

struct ConflictCopy {
  std::string name;
  std::string original;
};

// The conflict copies in folder, by name.
std::vector<ConflictCopy> FindConflictCopies(const std::string& folder);

// Whether folder/name is a regular file of this user's (not through a link).
bool IsOwnRegularFile(const std::string& folder, const std::string& name);

// Moves folder/name into folder/kept-copies, under its name (with "-2", "-3" ... before
// its extension when that is taken). The folder is made private when missing and used
// only when it is a real folder of the user's that no one else may write to. *keptAs
// is the copy's path from folder.
status_t KeepConflictCopy(const std::string& folder, const std::string& name,
                          std::string* keptAs);

extern const char kKeptCopiesFolder[];
