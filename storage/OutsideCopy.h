// The version of a year file that another program wrote, kept beside it before the
// diary saves its own text over it: "<name>.outside-<date>-<time>", with the same data
// and every extended attribute (so its styles come along), written whole beside it and
// private (0600), never through a link. A year file that is a link is copied from where
// it points. Neither version is lost; the user merges them by hand.
#pragma once

#include <ctime>
#include <string>

#include <SupportDefs.h>

// The copy's name for a save at the local time `when`: "2026.pn.outside-20261224-093015".
std::string OutsideCopyName(const char* name, time_t when);

// Copies folder/name to a new file named by outsideCopyName (with "-2", "-3" ... added
// when that name is taken). *copyName gets the name used. B_ENTRY_NOT_FOUND when there
// is no file to keep; B_BAD_TYPE when it is not a regular file.
status_t KeepOutsideCopy(const char* folder, const char* name, time_t when, std::string* copyName);
