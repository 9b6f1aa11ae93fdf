// The week window and the loaded year's other versions: one that arrives (another
// machine's save, carried by a sync tool) while this diary has unsaved changes, and the
// conflict copies sync tools leave beside a year file. Both are merged by day
// (storage/DayMerge); a note, not a question, names the days that came from the other
// version. The copies are then kept aside in "kept-copies", never deleted.
#pragma once

#include <string>
#include <vector>

#include <SupportDefs.h>

class OutsideChanges;
class PnWindow;
struct ArrivedMerge;
struct StyledText;

class DayMerges {
public:
  DayMerges(PnWindow& window, OutsideChanges& outside);

  // A version that arrived while this diary has unsaved changes: false when no base is
  // known or it could not be read (the user is asked then).
  bool MergeArrivedVersion();
  // Conflict copies of year files in the data folder, at start and when one appears.
  void FoldConflictCopies();
  // The year's styles companion changed on disk: a year with nothing unsaved takes the
  // styles that arrived after their text.
  void CompanionEvent();

private:
  bool TakeYearText(StyledText* year);
  bool ShowMergedYear(const ArrivedMerge& merged);
  // A copy of another year's file, merged into that file on disk.
  bool FoldIntoOtherYear(const std::string& copyName, int32 year, bool japanese,
                         ArrivedMerge* merged);

  PnWindow& fWindow;
  OutsideChanges& fOutside;
  // Conflict copies named in a note as left alone (each named once).
  std::vector<std::string> fCopiesLeftAlone;
};
