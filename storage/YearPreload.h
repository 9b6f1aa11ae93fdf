// The year the diary opens on, read from disk on a thread of its own while the
// program connects to the display and builds its windows. It holds the bytes of the
// file as YearFile::Read gives them, and the file's identity taken before they were
// read; the load takes them only when they are of the very file it would read, as it
// is now (same folder and name, same node, size and change time). Otherwise, or when
// nothing was read ahead, the load reads the file itself.
#pragma once

#include <optional>
#include <string>

#include "storage/YearFile.h"
#include "storage/YearFileIdentity.h"

// A year file as read from disk: its identity taken before its bytes, so that a change
// in between shows as one and is never missed.
struct YearFromDisk {
  YearFileIdentity identity;
  status_t status = B_NO_INIT;
  YearFileData data;
};

// Reads folder/name now, as the load does and as the reading ahead does.
YearFromDisk ReadYearFromDisk(const std::string& folder, const std::string& name);

// Starts reading folder/name. A second start replaces the first.
void StartYearPreload(const std::string& folder, const std::string& name);

// Starts reading the file of the current year in the data folder: the one of the
// date language that exists (a year may have been written in both; the settings say
// later which one is loaded).
void StartYearPreloadOfToday();

// Waits until the reading under way, if any, has read its files; what it read stays
// there to be taken (tests).
void WaitForYearPreload();

// What was read of folder/name, waiting for the reading to end, if that file is still
// as it was read; nothing otherwise. What was read ahead is given once, and dropped
// when it is of another file.
std::optional<YearFromDisk> TakeYearPreload(const std::string& folder, const std::string& name);
