// At start, before anything else: every recovery record newer than its year file (left
// by a diary that was not closed properly, or put off before) is offered back, the
// newest first. "Discard" removes it; "Later" (Escape) keeps it aside, offered again at
// the next start and never touched by this run's records; "Restore" gives it to the
// week window, which brings it in as unsaved changes (the records not asked about yet
// stay for the next start). A damaged record is reported and renamed out of the way,
// never deleted.
#pragma once

#include <optional>
#include <string>

#include "storage/RecoveryFile.h"

// The record to restore, if the person chose "Restore".
std::optional<RecoveryRecord> OfferRecovery(const std::string& folder);

// "PlennaDiary was not closed properly. Restore the changes of <date and time>?"
std::string RecoveryQuestion(const RecoveryRecord& record);
