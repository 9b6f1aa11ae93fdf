// The week window's printing and exporting: the shown week or the loaded year on paper
// through the desktop's print dialog, and the loaded year as an HTML page or Markdown
// in a file the user chooses in the desktop's file dialog (an existing file is replaced
// only after asking). Both take the year as a save would write it now, the week's
// unsaved changes (those of open single-day windows among them) in their days; nothing
// in the diary moves.
#pragma once

#include <SupportDefs.h>

#include "export/YearExport.h"

class BMessage;
class PnWindow;
struct ExportedYear;

class YearOutput {
public:
  explicit YearOutput(PnWindow& window) : fWindow(window) {}

  void PrintWeek();
  void PrintYear();
  // The print dialog closed ("status").
  void PrintDone(BMessage* message);

  // Asks where the page goes, proposing the year file's name in the home folder.
  void AskExport(ExportFormat format);
  // The file dialog's choice ("directory", "name", "format").
  void ExportChosen(BMessage* message);

private:
  // The loaded year with the week's changes in its days; false (after a beep) when a
  // window holding them is busy.
  bool TakeYear(ExportedYear* year);

  PnWindow& fWindow;
};
