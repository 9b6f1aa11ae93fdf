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
#pragma once

#include <condition_variable>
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
    struct stat st;
    std::shared_ptr<const BDirectory> from;
    std::shared_ptr<const BDirectory> into;
    std::string name;
    ShownPath::Ref sourceShown;
    ShownPath::Ref targetShown;
    mode_t listAllows; // what the target folder's default access list allows (Copier.h)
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
  };

  WorkQueue(size_t maxJobs, size_t maxBytes);

  // The walk's side (one thread). Each may wait for room.
  void PushCopy(FileCopy&& copy);
  void PushStep(Step step);
  void PushText(std::string&& text);
  // Waits for every job and tells it: the results of all jobs since the last Drain, or'ed.
  int Drain();

  // The workers' side: the next copy to make (null once the queue is closed), and its end.
  Job* Take();
  void Ended(Job* job, int result);
  // No more copies: every worker's Take returns null.
  void Close();

private:
  static bool Ready(const Job& job) { return job.done || job.step; }
  void Push(std::unique_ptr<Job> job, bool forWorker);
  // Tells the jobs at the head that have ended and runs the steps that reached it;
  // with untilEmpty, waits until nothing is left.
  void Tell(bool untilEmpty);

  const size_t fMaxJobs;
  const size_t fMaxBytes;
  std::mutex fLock;
  std::condition_variable fWork;  // a copy is waiting, or the queue closed
  std::condition_variable fEnded; // a copy ended
  std::deque<std::unique_ptr<Job>> fJobs;
  // The copies no worker has taken yet, in runs of one target folder each: a worker takes
  // from the run whose folder the fewest workers write in (the earliest of those), as
  // creations in one folder wait for each other in the file system.
  struct Run {
    const BDirectory* folder;
    std::deque<Job*> waiting;
  };
  std::deque<Run> fWaiting;
  std::unordered_map<const BDirectory*, int> fBusy;
  size_t fBytes = 0;
  bool fClosed = false;
  bool fStarving = false; // a worker waits for the queue's bytes to go down
  int fResult = 0;        // the walk's thread alone
};
