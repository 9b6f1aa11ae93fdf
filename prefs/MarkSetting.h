// "Mark Written Days" is kept in a small text file of its own, "Pn-Marks", beside
// "Pn-Settings" (whose 144-byte record keeps its layout): one line,
// "mark-written-days 1" or "mark-written-days 0" (docs/formats.md). Off when the file
// is missing or says anything else.
#pragma once

#include <string>

#include <SupportDefs.h>

class MarkSetting {
public:
  static constexpr char kName[] = "Pn-Marks";

  // The folder of the settings record whose path is given.
  static std::string FolderOf(const char* settingsPath);

  static bool ReadMarkWrittenDays(const std::string& folder);
  // Written whole: ".Pn-Marks.saving" (0600), synced, renamed over the old file.
  static status_t WriteMarkWrittenDays(const std::string& folder, bool on);
};
