// The recovery record: while the diary holds changes that are not in their year file,
// it keeps what a save would write for that year in "Pn-Recovery" in the data folder,
// with the date the week window showed and the time the record was taken
// (docs/formats.md). The next start offers it back; a save, or "No" at the save
// question, removes it. A record put off at the start ("Later") is kept aside under a
// name of its own ("Pn-Recovery.kept-<date>-<time>"), which the diary's writing never
// touches, and is offered again at every start until it is restored or discarded.
// Reading never trusts it: a damaged record is refused whole.
#pragma once

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SupportDefs.h>
#include <TextRun.h>

#include "storage/YearFileIdentity.h"

struct RecoveryRecord {
  // The year file the changes belong to, and its year.
  std::string fileName;
  int32 year = 0;
  // The date the week window showed.
  int32 month = 1;
  int32 day = 1;
  // When the record was taken, in seconds since the epoch.
  time_t takenAt = 0;
  // The year file the changes were made on, as the diary last read or wrote it: when
  // the file on disk is another by the time the record is restored, another program
  // changed it meanwhile. None in a record written before the diary kept it.
  std::optional<YearFileIdentity> base;
  std::string text;
  // The runs flattened as the year file's "styles" holds them; empty for none.
  std::vector<uint8> styles;
};

class RecoveryFile {
public:
  static constexpr char kName[] = "Pn-Recovery";
  static constexpr char kKeptPrefix[] = "Pn-Recovery.kept-";

  // The record as bytes, and back. Decode gives B_BAD_DATA, with *reason saying what
  // is wrong, for a record cut short or too long, a year that is not its file's or its
  // date's, or runs that do not unflatten or do not fit the text.
  static std::vector<char> Encode(const RecoveryRecord& record);
  static status_t Decode(const char* data, size_t length, RecoveryRecord* record,
                         std::string* reason);
  // The runs of a decoded record (null for none).
  static std::unique_ptr<text_run_array> Runs(const RecoveryRecord& record);

  // Writes the record as folder/"Pn-Recovery": a new file (0600) beside it, written,
  // synced and renamed into place, so a crash leaves the old record or the new one.
  static status_t Write(const char* folder, const RecoveryRecord& record);
  // B_OK with the record; B_ENTRY_NOT_FOUND when there is none; B_BAD_DATA (with
  // *reason) when it is damaged; otherwise why it could not be read. *modified gets
  // the record's modification time.
  static status_t Read(const char* folder, RecoveryRecord* record, std::string* reason,
                       time_t* modified = nullptr);
  // The same for the record of that name in the folder (the live one or a kept one);
  // *modified gets its modification time to the nanosecond.
  static status_t ReadNamed(const char* folder, const char* name, RecoveryRecord* record,
                            std::string* reason, timespec* modified = nullptr);
  // Removes the record; B_OK also when there was none.
  static status_t Remove(const char* folder);
  // Removes the record of that name (the live one or a kept one).
  static status_t RemoveNamed(const char* folder, const char* name);

  // Puts the live record aside under a kept name of its own, from the time it was taken,
  // replacing nothing; *keptAs gets the name.
  static status_t PutOff(const char* folder, time_t takenAt, std::string* keptAs);
  // The kept records' names, in no order.
  static std::vector<std::string> KeptNames(const char* folder);
  // A kept record becomes the live one again (when there is no live record: B_FILE_EXISTS
  // otherwise), so that a save or "No" removes it as any record.
  static status_t TakeBack(const char* folder, const char* keptName);
  // Renames a damaged record out of the way ("Pn-Recovery.damaged", then ".damaged-2"
  // ...) without replacing anything; *keptAs gets the new name.
  static status_t KeepAside(const char* folder, std::string* keptAs);
};
