// Writes the week window's recovery records (storage/RecoveryFile) on a thread of its
// own, so that neither making nor writing them holds up typing: the window thread hands
// over what it took (window/RecoverySnapshot), and this thread merges the week into
// the year, flattens the runs and writes the file.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <SupportDefs.h>

#include "window/RecoverySnapshot.h"

// Writes records on a thread of its own, the newest one only.
class RecoveryWriter {
public:
  explicit RecoveryWriter(std::string folder);
  ~RecoveryWriter();
  RecoveryWriter(const RecoveryWriter&) = delete;
  RecoveryWriter& operator=(const RecoveryWriter&) = delete;

  // Hands the record to the writing thread; a record still waiting is replaced.
  void Submit(PendingRecord record);
  // Makes and writes the record at once, on the caller's thread, after any write
  // under way.
  status_t WriteNow(PendingRecord record);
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
  std::optional<PendingRecord> fWaiting;
  bool fWriting = false;
  bool fStopping = false;
  bool fHasRecord = false; // the UI thread's own
  std::thread fThread;
};
