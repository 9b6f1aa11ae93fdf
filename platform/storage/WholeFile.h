// Reading and writing a file whole, for callers that want all of it or know they did not
// get it: the loops over short counts live here once.
#pragma once

#include <string>

#include <SupportDefs.h>

class BDirectory;
class BFile;
class BPositionIO;

// Opens dir/name (following a final link, as BFile does) without blocking and keeps it
// only when it is a regular file: a named pipe there would hang the caller and a device
// would feed it without end. B_BAD_TYPE for such a node (B_IS_A_DIRECTORY for a folder);
// the file is then unset.
status_t open_regular_file(BFile* file, const BDirectory* dir, const char* name, uint32 openMode);

// Reads from the current position until size bytes are in or the data ends; *done says
// how many arrived (also when an error stops it). B_OK at the end of the data.
status_t read_all(BPositionIO& io, void* buffer, size_t size, size_t* done);

// Writes all size bytes at the current position; a write that stops short is an error.
status_t write_all(BPositionIO& io, const void* data, size_t size);
// The same through a descriptor, going on after interrupted and short writes.
status_t write_all(int fd, const void* data, size_t size);

// Where a save that replaces path by renaming a new file over it must write: path itself,
// or, when path is a symbolic link, the file the link points to, so that the link stays a
// link. *folder and *name are that file's folder and name.
status_t replacement_target(const std::string& path, std::string* folder, std::string* name);
