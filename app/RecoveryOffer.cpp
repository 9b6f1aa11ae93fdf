/*
 * Decides at start whether a recovery record goes back to the caller. A missing record, or one
 * older than its year file, ends the matter silently; an unreadable one is reported; otherwise the
 * question is asked, and only "Restore" returns the record.
 */
#include "app/RecoveryOffer.h"

#include <ctime>
#include <sys/stat.h>

#include <Alert.h>

namespace {

void Report(const std::string& text)
{
  // The alert deletes itself once Go returns, so it is not freed here.
  auto* alert =
      new BAlert("", text.c_str(), "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_WARNING_ALERT);
  alert->Go();
}

// The record is older than its year file when the file was saved after it was taken
// (by this diary with the record left behind, or by another copy of the year file).
bool OlderThanYearFile(const std::string& folder, const RecoveryRecord& record, time_t recordTime)
{
  struct stat info {};
  const std::string path = folder + "/" + record.fileName;
  // With no year file to compare, the record counts as newer and is offered. Equal times also
  // count as not older.
  if (::lstat(path.c_str(), &info) != 0)
    return false;
  return info.st_mtime > recordTime;
}

} // namespace

std::string RecoveryQuestion(const RecoveryRecord& record)
{
  char when[64] = "";
  const time_t taken = record.takenAt;
  struct tm local {};
  if (::localtime_r(&taken, &local) != nullptr)
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
  return std::string("PlennaDiary was not closed properly. Restore the changes of ") + when + "?";
}

std::optional<RecoveryRecord> OfferRecovery(const std::string& folder)
{
  if (folder.empty())
    return std::nullopt;
  RecoveryRecord record;
  std::string reason;
  time_t modified = 0;
  const status_t status = RecoveryFile::Read(folder.c_str(), &record, &reason, &modified);
  if (status == B_ENTRY_NOT_FOUND)
    return std::nullopt;
  if (status != B_OK) {
    std::string text = "The recovery record \"" + std::string(RecoveryFile::kName) + "\" ";
    if (status == B_BAD_DATA) {
      std::string keptAs;
      text += "is damaged: " + reason + ".";
      if (RecoveryFile::KeepAside(folder.c_str(), &keptAs) == B_OK)
        text += " It was kept as \"" + keptAs + "\" in " + folder + ".";
    } else {
      text += "could not be read: " + std::string(status_text(status)) + ".";
    }
    Report(text);
    return std::nullopt;
  }
  // The later of the two times is used: for a record taken at 1000 whose file was modified at
  // 1003, a year file saved at 1002 does not make it old.
  if (OlderThanYearFile(folder, record, std::max(modified, record.takenAt)))
    return std::nullopt;
  auto* alert = new BAlert("", RecoveryQuestion(record).c_str(), "Discard", "Restore", nullptr,
                           B_WIDTH_AS_USUAL, B_WARNING_ALERT);
  // Go returns the button's index from the left: 0 is "Discard", 1 is "Restore". A restored
  // record's file is left on disk here.
  if (alert->Go() == 1)
    return record;
  RecoveryFile::Remove(folder.c_str());
  return std::nullopt;
}
