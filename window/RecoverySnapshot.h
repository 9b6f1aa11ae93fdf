// Taking a recovery record (storage/RecoveryFile) of the week window's unsaved
// changes: a copy of the year text and runs with the changed days merged in, taken on
// the UI thread; window/RecoveryWriter writes it on a thread of its own, so writing
// never holds up typing.
#pragma once

#include "storage/RecoveryFile.h"

class PnTextView;
class StorageHost;
class YearViews;

// The record as a save would write the year now: the year text with every changed
// pane in its day (single-day windows' panes given in their place), and their runs.
// False when the year file window could not be locked (the next tick tries again).
bool TakeRecoverySnapshot(YearViews& views, PnTextView* fileText, PnTextView* const panes[7],
                          StorageHost& host, RecoveryRecord* record);
