// Exporting a year: read its year file through the diary's storage, turn it into a
// page, and put the page on disk privately and whole, or not at all.
#pragma once

#include <string>
#include <string_view>

#include <SupportDefs.h>

#include "export/ExportedYear.h"

enum class ExportFormat { kHtml, kMarkdown };

// The year file of year in the date language asked for, from dataFolder. B_OK, or
// B_ENTRY_NOT_FOUND when the year has no file, or why it could not be read; *path
// gets the year file's path either way.
status_t ReadYearForExport(const char* dataFolder, int32 year, bool japanese, ExportedYear* out,
                           std::string* path);

std::string FormatYear(const ExportedYear& year, ExportFormat format);

// Writes content to path. A plain file there (or none) is replaced whole through a
// private temporary file beside it (0600), synced and then renamed into place; a failure
// leaves nothing behind. A FIFO, a terminal or another character device is written into
// as a stream, as the shell's "> path" would; anything else is never replaced. Links are
// followed, but only those the user or the system made: a link another user made is
// refused (B_NOT_ALLOWED, with *why saying so, as for the other refusals).
status_t WriteExportFile(const std::string& path, std::string_view content,
                         std::string* why = nullptr);

// The first name of base + extension, base + "-2" + extension, ... that nothing (a
// file, a link, anything) holds in folder: what an export proposes.
std::string FreeExportName(const std::string& folder, const std::string& base,
                           const std::string& extension);
