// PlennaDiary --merge-year BASE OURS THEIRS: a merge driver for git (its %O %A %B) and
// for anyone holding two versions of a year file and the one both came from. The year
// is merged by day (storage/DayMerge) and written into OURS with its styles; no display
// is needed. Given the styles companions of a year ("2026.pn.styles") instead, it
// keeps the runs of every day either side knows, so that each day finds its own.
#pragma once

// Whether the command line asks for a merge (its first argument is --merge-year).
bool IsMergeCommand(int argc, char** argv);

// 0 when no day changed on both sides, 1 when some did (both texts kept and marked), 2
// with a message on standard error for a bad command line or a file that cannot be
// read, is no year file, or cannot be written.
int RunMergeCommand(int argc, char** argv);
