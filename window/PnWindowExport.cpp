// "Export Year as HTML...": the loaded year, with the shown week's changes, as a page
// in the home folder named after the year file. An existing page is never replaced:
// the new one takes the next free number.
#include <memory>
#include <string>

#include <Alert.h>
#include <FindDirectory.h>
#include <OS.h>
#include <Path.h>

#include "calendar/YYMMDD.h"
#include "export/YearExport.h"
#include "storage/YearStorage.h"
#include "text/PnTextView.h"
#include "window/PnWindow.h"

namespace {

void Tell(const std::string& text, alert_type type)
{
  BAlert* alert =
      new BAlert("Export", text.c_str(), "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, type);
  alert->SetShortcut(0, B_ESCAPE);
  alert->Go();
}

} // namespace

void PnWindow::ExportYear()
{
  // The week's changes go into the year text first, as any step puts them there.
  if (!PutWeek()) {
    beep();
    return;
  }
  if (!LockYearWindow()) {
    beep();
    return;
  }
  const int32 length = fileText->TextLength();
  const std::string text(fileText->Text(), static_cast<size_t>(length));
  std::unique_ptr<text_run_array> runs(fileText->RunArray(0, length));
  UnlockYearWindow();

  const YearStorage& storage = Storage();
  const ExportedYear year = CutYear(storage.fileYear, dateJp, text, runs.get());
  BPath home;
  std::string written;
  status_t status = find_directory(B_USER_DIRECTORY, &home, false);
  if (status == B_OK) {
    status = WriteExportFileBeside(home.Path(), storage.fileName, ".html",
                                   FormatYear(year, ExportFormat::kHtml), &written);
  }
  if (status == B_OK) {
    Tell("The year was exported to \"" + written + "\".", B_INFO_ALERT);
  } else {
    Tell(std::string("Could not export the year to the home folder \"") +
             (home.Path() != nullptr ? home.Path() : "") + "\": " + status_text(status) + ".",
         B_STOP_ALERT);
  }
}
