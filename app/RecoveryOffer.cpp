#include "app/RecoveryOffer.h"

#include <algorithm>
#include <ctime>
#include <sys/stat.h>
#include <vector>

#include <Alert.h>
#include <Translation.h>

namespace {

void Report(const std::string& text)
{
  auto* alert = new BAlert("", text.c_str(), Translated("OK"), nullptr, nullptr, B_WIDTH_AS_USUAL,
                           B_WARNING_ALERT);
  alert->SetShortcut(0, B_ESCAPE);
  alert->Go();
}

bool Later(const timespec& a, const timespec& b)
{
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// The record is older than its year file when the file was saved after it was written
// (by this diary with the record left behind, or by another copy of the year file),
// told to the nanosecond: a save in the same second as the record is still after it.
bool OlderThanYearFile(const std::string& folder, const RecoveryRecord& record,
                       const timespec& written)
{
  struct stat info {};
  const std::string path = folder + "/" + record.fileName;
  if (::lstat(path.c_str(), &info) != 0)
    return false;
  return Later(info.st_mtim, written);
}

// A record found at the start: the live one or one kept aside by "Later".
struct FoundRecord {
  std::string name;
  RecoveryRecord record;
  timespec written{};
};

// Reads the record of that name; a damaged one is reported and renamed out of the way.
bool ReadRecord(const std::string& folder, const std::string& name, FoundRecord* found)
{
  std::string reason;
  const status_t status = RecoveryFile::ReadNamed(folder.c_str(), name.c_str(), &found->record,
                                                  &reason, &found->written);
  if (status == B_OK) {
    found->name = name;
    return true;
  }
  if (status == B_ENTRY_NOT_FOUND)
    return false;
  std::string text;
  if (status == B_BAD_DATA) {
    std::string keptAs;
    text = FormattedText(Translated("The recovery record \"%s\" is damaged: %s."), name.c_str(),
                         Translated(reason.c_str()));
    if (name == RecoveryFile::kName && RecoveryFile::KeepAside(folder.c_str(), &keptAs) == B_OK)
      text += FormattedText(Translated(" It was kept as \"%s\" in %s."), keptAs.c_str(),
                            folder.c_str());
  } else {
    text = FormattedText(Translated("The recovery record \"%s\" could not be read: %s."),
                         name.c_str(), status_text(status));
  }
  Report(text);
  return false;
}

} // namespace

std::string RecoveryQuestion(const RecoveryRecord& record)
{
  char when[64] = "";
  const time_t taken = record.takenAt;
  struct tm local {};
  if (::localtime_r(&taken, &local) != nullptr)
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
  return FormattedText(
      Translated("PlennaDiary was not closed properly. Restore the changes of %s?"), when);
}

std::optional<RecoveryRecord> OfferRecovery(const std::string& folder)
{
  if (folder.empty())
    return std::nullopt;
  std::vector<FoundRecord> found;
  std::vector<std::string> names = RecoveryFile::KeptNames(folder.c_str());
  names.insert(names.begin(), RecoveryFile::kName);
  for (const std::string& name : names) {
    FoundRecord record;
    if (ReadRecord(folder, name, &record) &&
        !OlderThanYearFile(folder, record.record, record.written))
      found.push_back(std::move(record));
  }
  // The newest first.
  std::stable_sort(found.begin(), found.end(), [](const FoundRecord& a, const FoundRecord& b) {
    return a.record.takenAt != b.record.takenAt ? a.record.takenAt > b.record.takenAt
                                                : Later(a.written, b.written);
  });
  for (FoundRecord& offered : found) {
    auto* alert =
        new BAlert("", RecoveryQuestion(offered.record).c_str(), Translated("Discard"),
                   Translated("Later"), Translated("Restore"), B_WIDTH_AS_USUAL, B_WARNING_ALERT);
    alert->SetShortcut(1, B_ESCAPE);
    const int32 answer = alert->Go();
    const bool live = offered.name == RecoveryFile::kName;
    if (answer == 0) {
      RecoveryFile::RemoveNamed(folder.c_str(), offered.name.c_str());
      continue;
    }
    if (answer != 2) {
      // Kept for the next start, out of the way of the records this run writes.
      std::string keptAs;
      if (live)
        RecoveryFile::PutOff(folder.c_str(), offered.record.takenAt, &keptAs);
      continue;
    }
    if (!live) {
      // The restored record becomes the live one: the next save or "No" removes it.
      // A live record not asked about yet is kept for the next start.
      std::string keptAs;
      RecoveryFile::PutOff(folder.c_str(), time(nullptr), &keptAs);
      RecoveryFile::TakeBack(folder.c_str(), offered.name.c_str());
    }
    return std::move(offered.record);
  }
  return std::nullopt;
}
