// Limits and open modes shared by the storage classes.
#pragma once

#include <fcntl.h>

#include <SupportDefs.h>

// Buffers of these sizes always hold a leaf name, a path the kit builds, and the name
// of a typed attribute (the kernel limits extended attribute names to 255 bytes).
enum {
  B_FILE_NAME_LENGTH = 256,
  B_PATH_NAME_LENGTH = 1024,
  B_ATTR_NAME_LENGTH = 256,
};

// Open modes of BFile: one access mode, or-ed with creation flags. They are the
// open(2) flags themselves, so no translation can go wrong.
enum : uint32 {
  B_READ_ONLY = O_RDONLY,
  B_WRITE_ONLY = O_WRONLY,
  B_READ_WRITE = O_RDWR,
  B_CREATE_FILE = O_CREAT,
  B_FAIL_IF_EXISTS = O_EXCL,
  B_ERASE_FILE = O_TRUNC,
  B_OPEN_AT_END = O_APPEND,
};
