// "Export Year as HTML...": the loaded year, with the shown week's changes, as a page
// in the home folder named after the year file. An existing page is never replaced:
// the new one takes the next free number.
#include <string>
#include <utility>

#include <Alert.h>
#include <FindDirectory.h>
#include <OS.h>
#include <Path.h>
#include <Translation.h>

#include "calendar/YYMMDD.h"
#include "export/YearExport.h"
#include "storage/WeekMerge.h"
#include "storage/YearStorage.h"
#include "window/PnWindow.h"
#include "window/YearViews.h"

namespace {

void Tell(const std::string& text, alert_type type)
{
  BAlert* alert = new BAlert(Translated("Export"), text.c_str(), Translated("OK"), nullptr, nullptr,
                             B_WIDTH_AS_USUAL, type);
  alert->SetShortcut(0, B_ESCAPE);
  alert->Go();
}

} // namespace

void PnWindow::ExportYear()
{
  // The year as a save would write it now: the week's changes in their days, those of
  // the open single-day windows among them. Nothing moves: the week stays as it is.
  PnTextView* panes[7];
  PnWindow* locked[7];
  if (!LockRecoveryPanes(panes, locked)) {
    beep();
    return;
  }
  StyledText merged;
  const bool taken = fYear->MergedYear(fileText, panes, *this, &merged);
  UnlockDayWindows(locked);
  if (!taken) {
    beep();
    return;
  }
  text_run_array runs;
  runs.runs = std::move(merged.runs);
  runs.count = static_cast<int32>(runs.runs.size());

  const YearStorage& storage = Storage();
  ExportedYear year = CutYear(storage.fileYear, dateJp, merged.text, &runs);
  year.holidays = showHolidays;
  BPath home;
  std::string written;
  status_t status = find_directory(B_USER_DIRECTORY, &home, false);
  if (status == B_OK) {
    status = WriteExportFileBeside(home.Path(), storage.fileName, ".html",
                                   FormatYear(year, ExportFormat::kHtml), &written);
  }
  if (status == B_OK) {
    Tell(FormattedText(Translated("The year was exported to \"%s\"."), written.c_str()),
         B_INFO_ALERT);
  } else {
    Tell(FormattedText(Translated("Could not export the year to the home folder \"%s\": %s."),
                       home.Path() != nullptr ? home.Path() : "", status_text(status)),
         B_STOP_ALERT);
  }
}
