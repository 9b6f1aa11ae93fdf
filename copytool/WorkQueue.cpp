/*
 * Keeps jobs in fJobs in the order the walk pushed them, and in fWaiting bare pointers to the
 * copies no worker has taken. A worker pairs each Take with an Ended; the walk's thread removes
 * ready jobs from the head in Tell, as it pushes or drains. fLock guards both lists and the byte
 * count.
 */
#include "WorkQueue.h"

#include <cstdio>

namespace {

// What a job costs besides its own size: a guess at what its copy will say.
constexpr size_t kSaidAllowance = 256;

} // namespace

WorkQueue::WorkQueue(size_t maxJobs, size_t maxBytes) : fMaxJobs(maxJobs), fMaxBytes(maxBytes) {}

void WorkQueue::PushCopy(FileCopy&& copy)
{
  auto job = std::make_unique<Job>();
  // Sized before the move below, which leaves copy without its shown paths.
  job->charge = sizeof(Job) + sizeof(BNode) + kSaidAllowance + copy.name.size() +
                copy.sourceShown->OwnSize() + copy.targetShown->OwnSize();
  job->copy = std::move(copy);
  Push(std::move(job), true);
}

void WorkQueue::PushStep(Step step)
{
  {
    std::lock_guard lock(fLock);
    // Nothing before it: its turn has come.
    if (fJobs.empty()) {
      // Runs with fLock held, so a step must not call back into the queue.
      Report direct;
      fResult |= step(direct);
      return;
    }
  }
  auto job = std::make_unique<Job>();
  job->charge = sizeof(Job);
  job->step = std::move(step);
  Push(std::move(job), false);
}

void WorkQueue::PushText(std::string&& text)
{
  {
    std::lock_guard lock(fLock);
    if (fJobs.empty()) {
      fwrite(text.data(), 1, text.size(), stdout);
      return;
    }
  }
  auto job = std::make_unique<Job>();
  job->charge = sizeof(Job) + text.size();
  job->said = std::move(text);
  // No worker ends this job; unless it starts out done, it would block the head forever.
  job->done = true;
  Push(std::move(job), false);
}

void WorkQueue::Push(std::unique_ptr<Job> job, bool forWorker)
{
  Tell(false);
  std::unique_lock lock(fLock);
  // An empty queue takes any job, even one charged above fMaxBytes, which could otherwise never
  // enter. With fMaxBytes 1000 and fBytes 900, a charge of 200 waits for the head to be told.
  while (!fJobs.empty() && (fJobs.size() >= fMaxJobs || fBytes + job->charge > fMaxBytes)) {
    fEnded.wait(lock, [&] { return Ready(*fJobs.front()); });
    lock.unlock();
    Tell(false);
    lock.lock();
  }
  fBytes += job->charge;
  if (forWorker) {
    job->folder = job->copy.into.get();
    // Only the last run is extended: entries of A, B, then A again make three runs, so the first
    // job of the first run stays the oldest untaken copy.
    if (fWaiting.empty() || fWaiting.back().folder != job->folder)
      fWaiting.push_back(Run{job->folder, {}});
    fWaiting.back().waiting.push_back(job.get());
  }
  fJobs.push_back(std::move(job));
  lock.unlock();
  if (forWorker)
    fWork.notify_one();
}

void WorkQueue::Tell(bool untilEmpty)
{
  for (;;) {
    std::unique_ptr<Job> job;
    {
      std::unique_lock lock(fLock);
      if (untilEmpty)
        fEnded.wait(lock, [&] { return fJobs.empty() || Ready(*fJobs.front()); });
      if (fJobs.empty() || !Ready(*fJobs.front()))
        return;
      // Taken out under the lock but told outside it, so workers go on meanwhile.
      job = std::move(fJobs.front());
      fJobs.pop_front();
      fBytes -= job->charge;
      if (fStarving) {
        fStarving = false;
        fWork.notify_all();
      }
    }
    if (job->step) {
      Report direct;
      job->result = job->step(direct);
    } else {
      fwrite(job->said.data(), 1, job->said.size(), stdout);
    }
    fResult |= job->result;
  }
}

int WorkQueue::Drain()
{
  Tell(true);
  int result = fResult;
  fResult = 0;
  return result;
}

WorkQueue::Job* WorkQueue::Take()
{
  std::unique_lock lock(fLock);
  // What copies say counts against the queue's bytes: past them, only the copy at the
  // head is taken, whose end lets the walk tell and let go of the others.
  auto headWaiting = [this] {
    return !fJobs.empty() && fJobs.front().get() == fWaiting.front().waiting.front();
  };
  fWork.wait(lock, [&] {
    if (fClosed)
      return true;
    if (fWaiting.empty())
      return false;
    if (fBytes <= fMaxBytes || headWaiting())
      return true;
    fStarving = true;
    return false;
  });
  // Closing drops nothing: copies still waiting are handed out before null is returned.
  if (fWaiting.empty())
    return nullptr;
  if (fBytes > fMaxBytes) {
    Job* head = fWaiting.front().waiting.front();
    fWaiting.front().waiting.pop_front();
    if (fWaiting.front().waiting.empty())
      fWaiting.pop_front();
    fBusy[head->folder]++;
    return head;
  }
  auto busyIn = [this](const BDirectory* folder) {
    auto found = fBusy.find(folder);
    return found == fBusy.end() ? 0 : found->second;
  };
  auto chosen = fWaiting.begin();
  int fewest = busyIn(chosen->folder);
  // A tie keeps the earlier run, and an idle folder ends the search: busy counts 2, 1, 1 choose
  // the second run.
  for (auto run = chosen + 1; run != fWaiting.end() && fewest > 0; ++run) {
    int busy = busyIn(run->folder);
    if (busy < fewest) {
      chosen = run;
      fewest = busy;
    }
  }
  Job* job = chosen->waiting.front();
  chosen->waiting.pop_front();
  if (chosen->waiting.empty())
    fWaiting.erase(chosen);
  fBusy[job->folder]++;
  return job;
}

void WorkQueue::Ended(Job* job, int result)
{
  {
    std::lock_guard lock(fLock);
    job->result = result;
    job->done = true;
    // Added to both, since Tell takes the whole charge off fBytes. Once the lock is released the
    // walk may free the job.
    job->charge += job->said.size();
    fBytes += job->said.size();
    if (--fBusy[job->folder] == 0)
      fBusy.erase(job->folder);
  }
  fEnded.notify_one();
}

void WorkQueue::Close()
{
  {
    std::lock_guard lock(fLock);
    fClosed = true;
  }
  fWork.notify_all();
}
