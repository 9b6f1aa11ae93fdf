// At start, before anything else: a recovery record newer than its year file (left by
// a diary that was not closed properly) is offered back. "Discard" removes it;
// "Restore" gives it to the week window, which brings it in as unsaved changes. A
// damaged record is reported and renamed out of the way, never deleted.
#pragma once

#include <optional>
#include <string>

#include "storage/RecoveryFile.h"

// The record to restore, if the person chose "Restore".
std::optional<RecoveryRecord> OfferRecovery(const std::string& folder);

// "PlennaDiary was not closed properly. Restore the changes of <date and time>?"
std::string RecoveryQuestion(const RecoveryRecord& record);
