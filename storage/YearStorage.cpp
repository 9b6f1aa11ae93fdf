#include "storage/YearStorage.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <Clipboard.h>
#include <FindDirectory.h>
#include <Path.h>

#include "calendar/YYMMDD.h"
#include "storage/DayPanes.h"
#include "storage/DaySlices.h"
#include "storage/StorageHost.h"
#include "storage/YearFile.h"
#include "storage/YearFileName.h"
#include "storage/YearSkeleton.h"
#include "text/PnTextView.h"

namespace {

const char kDataFolder[] = "Plenna";

// The attribute is outside input: runs must start inside the text, in order. Runs that
// do not are dropped; the text loads either way.
void clipRuns(text_run_array* runs, int32 textLength)
{
  std::vector<text_run> kept;
  int32 last = -1;
  for (int32 i = 0; i < runs->Count(); i++) {
    const text_run& run = runs->runs[static_cast<size_t>(i)];
    if (run.offset > last && run.offset >= 0 && run.offset < textLength) {
      kept.push_back(run);
      last = run.offset;
    }
  }
  runs->runs = std::move(kept);
  runs->count = static_cast<int32>(runs->runs.size());
}

std::string reasonText(const char* what, const std::string& name, status_t status)
{
  return std::string(what) + " \"" + name + "\": " + status_text(status) + ".";
}

class YearWindowLock {
public:
  explicit YearWindowLock(StorageHost& host) : host_(host), locked_(host.LockYearWindow()) {}
  ~YearWindowLock()
  {
    if (locked_) {
      host_.UnlockYearWindow();
    }
  }
  YearWindowLock(const YearWindowLock&) = delete;
  YearWindowLock& operator=(const YearWindowLock&) = delete;

private:
  StorageHost& host_;
  bool locked_;
};

} // namespace

YearStorage::YearStorage(const BFont& defaultFont) : defaultRun(1)
{
  defaultRun.runs[0].offset = 0;
  defaultRun.runs[0].font = defaultFont;
  defaultRun.runs[0].color = {0, 0, 0, 0};
}

YearStorage::~YearStorage() = default;

status_t YearStorage::OpenDataFolder()
{
  BPath path;
  status_t status = find_directory(B_USER_SETTINGS_DIRECTORY, &path, true);
  if (status == B_OK) {
    status = path.Append(kDataFolder);
  }
  if (status != B_OK) {
    return status;
  }
  // The diary is private: the folder is the user's alone. An existing folder is used
  // as it is.
  create_directory(path.Path(), 0700);
  return SetDataFolder(path.Path());
}

status_t YearStorage::SetDataFolder(const char* path)
{
  dataPath = path;
  dataDir = std::make_unique<BDirectory>(path);
  return dataDir->InitCheck();
}

void YearStorage::SetYear(int32 year)
{
  fileName = yearFileName(year, dateJp);
  fileYear = year;
}

bool YearStorage::HasUnsavedChanges(const PnTextView* fileText) const
{
  // Days written back, or the year text edited directly in year mode.
  return yearModified || fileText->modified;
}

void YearStorage::GetFile(PnTextView* fileText, StorageHost& host)
{
  YearFileData data;
  loadStatus =
      dataPath.empty() ? B_NO_INIT : YearFile::Read(dataPath.c_str(), fileName.c_str(), &data);
  {
    YearWindowLock lock(host);
    fileText->SetStylable(true);
    if (loadStatus == B_OK) {
      text_run_array* runs = nullptr;
      if (data.stylesOutOfMemory) {
        host.Alert("no memory for text_run_array", "Cancel");
      } else if (!data.styles.empty()) {
        runs = BTextView::UnflattenRunArray(data.styles.data(),
                                            static_cast<int32>(data.styles.size()));
        if (runs != nullptr) {
          clipRuns(runs, static_cast<int32>(data.text.size()));
        }
      }
      fileText->SetText(data.text.data(), static_cast<int32>(data.text.size()),
                        runs != nullptr && runs->Count() > 0 ? runs : nullptr);
      BTextView::FreeRunArray(runs);
    } else {
      if (loadStatus != B_ENTRY_NOT_FOUND) {
        // The file is there but unreadable: say so, and keep saves off it (PutFile).
        host.Alert(reasonText("Could not read the diary file", fileName, loadStatus).c_str(), "OK");
      }
      const std::string skeleton = yearSkeleton(fileYear, dateJp);
      fileText->SetText(skeleton.data(), static_cast<int32>(skeleton.size()), &defaultRun);
    }
    day_panes::ForgetEdits(fileText);
    fileText->MakeEditable(false);
    fileText->SetViewColor(day_panes::kReadOnlyColor);
    fileText->Invalidate();
    yearModified = false;
  }
  host.YearLoaded(fileName.c_str());
}

