// Where a save of the loaded year file goes. A year file may be a link to a file kept
// elsewhere: its links are followed once, when the year is loaded, and only links the
// user (or the system) made; every save then goes to that one file, opened without
// following a link. A link someone else put in the way is never followed, and a file
// another user put in its place is never written over.
#pragma once

#include <sys/types.h>

#include <string>

#include <SupportDefs.h>

struct SaveTarget {
  // The file a save replaces: the year file, or where its links lead.
  std::string path;
  // Why no save may go there (a link another user made); empty when saves may.
  std::string refusal;
  // The file at path as the load found it or the last save left it.
  bool exists = false;
  dev_t device = 0;
  ino_t node = 0;
};

// Follows the links at folder/name.
SaveTarget ResolveSaveTarget(const std::string& folder, const std::string& name);

// B_OK when the file now at target.path, opened without following a link, may be
// replaced: the one target names, or a plain file of the user's own (their programs'
// changes are asked about before a save), or none. B_NOT_ALLOWED, with *why saying
// what stands there instead, for a link, anything but a plain file, another user's
// file, or a link chain that was refused at the load.
status_t CheckSaveTarget(const SaveTarget& target, std::string* why);

// The file a save just wrote at target's path becomes the one saves go to: a plain
// file or none, never a link.
void AdoptSaveTarget(SaveTarget* target);
