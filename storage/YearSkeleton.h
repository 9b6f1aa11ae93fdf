// The text of a year that has no file yet: week blocks of seven day entries, Sunday to
// Saturday, each entry a day header line followed by an empty line. The first block
// holds 1 January, the last lies wholly in January of the next year.
#pragma once

#include <string>

#include <SupportDefs.h>

// 54, or 55 for a leap year that begins on a Saturday.
int32 YearSkeletonBlocks(int32 year);

// The skeleton in the language asked for.
std::string YearSkeleton(int32 year, bool japanese);
