// The styles companion: a plain file beside each year file ("2026.pn.styles") that
// sync tools carry where they drop the year file's attributes. Every save writes it
// with the year: for each day, a digest of its text, the digest it was made from, and
// its style runs; so another machine can give each day whose text it still has the
// runs it had here, and tell which version of a day was made from which. Its layout is
// in docs/formats.md.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <SupportDefs.h>
#include <TextRun.h>

#include "storage/DayMerge.h"
#include "storage/WeekMerge.h"
#include "storage/YearDays.h"

// A day's runs in one version, offsets from the first byte of its entry (its header).
struct CompanionDay {
  int32 day = kBeforeDays;
  uint64 digest = 0;
  uint64 parent = 0;
  std::vector<text_run> runs;
};

// The whole year as a save wrote it: the digest of its text and of the flattened runs
// that went into its "styles" attribute.
struct SavedPair {
  uint64 text = 0;
  uint64 styles = 0;

  bool operator==(const SavedPair& other) const = default;
};

struct StyleCompanion {
  std::string fileName;
  SavedPair saved;
  // The pair of the year file that save replaced (zeros: none).
  SavedPair previous;
  // In text order, each day's current runs first; a day whose text that save changed
  // keeps its runs of the save before after them.
  std::vector<CompanionDay> days;

  // The runs of a day whose text has this digest, or null.
  const CompanionDay* Find(int32 day, uint64 digest) const;
  // The attributes of a file with this pair were written with this companion or with
  // the file it replaced.
  bool Knows(const SavedPair& pair) const;
};

// "2026.pn.styles".
std::string StyleCompanionName(std::string_view yearFileName);
// Whether a name is a companion's, and the year file's name it belongs to.
bool IsStyleCompanionName(std::string_view name, std::string* yearFileName = nullptr);

// The companion a save writes: every day of the year with its part of runs (offsets
// from the text's start), with versions' digests and parents; older is the companion on disk before
// (null for none), whose runs of each day that changed are kept after the new ones.
StyleCompanion MakeStyleCompanion(std::string_view fileName, const std::vector<text_run>& runs,
                                  const DayVersions& versions, const SavedPair& saved,
                                  const SavedPair& previous, const StyleCompanion* older);

std::string FormatStyleCompanion(const StyleCompanion& companion);
// False for bytes that are not a whole, well-formed companion of this calendar's days.
bool ParseStyleCompanion(std::string_view bytes, const YearCalendar& calendar,
                         StyleCompanion* companion);

// Reads the companion beside folder/yearFileName (beside the file a link there points
// to). Only a regular file of this user's, never through a link: anything else is
// B_NOT_ALLOWED or B_BAD_TYPE and not read. B_ENTRY_NOT_FOUND when there is none,
// B_BAD_DATA when it is damaged.
status_t ReadStyleCompanion(const std::string& folder, const std::string& yearFileName,
                            const YearCalendar& calendar, StyleCompanion* companion);
// Reads a companion file by its own name in folder, with the same care.
status_t ReadStyleCompanionFile(const std::string& folder, const std::string& name,
                                const YearCalendar& calendar, StyleCompanion* companion);
// Writes it whole: a new private file (0600, never through a link) flushed to the disk
// and renamed over the old one.
status_t WriteStyleCompanion(const std::string& folder, const std::string& yearFileName,
                             const std::string& bytes);
