// A version of a year as the day merge takes it: its text and runs (styled as a load
// styles them, storage/YearStyles), its days with their digests and parents, and the
// file it came from. And the one way a year goes to disk: the companion first, then
// the year file with its attributes, each replaced whole, so that a crash between the
// two leaves a companion that still knows the old file (docs/formats.md).
#pragma once

#include "storage/SaveTarget.h"

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <SupportDefs.h>
#include <TextRun.h>

#include "storage/DayBases.h"
#include "storage/DayMerge.h"
#include "storage/StyleCompanion.h"
#include "storage/YearFile.h"
#include "storage/YearFileIdentity.h"
#include "storage/YearStyles.h"

struct YearVersion {
  StyledText year;
  // Null runs in the view's own style (no styles were found).
  bool hasRuns = false;
  DayVersions versions;
  StylesFound found = StylesFound::kNone;
  // The digests of the text and of the attribute's bytes.
  SavedPair pair;
  YearFileIdentity identity;
  time_t modified = 0;
};

// The year file name's year and date language; false for a name that is none.
bool ParseYearFileName(std::string_view name, int32* year, bool* japanese);

// Styles a year read from disk: the attributes, the companions (the year's own first,
// then extra ones), the base telling whether the file is as this diary wrote it.
YearVersion StyleYearVersion(YearFileData data, const YearFileIdentity& identity,
                             const YearCalendar& calendar, const StyleCompanion* own,
                             const std::vector<const StyleCompanion*>& extra, const YearBase* base,
                             const text_run& plain);

// Reads folder/name as the load does (B_ENTRY_NOT_FOUND: no file).
status_t ReadYearVersion(const std::string& folder, const std::string& name,
                         const YearCalendar& calendar,
                         const std::vector<const StyleCompanion*>& extra, const YearBase* base,
                         const text_run& plain, YearVersion* version);

// Writes text and runs as folder/name with its companion; base is the version the
// text was made from (its days give the parents) and becomes the one written.
// With a target, the year file goes only into the file it names (storage/SaveTarget).
status_t WriteYearVersion(const std::string& folder, const std::string& name,
                          const YearCalendar& calendar, std::string_view text,
                          const text_run_array* runs, YearBase* base,
                          const SaveTarget* target = nullptr);

// The local time of a version for people: "2026-12-24 09:30".
std::string VersionTime(time_t when);
