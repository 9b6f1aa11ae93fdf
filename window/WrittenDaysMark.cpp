/*
 * Keeps the setting, its menu mark and the calendars' marks in step. Refresh searches the year
 * text into a WrittenDays object owned here, while the calendars hold bare pointers to it, so
 * replacing or dropping the object must be followed by the loop that hands the pointer out again.
 * Load reads the setting without touching the calendars; Toggle updates them too.
 */
#include "window/WrittenDaysMark.h"

#include <memory>
#include <string>
#include <string_view>

#include <MenuBar.h>
#include <MenuItem.h>
#include <Translation.h>

#include "calendar/YYMMDD.h"
#include "calpanel/PnCalView.h"
#include "prefs/MarkSetting.h"
#include "prefs/PnPreference.h"
#include "storage/WrittenDays.h"
#include "text/PnTextView.h"
#include "window/PnWindow.h"
#include "window/WindowGlobals.h"
#include "window/YearViews.h"

WrittenDaysMark::WrittenDaysMark(PnWindow& window) : fWindow(window) {}

// Defined here because the header only declares WrittenDays, and unique_ptr needs the full type to
// delete it.
WrittenDaysMark::~WrittenDaysMark() = default;

void WrittenDaysMark::MarkItem()
{
  if (auto* bar = dynamic_cast<BMenuBar*>(fWindow.FindView("menubar"))) {
    if (BMenuItem* item = bar->FindItem(kMsgMarkWrittenDays))
      item->SetMarked(fOn);
  }
}

void WrittenDaysMark::Load()
{
  fOn = MarkSetting::ReadMarkWrittenDays(MarkSetting::FolderOf(fWindow.prefs->SettingsPath()));
  MarkItem();
}

void WrittenDaysMark::Toggle()
{
  fOn = !fOn;
  MarkItem();
  // The calendars follow before the setting is written, so they change even when the write fails.
  Refresh();
  const std::string folder = MarkSetting::FolderOf(fWindow.prefs->SettingsPath());
  const status_t status = MarkSetting::WriteMarkWrittenDays(folder, fOn);
  if (status != B_OK) {
    // The mark holds until the diary closes; the next start would not know it.
    const std::string path = folder + "/" + MarkSetting::kName;
    const std::string text =
        FormattedText(Translated("Could not keep \"Mark Written Days\" in \"%s\": %s."),
                      path.c_str(), status_text(status));
    fWindow.Alert(text.c_str(), Translated("OK"));
  }
}

void WrittenDaysMark::Refresh()
{
  if (fWindow.kind != kWeekWindowKind || fWindow.fileText == nullptr)
    return;
  if (!fOn) {
    if (fWrittenDays == nullptr)
      return; // nothing marked, nothing to redraw
    fWrittenDays.reset();
  } else if (fWindow.LockYearWindow()) {
    // The year text is read only under this lock. When the lock is refused, the previous marks
    // stay and are handed out again below.
    const PnTextView* fileText = fWindow.fileText;
    const std::string_view text(fileText->Text(), static_cast<size_t>(fileText->TextLength()));
    fWrittenDays =
        std::make_unique<WrittenDays>(WrittenDays::Find(text, fWindow.Storage().fileYear, dateJp));
    fWindow.UnlockYearWindow();
  }
  for (PnCalView* calendar : fWindow.calViews) {
    if (calendar == nullptr)
      continue;
    calendar->writtenDays = fWrittenDays.get();
    calendar->Invalidate();
  }
}
