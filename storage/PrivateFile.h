// Small files of the user's own, read and written with a second user in mind: read
// only when the name holds a regular file the user owns (never through a link, never
// waiting on a pipe), written whole as a new private file (0600) that is flushed and
// renamed over the old one.
#pragma once

#include <string>

#include <SupportDefs.h>

// B_ENTRY_NOT_FOUND when there is nothing at the name; B_BAD_TYPE for a link or
// anything but a regular file; B_NOT_ALLOWED for a file of another user's;
// B_BUFFER_OVERFLOW above maxSize bytes.
status_t ReadOwnFile(const std::string& folder, const std::string& name, size_t maxSize,
                     std::string* bytes);

// How far a write waits for the disk: not at all (a file the program can do without
// after a crash, which then reads as damaged or missing), for the file's bytes before
// the rename, or for the folder's new name too.
enum class Durability { kNone, kFile, kFileAndFolder };

// Writes bytes to ".<name>.saving" beside it and renames that over folder/name.
status_t WritePrivateFile(const std::string& folder, const std::string& name,
                          const std::string& bytes, Durability durability);
