// Where a loaded year's styles come from. The year file's attributes hold them when
// they belong to its text: when no companion says otherwise, when the companion was
// written with this text and these attributes (or with the file its save replaced),
// or when the file is still as this diary last wrote it. Otherwise, as after a sync
// tool carried the text without its attributes, each day whose text a companion
// knows gets that day's runs, and a day changed elsewhere gets the plain run. A day
// that keeps two versions' texts around a marked line (storage/DayMerge) gets each
// part's runs.
#pragma once

#include <string_view>
#include <vector>

#include <TextRun.h>

#include "storage/DayMerge.h"
#include "storage/StyleCompanion.h"

enum class StylesFound { kAttributes, kCompanion, kNone };

struct StyleEvidence {
  // The runs of the "styles" attribute, or null when there are none that can be used.
  const std::vector<text_run>* attributeRuns = nullptr;
  // The digests of the text and of the attribute's bytes.
  SavedPair pair;
  // The year file's own companion first, then any others that may know its days
  // (those beside conflict copies).
  std::vector<const StyleCompanion*> companions;
  // The file is the one this diary last saved (or loaded with its attributes).
  bool trustedFile = false;
};

struct ResolvedStyles {
  StylesFound found = StylesFound::kNone;
  // For kCompanion: the runs of the whole text, plain where no day's runs were known.
  std::vector<text_run> runs;
  int32 daysStyled = 0;
  int32 daysPlain = 0;
};

// Decides as above; the parents of the days a companion knows are set in versions.
ResolvedStyles ResolveYearStyles(std::string_view text, DayVersions* versions,
                                 const StyleEvidence& evidence, const text_run& plain);
