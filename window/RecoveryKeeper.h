// Keeps the recovery record (storage/RecoveryFile) of the week window's unsaved
// changes. The week window ticks it from its pulse; a record is taken once the typing
// has rested for half a second, and at the latest 1.5 seconds after the first change
// it has not written, so a record is never more than two seconds behind the last
// change and is not written on every key. Taking a record (TakeRecoverySnapshot) is a
// copy of the texts and runs on the window's thread; the file is written by a thread
// of its own, so writing never holds up typing.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <SupportDefs.h>

#include "storage/RecoveryFile.h"

class PnTextView;
class StorageHost;
class YearViews;

// When a record is due, from the count of edits and the clock alone.
class RecoverySchedule {
public:
  static constexpr bigtime_t kRest = 500000;
  static constexpr bigtime_t kLongest = 1500000;

  // A tick: editCount is the count of edits so far, now the clock. True when a record
  // should be taken now.
  bool Due(uint64 editCount, bigtime_t now);
  // A record holding the edits up to editCount was taken (or they were saved).
  void Taken(uint64 editCount);
  // The count of edits the last record (or save) held.
  uint64 TakenCount() const { return fTaken; }

private:
  uint64 fSeen = 0;
  uint64 fTaken = 0;
  bigtime_t fLastChange = 0;
  bigtime_t fFirstUntaken = 0;
  bool fPending = false;
};

// The record as a save would write the year now: the year text with every changed
// pane in its day (single-day windows' panes given in their place), and their runs.
// False when the year file window could not be locked (the next tick tries again).
bool TakeRecoverySnapshot(YearViews& views, PnTextView* fileText, PnTextView* const panes[7],
                          StorageHost& host, RecoveryRecord* record);

// Writes records on a thread of its own, the newest one only.
class RecoveryWriter {
public:
  explicit RecoveryWriter(std::string folder);
  ~RecoveryWriter();
  RecoveryWriter(const RecoveryWriter&) = delete;
  RecoveryWriter& operator=(const RecoveryWriter&) = delete;

  // Hands the record to the writing thread; a record still waiting is replaced.
  void Submit(RecoveryRecord record);
  // Writes the record at once, on the caller's thread, after any write under way.
  status_t WriteNow(const RecoveryRecord& record);
  // Drops a waiting record, waits for one being written, and removes the record file.
  void Remove();
  // Waits until nothing is waiting or being written (tests, benchmarks).
  void Flush();
  // Whether a record was handed over since the last Remove.
  bool HasRecord() const { return fHasRecord; }
  const std::string& Folder() const { return fFolder; }

private:
  void Run();

  std::string fFolder;
  std::mutex fLock;
  std::condition_variable fChanged;
  std::optional<RecoveryRecord> fWaiting;
  bool fWriting = false;
  bool fStopping = false;
  bool fHasRecord = false; // the window thread's own
  std::thread fThread;
};
