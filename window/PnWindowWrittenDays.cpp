// "Mark Written Days": the setting from its own file, the Option menu item's mark, and
// the days of the loaded year that hold writing, handed to the calendars.
#include <memory>
#include <string>
#include <string_view>

#include <MenuBar.h>
#include <MenuItem.h>

#include "calendar/YYMMDD.h"
#include "calpanel/PnCalView.h"
#include "prefs/MarkSetting.h"
#include "prefs/PnPreference.h"
#include "storage/WrittenDays.h"
#include "text/PnTextView.h"
#include "window/PnWindow.h"
#include "window/WindowGlobals.h"
#include "window/YearViews.h"

namespace {

constexpr char kItemLabel[] = "Mark Written Days";

} // namespace

void PnWindow::LoadWrittenDaysMark()
{
  fMarkWrittenDays = MarkSetting::ReadMarkWrittenDays(MarkSetting::FolderOf(prefs->SettingsPath()));
  if (auto* bar = dynamic_cast<BMenuBar*>(FindView("menubar"))) {
    if (BMenuItem* item = bar->FindItem(kItemLabel))
      item->SetMarked(fMarkWrittenDays);
  }
}

void PnWindow::ToggleWrittenDaysMark()
{
  fMarkWrittenDays = !fMarkWrittenDays;
  if (auto* bar = dynamic_cast<BMenuBar*>(FindView("menubar"))) {
    if (BMenuItem* item = bar->FindItem(kItemLabel))
      item->SetMarked(fMarkWrittenDays);
  }
  RefreshWrittenDays();
  const std::string folder = MarkSetting::FolderOf(prefs->SettingsPath());
  const status_t status = MarkSetting::WriteMarkWrittenDays(folder, fMarkWrittenDays);
  if (status != B_OK) {
    // The mark holds until the diary closes; the next start would not know it.
    const std::string text = std::string("Could not keep \"") + kItemLabel + "\" in \"" + folder +
                             "/" + MarkSetting::kName + "\": " + status_text(status) + ".";
    Alert(text.c_str(), "OK");
  }
}

void PnWindow::RefreshWrittenDays()
{
  if (kind != kWeekWindowKind || fileText == nullptr)
    return;
  if (!fMarkWrittenDays) {
    if (fWrittenDays == nullptr)
      return; // nothing marked, nothing to redraw
    fWrittenDays.reset();
  } else if (LockYearWindow()) {
    const std::string_view text(fileText->Text(), static_cast<size_t>(fileText->TextLength()));
    fWrittenDays =
        std::make_unique<WrittenDays>(WrittenDays::Find(text, Storage().fileYear, dateJp));
    UnlockYearWindow();
  }
  for (PnCalView* calendar : calViews) {
    if (calendar == nullptr)
      continue;
    calendar->writtenDays = fWrittenDays.get();
    calendar->Invalidate();
  }
}