bool YearStorage::PutFile(PnTextView* fileText, StorageHost& host)
{
  if (!HasUnsavedChanges(fileText)) {
    return true;
  }
  if (!host.AskSaveChanges()) {
    return true; // "No": the changes stay unsaved, as asked
  }
  if (loadStatus != B_OK && loadStatus != B_ENTRY_NOT_FOUND) {
    const std::string text = "Could not save the diary file \"" + fileName +
                             "\": it could not be read when it was loaded (" +
                             status_text(loadStatus) + "), and a save would replace it.";
    host.Alert(text.c_str(), "OK");
    return false;
  }
  std::string text;
  void* flat = nullptr;
  int32 flatLength = 0;
  {
    YearWindowLock lock(host);
    text.assign(fileText->Text(), static_cast<size_t>(fileText->TextLength()));
    text_run_array* runs = fileText->RunArray(0, fileText->TextLength());
    flat = BTextView::FlattenRunArray(runs, &flatLength);
    BTextView::FreeRunArray(runs);
  }
  const status_t status = flat == nullptr
                              ? B_NO_MEMORY
                              : YearFile::Write(dataPath.c_str(), fileName.c_str(), text, flat,
                                                static_cast<size_t>(flatLength));
  std::free(flat);
  if (status != B_OK) {
    host.Alert(reasonText("Could not save the diary file", fileName, status).c_str(), "OK");
    return false;
  }
  yearModified = false;
  {
    YearWindowLock lock(host);
    fileText->modified = false;
  }
  return true;
}

void YearStorage::GetWeek(PnTextView* fileText, PnTextView* const panes[7], StorageHost& host)
{
  {
    YearWindowLock lock(host);
    BClipboard clipboard(day_panes::kClipboardName, true);
    const DaySlices slices = locateDaySlices(fileText->Text(), fileText->TextLength(), dateJp);
    for (int i = 0; i < 7; i++) {
      dayStart[i] = slices.dayStart[i];
      dayEnd[i] = slices.dayEnd[i];
      PnTextView* pane = panes[i];
      pane->MakeEditable(true);
      pane->SetViewColor(day_panes::kEditableColor);
      day_panes::Load(fileText, dayStart[i], dayEnd[i], pane, &clipboard);
      pane->Invalidate();
    }
    host.WeekShown();
    weekEditable = true;
    host.WeekModeEntered();
    fileText->MakeEditable(false);
    fileText->SetViewColor(day_panes::kReadOnlyColor);
    fileText->Invalidate();
  }
}

void YearStorage::PutWeek(PnTextView* fileText, PnTextView* const panes[7], StorageHost& host)
{
  YearWindowLock lock(host);
  if (!weekEditable) {
    // In year mode the year text may have moved under the offsets of the last
    // GetWeek; a pane changed anyway goes back where its day is now.
    const DaySlices slices = locateDaySlices(fileText->Text(), fileText->TextLength(), dateJp);
    for (int i = 0; i < 7; i++) {
      dayStart[i] = slices.dayStart[i];
      dayEnd[i] = slices.dayEnd[i];
    }
  }
  BClipboard clipboard(day_panes::kClipboardName, true);
  // Saturday first: replacing a day never moves the days before it.
  for (int i = 6; i >= 0; i--) {
    PnTextView* pane = panes[i];
    if (pane == nullptr || !pane->modified) {
      continue;
    }
    int32 length = pane->TextLength();
    if (length == 0 || pane->ByteAt(length - 1) != '\n') {
      // The next day's header must start a line.
      pane->Insert(length, "\n", 1);
      length++;
    }
    const int32 textLength = fileText->TextLength();
    const int32 start = std::min(dayStart[i], textLength);
    const int32 end = std::clamp(dayEnd[i], start, textLength);
    day_panes::Transfer(pane, 0, length, fileText, start, end, &clipboard);
    // The days after this one moved with it; keep their offsets true until the next
    // GetWeek, whatever the caller does in between.
    const int32 moved = length - (end - start);
    dayStart[i] = start;
    dayEnd[i] = start + length;
    for (int j = i + 1; j < 7; j++) {
      dayStart[j] += moved;
      dayEnd[j] += moved;
    }
    pane->modified = false;
    yearModified = true;
  }
}
