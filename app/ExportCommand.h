// PlennaDiary --export YEAR [--html | --markdown] [FILE]: writes that year's text as
// a page without starting a window or needing a display, to standard output or FILE.
#pragma once

// Whether the command line asks for an export (its first argument is --export).
bool IsExportCommand(int argc, char** argv);

// Runs the export: 0 when the page was written; 2 with a message on standard error for
// a bad command line, a year that is no year or has no file, or a failed write.
int RunExportCommand(int argc, char** argv);
