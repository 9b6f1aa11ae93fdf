// The user's settings: word wrap, auto indent, tab width, the text font, the date
// language and the holiday marking, each held twice (the applied value the program
// reads, and the edited value the preferences window changes until the user confirms
// or cancels), and the settings file "Pn-Settings" that stores the applied values as a
// 144-byte record (docs/formats.md). Anything in the record's place that is not a
// regular file is left alone and the defaults hold.
#pragma once

#include <memory>
#include <string>

#include <File.h>
#include <Font.h>
#include <SupportDefs.h>

class PnPreference {
public:
  static constexpr size_t kRecordSize = 144;

  // Reads "Pn-Settings" from the user settings directory, or creates it with the
  // defaults (with Japanese dates and holidays when the interface speaks Japanese).
  // Never fails outward: every problem ends in usable values.
  PnPreference();
  // The same with the settings in the given folder (tests use their own).
  explicit PnPreference(const char* settingsDirectory);
  ~PnPreference();

  PnPreference(const PnPreference&) = delete;
  PnPreference& operator=(const PnPreference&) = delete;

  // Writes the applied values as the whole record. The new record is written beside
  // the old one and takes its place in one step, so a save that fails (a full disk, a
  // read-only folder) leaves the old record whole and answers why. Without a settings
  // file it writes nothing and answers B_NO_INIT; a record that could be opened only
  // for reading stays as it is (B_PERMISSION_DENIED ...).
  status_t Save();
  // Drops the edits: every edited value takes its applied value.
  void Revert();
  // Applies the edits and stores them: every applied value takes its edited twin, and
  // the record is then written as Save() writes it. It resets the applied values to
  // the edits, never the settings to their defaults.
  status_t Reset();
  // Applies the edits and saves them as one step: when the record cannot be written,
  // the applied values stay as they were (as stored) and the edits stay as made.
  status_t ApplyEdits();

  // Where the record lives (or would live): the settings folder and "Pn-Settings".
  const char* SettingsPath() const { return fPath.c_str(); }

  // Built once from the stored family, style and size; windows copy it.
  std::unique_ptr<BFont> font;
  uint8 fileRecord[kRecordSize] = {};

  bool wordWrap = true, editWordWrap = true;
  bool autoIndent = true, editAutoIndent = true;
  int32 tabWidth = 28, editTabWidth = 28;
  char fontFamily[64] = {}, editFontFamily[64] = {};
  char fontStyle[64] = {}, editFontStyle[64] = {};
  float fontSize = 12, editFontSize = 12;
  bool dateJp = false, editDateJp = false;
  bool showHolidays = false, editShowHolidays = false;

  // The settings file, open for reading and writing while the record lives (for
  // reading only when that is all it allows); null when it could neither be opened nor
  // created, or is no regular file.
  std::unique_ptr<BFile> file;

private:
  // The applied values, to put back when applying them could not be stored.
  struct Applied {
    bool wordWrap, autoIndent;
    int32 tabWidth;
    char fontFamily[64], fontStyle[64];
    float fontSize;
    bool dateJp, showHolidays;
  };

  // Calls visit(applied, edited, kept, at) for each of the eight settings: the members
  // of its applied value and its edited twin, its member in Applied and where it lies
  // in the record. Every copy of the settings goes through this one list.
  template <typename Visit> static void ForEachSetting(Visit&& visit);

  void Load(const char* settingsDirectory);
  void SetDefaults();
  void ReadRecord(const uint8* data, size_t length);
  void WriteRecord();
  status_t ReplaceRecord();
  Applied TakeApplied() const;
  void PutApplied(const Applied& applied);

  // Why Save() cannot write the file that was opened for reading only.
  status_t fWriteRefusal = B_OK;
  std::string fDirectory;
  std::string fPath;
};
