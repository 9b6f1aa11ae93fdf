/*
 * Passes records through a one-place slot, fWaiting, to a thread that makes and writes them. fLock
 * guards the slot and the flags, and fChanged signals both a new record and a finished write.
 */
#include "window/RecoveryWriter.h"

#include <utility>

// fThread is declared last, so the lock, condition and flags exist before Run starts.
RecoveryWriter::RecoveryWriter(std::string folder)
    : fFolder(std::move(folder)), fThread([this] { Run(); })
{
}

RecoveryWriter::~RecoveryWriter()
{
  {
    std::lock_guard<std::mutex> lock(fLock);
    fStopping = true;
  }
  fChanged.notify_all();
  fThread.join();
}

void RecoveryWriter::Run()
{
  std::unique_lock<std::mutex> lock(fLock);
  for (;;) {
    fChanged.wait(lock, [this] { return fStopping || fWaiting.has_value(); });
    if (fWaiting.has_value()) {
      // A record waiting when the diary closes is still written: nothing is dropped.
      PendingRecord pending = std::move(*fWaiting);
      fWaiting.reset();
      fWriting = true;
      // Merging and writing run unlocked, so Submit does not wait for them.
      lock.unlock();
      RecoveryFile::Write(fFolder.c_str(), MakeRecoveryRecord(std::move(pending)));
      lock.lock();
      fWriting = false;
      fChanged.notify_all();
      continue;
    }
    // Reached only when stopping with the slot empty.
    return;
  }
}

void RecoveryWriter::Submit(PendingRecord record)
{
  fHasRecord = true;
  {
    std::lock_guard<std::mutex> lock(fLock);
    fWaiting = std::move(record);
  }
  fChanged.notify_all();
}

status_t RecoveryWriter::WriteNow(PendingRecord record)
{
  fHasRecord = true;
  std::unique_lock<std::mutex> lock(fLock);
  // Cleared before waiting, or the thread could take the older record while the wait has the lock
  // released.
  fWaiting.reset();
  fChanged.wait(lock, [this] { return !fWriting; });
  return RecoveryFile::Write(fFolder.c_str(), MakeRecoveryRecord(std::move(record)));
}

void RecoveryWriter::Remove()
{
  fHasRecord = false;
  std::unique_lock<std::mutex> lock(fLock);
  fWaiting.reset();
  fChanged.wait(lock, [this] { return !fWriting; });
  RecoveryFile::Remove(fFolder.c_str());
}

void RecoveryWriter::Flush()
{
  std::unique_lock<std::mutex> lock(fLock);
  fChanged.wait(lock, [this] { return !fWriting && !fWaiting.has_value(); });
}
