// Which file a year file name stood for, and how it was when the diary last read or
// wrote it: another program that rewrites the file in place changes its change time,
// and one that saves by renaming a new file over it (as editors and synchronising
// tools do) changes its inode. The diary compares the file on disk with what it loaded
// before it writes over it.
#pragma once

#include <sys/types.h>

#include <SupportDefs.h>

struct YearFileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t node = 0;
  off_t size = 0;
  int64 changeSeconds = 0;
  int64 changeNanoseconds = 0;
  int64 modificationSeconds = 0;
  int64 modificationNanoseconds = 0;

  bool operator==(const YearFileIdentity& other) const = default;
};

// The file at folder/name as it is now; exists is false when there is nothing at that
// name. A year file may be a link (a save writes where it points), so its identity is
// that of the file it points to.
YearFileIdentity YearFileIdentityOf(const char* folder, const char* name);
