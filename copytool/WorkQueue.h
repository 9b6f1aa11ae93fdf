// The bounded queue between the walk of a tree and the workers that copy its files.
//
// The walk puts in jobs in its own order: a file to copy (taken by the first free
// worker), a text to tell, or a step (a folder's finishing) that must wait until every
// job before it has ended. Jobs leave the queue only at its head, in that same order:
// what a copy said is printed then, and a step runs then, on the walk's thread. So the
// output is the walk's own, whichever copy ends first, and a folder is finished only
// after its last entry.
//
// Copies are taken out of order, folder by folder (see fWaiting), but always told in it.
//
// The queue holds at most a fixed number of jobs and of bytes (names, and what the jobs
// said): a walk that runs ahead waits for the head to end, and workers whose copies have
// said much take only the head's, so no tree makes it hold more than that and what each
// worker's copy in hand says.
//
// Room on the disk. Copies made at once, out of the walk's order, must not change which
// files fit when the disk fills up. Each copy counts what it may take (its data in whole
// blocks, and one block more); copies are taken side by side only while the room the
// target's file system reports holds everything handed out up to the furthest copy
// taken. Past that the queue goes one at a time for good: each copy is taken only when
// no other is in hand, in the walk's order, and the walk itself copies everything after
// (OneAtATime). A copy that still ran out of room while others were being written (the
// disk filled from elsewhere) is not told but tried again in its turn.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unordered_map>

#include <Directory.h>
#include <Node.h>

#include "copytool/Report.h"
#include "copytool/ShownPath.h"

class WorkQueue {
public:
  // A listed entry that is no folder, with everything its copy needs: the node the walk
  // opened and looked at, and the two folders, held open until the copy ends.
  struct FileCopy {
    std::unique_ptr<BNode> node;
    struct stat st {};
    std::shared_ptr<const BDirectory> from;
    std::shared_ptr<const BDirectory> into;
    std::string name;
    ShownPath::Ref sourceShown;
    ShownPath::Ref targetShown;
    // What the target folder's default access list allows (Copier.h: all bits set for a
    // folder without one).
    mode_t listAllows = ~mode_t(0);
  };
  // Runs once every job before it has ended; tells what it has to say at once.
  using Step = std::function<int(Report& report)>;

  struct Job {
    FileCopy copy;
    const BDirectory* folder = nullptr; // the copy's target folder, as long as it is queued
    Step step;
    std::string said;
    int result = 0;
    bool done = false;
    size_t charge = 0;
    // Room on the disk: what this copy may take, and what every copy up to it may take.
    uint64_t room = 0;
    uint64_t roomUpTo = 0;
    uint64_t order = 0; // among the copies, in the walk's order
    bool alone = false; // taken while no other copy was in hand
  };

  WorkQueue(size_t maxJobs, size_t maxBytes);

  // The walk's side (one thread). Each may wait for room.
  void PushCopy(FileCopy&& copy);
  void PushStep(Step step);
  void PushText(std::string&& text);
  // Waits for every job and tells it: the results of all jobs since the last Drain, or'ed.
  int Drain();
  // The walk made a folder: it takes room on the disk too.
  void NoteFolder();
  // True once copies go one at a time: the walk then drains and copies the rest itself.
  bool OneAtATime() const;
  // From now on, one at a time (the walk met a full disk itself).
  void GoOneAtATime();

  // The workers' side: the next copy to make (null once the queue is closed), and its end.
  Job* Take();
  void Ended(Job* job, int result);
  // Instead of Ended, for a copy that ran out of room: true when it was taken beside
  // others and so goes back to be tried again in its turn, one at a time (what it said
  // is dropped); false when it was alone, and its failure stands.
  bool TryAgain(Job* job);
  // No more copies: every worker's Take returns null.
  void Close();

private:
  static bool Ready(const Job& job) { return job.done || job.step; }
  void Push(std::unique_ptr<Job> job, bool forWorker);
  // Tells the jobs at the head that have ended and runs the steps that reached it;
  // with untilEmpty, waits until nothing is left.
  void Tell(bool untilEmpty);
  struct Run;
  // Takes the earliest copy no worker has in hand out of the waiting ones, or null.
  Job* TakeEarliest();
  Job* TakeFrom(std::deque<Run>::iterator run);
  // The run a worker takes from, or end() when none may be taken now.
  std::deque<Run>::iterator Chosen();
  // True when taking job beside the copies in hand keeps within the disk's room, looking
  // at the room again where the last look no longer tells.
  bool RoomFor(const Job& job);
  Job* Hand(Job* job, bool alone);
  void Release(Job* job);
  // The walk waits until job has ended (fLock held through lock).
  void WaitFor(std::unique_lock<std::mutex>& lock, const Job* job);

  const size_t fMaxJobs;
  const size_t fMaxBytes;
  mutable std::mutex fLock;
  std::condition_variable fWork;  // a copy is waiting, or the queue closed
  std::condition_variable fEnded; // the job the walk waits for ended
  std::deque<std::unique_ptr<Job>> fJobs;
  // The copies no worker has taken yet, in runs of one target folder each: a worker takes
  // from the run whose folder the fewest workers write in (the earliest of those), and
  // from none where two write already, as creations in one folder wait for each other in
  // the file system. A worker that waits is woken for a new folder, not for each copy.
  struct Run {
    const BDirectory* folder;
    std::deque<Job*> waiting;
  };
  std::deque<Run> fWaiting;
  std::deque<Job*> fAgain; // copies to try again, in the walk's order
  std::unordered_map<const BDirectory*, int> fBusy;
  int fInHand = 0;
  size_t fBytes = 0;
  bool fClosed = false;
  bool fStarving = false;        // a worker waits for the queue's bytes to go down
  int fIdle = 0;                 // workers that wait with nothing to take
  const Job* fAwaited = nullptr; // the job the walk waits for
  unsigned fPushes = 0;          // the walk's thread alone
  int fResult = 0;               // the walk's thread alone

  // Room on the disk, in the walk's order of copies: what all copies pushed may take,
  // what those told may have taken, the furthest taken, and the room as last looked at
  // (plus what had been told then).
  uint64_t fRoomPushed = 0;
  uint64_t fRoomTold = 0;
  uint64_t fRoomTaken = 0;
  uint64_t fCopiesPushed = 0;
  uint64_t fCopiesTold = 0;
  uint64_t fCopiesTaken = 0;
  bool fLooked = false;
  uint64_t fRoomBudget = 0;
  uint64_t fNodesBudget = 0;
  uint64_t fToldAtLook = 0;
  std::atomic<bool> fOneAtATime{false};
};
