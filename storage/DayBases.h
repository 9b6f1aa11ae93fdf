// The bases of the day merge: for each year file, the digests of its days as this
// diary last loaded or saved it, and the file it last wrote, kept in the private file
// "Pn-Bases" beside the settings so that they outlive the program. A file that does not
// read back whole is damaged: it is set aside ("Pn-Bases.damaged") and never trusted.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <SupportDefs.h>

#include "storage/DayMerge.h"
#include "storage/StyleCompanion.h"
#include "storage/YearFileIdentity.h"

struct YearBase {
  std::string fileName;
  // The days by number + 1, as storage/DayMerge counts them.
  YearLineage days;
  // The digests of the whole text and of its "styles" attribute as last loaded or saved.
  SavedPair pair;
  // The year had styles (from its attributes or its companion) as last loaded or saved.
  bool styled = false;
  // The year file as this diary last wrote it (or loaded it with its own attributes);
  // none when it is not known.
  std::optional<YearFileIdentity> written;
};

class DayBases {
public:
  // The file in the given settings folder.
  explicit DayBases(std::string settingsFolder);

  // The base of a year file, when one is kept.
  std::optional<YearBase> Find(const std::string& fileName) const;
  // Keeps a year's base (replacing the one before) and writes the file.
  status_t Store(const YearBase& base);
  // What happened to a damaged file: its new name, once (empty when none).
  std::string TakeDamagedName();

  // The text of the file for these bases, and back (false for a damaged one).
  static std::string Format(const std::vector<YearBase>& bases);
  static bool Parse(const std::string& bytes, std::vector<YearBase>* bases);

private:
  void ReadOnce() const;

  std::string fFolder;
  mutable bool fRead = false;
  mutable std::vector<YearBase> fBases;
  mutable std::string fDamagedName;
};
