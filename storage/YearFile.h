// A year file on disk: its text and the flattened style runs in its attribute
// "styles", with "lenStyles" beside them (docs/formats.md). Reading never trusts the
// attributes; writing replaces the file atomically, so that a crash at any moment
// leaves either the old file or the new one, each whole with attributes that match it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <SupportDefs.h>

#include "storage/SaveTarget.h"

struct YearFileData {
  std::string text;
  // The bytes of "styles" as read, at most "lenStyles" + 10 of them (10000 + 10 when
  // "lenStyles" is missing or 0); empty when there are none.
  std::vector<char> styles;
  // The styles buffer could not be had: the text loads without runs.
  bool stylesOutOfMemory = false;
};

class YearFile {
public:
  // B_OK; B_ENTRY_NOT_FOUND when the year has no file; otherwise why it could not
  // be read (and data holds nothing).
  static status_t Read(const char* folder, const char* name, YearFileData* data);

  // Writes text and styles as the new content of folder/name. On failure the old file
  // stays as it was and the status says why; B_NOT_ALLOWED when large styles would have
  // to go into an attribute store that is not the user's own (attribute_store_refusal()
  // names it).
  static status_t Write(const char* folder, const char* name, std::string_view text,
                        const void* styles, size_t stylesLength);

  // The same into the one file target names, following no link: B_NOT_ALLOWED, with
  // nothing written, when something else stands there now (storage/SaveTarget).
  static status_t Write(const SaveTarget& target, std::string_view text, const void* styles,
                        size_t stylesLength);

  // The name of the file a save writes before it renames it over the year file.
  static std::string TemporaryName(const char* name);

  // Tests stop a save between its steps: the probe is called after each of them
  // ("created", "text", "lenStyles", "styles", "synced", "renamed").
  using SaveProbe = void (*)(const char* step);
  static void SetSaveProbe(SaveProbe probe);

private:
  // Writes the new content of where/leaf, a file that is no link.
  static status_t WriteAt(const std::string& where, const std::string& leaf, std::string_view text,
                          const void* styles, size_t stylesLength);
};
