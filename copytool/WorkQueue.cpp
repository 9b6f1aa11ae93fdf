#include "WorkQueue.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <sys/statvfs.h>

namespace {

// What a job costs besides its own size: a guess at what its copy will say.
constexpr size_t kSaidAllowance = 256;

// Room on the disk: a block is counted for each copy's own entry and each folder the walk
// makes, and this much is kept spare for what no count sees (attribute stores, the
// file system's own records).
constexpr uint64_t kBlock = 4096;
constexpr uint64_t kSpareRoom = 2 << 20;
constexpr uint64_t kSpareNodes = 256;
constexpr uint64_t kUnlimited = std::numeric_limits<uint64_t>::max() / 2;

// The file system makes one folder's entries one at a time, and a creation that waits
// for another spins on the processor meanwhile: two writers in one folder keep it busy.
constexpr int kMostInOneFolder = 2;

// How many pushes go by between two looks at what has ended at the head.
constexpr unsigned kTellEvery = 32;

uint64_t RoomOf(const struct stat& st)
{
  // A sparse file's copy takes its data blocks, not its length.
  uint64_t data = std::min<uint64_t>(static_cast<uint64_t>(std::max<off_t>(st.st_size, 0)),
                                     static_cast<uint64_t>(st.st_blocks) * 512);
  return (data + kBlock - 1) / kBlock * kBlock + kBlock;
}

} // namespace

WorkQueue::WorkQueue(size_t maxJobs, size_t maxBytes) : fMaxJobs(maxJobs), fMaxBytes(maxBytes) {}

void WorkQueue::PushCopy(FileCopy&& copy)
{
  auto job = std::make_unique<Job>();
  job->charge = sizeof(Job) + sizeof(BNode) + kSaidAllowance + copy.name.size() +
                copy.sourceShown->OwnSize() + copy.targetShown->OwnSize();
  job->room = RoomOf(copy.st);
  job->copy = std::move(copy);
  Push(std::move(job), true);
}

void WorkQueue::NoteFolder()
{
  std::lock_guard lock(fLock);
  fRoomPushed += kBlock;
  fCopiesPushed++;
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
  // What has ended at the head is told now and then, not at every push: telling takes the
  // lock the workers take too.
  if (++fPushes % kTellEvery == 0)
    Tell(false);
  std::unique_lock lock(fLock);
  // A full queue lets the walk go on only once an eighth of it has been told. It waits for
  // the last job of that eighth, not for each one before it, so that it is woken about
  // once for every eighth of the queue, not for every copy that ends.
  const size_t resume = fMaxJobs - std::max<size_t>(1, fMaxJobs / 8);
  if (!fJobs.empty() && (fJobs.size() >= fMaxJobs || fBytes + job->charge > fMaxBytes)) {
    while (!fJobs.empty() && (fJobs.size() > resume || fBytes + job->charge > fMaxBytes)) {
      size_t deep = fJobs.size() > resume ? fJobs.size() - resume - 1 : 0;
      Job* awaited = fJobs[deep].get();
      if (Ready(*awaited))
        awaited = fJobs.front().get();
      WaitFor(lock, awaited);
      lock.unlock();
      Tell(false);
      lock.lock();
    }
  }
  fBytes += job->charge;
  if (forWorker) {
    fRoomPushed += job->room;
    job->roomUpTo = fRoomPushed;
    job->order = ++fCopiesPushed;
    job->folder = job->copy.into.get();
    if (fWaiting.empty() || fWaiting.back().folder != job->folder)
      fWaiting.push_back(Run{job->folder, {}});
    fWaiting.back().waiting.push_back(job.get());
  }
  bool wake = forWorker && (fIdle > 0 || fWaiting.back().waiting.size() == 1);
  fJobs.push_back(std::move(job));
  lock.unlock();
  // A worker waits for work, or for a folder with room for it: a new folder has room.
  if (wake)
    fWork.notify_one();
}

void WorkQueue::WaitFor(std::unique_lock<std::mutex>& lock, const Job* job)
{
  fAwaited = job;
  fEnded.wait(lock, [&] { return Ready(*job); });
  fAwaited = nullptr;
}

void WorkQueue::Tell(bool untilEmpty)
{
  for (;;) {
    std::unique_ptr<Job> job;
    {
      std::unique_lock lock(fLock);
      if (untilEmpty && !fJobs.empty())
        WaitFor(lock, fJobs.front().get());
      if (fJobs.empty() || !Ready(*fJobs.front()))
        return;
      job = std::move(fJobs.front());
      fJobs.pop_front();
      fBytes -= job->charge;
      if (job->order != 0) {
        fRoomTold = job->roomUpTo;
        fCopiesTold = job->order;
      }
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

bool WorkQueue::OneAtATime() const
{
  return fOneAtATime.load(std::memory_order_relaxed);
}

void WorkQueue::GoOneAtATime()
{
  fOneAtATime = true;
  fWork.notify_all();
}

WorkQueue::Job* WorkQueue::TakeEarliest()
{
  Job* waiting = fWaiting.empty() ? nullptr : fWaiting.front().waiting.front();
  Job* again = fAgain.empty() ? nullptr : fAgain.front();
  if (waiting == nullptr && again == nullptr)
    return nullptr;
  if (waiting == nullptr || (again != nullptr && again->order < waiting->order)) {
    fAgain.pop_front();
    return again;
  }
  return TakeFrom(fWaiting.begin());
}

WorkQueue::Job* WorkQueue::TakeFrom(std::deque<Run>::iterator run)
{
  Job* job = run->waiting.front();
  run->waiting.pop_front();
  if (run->waiting.empty())
    fWaiting.erase(run);
  return job;
}

std::deque<WorkQueue::Run>::iterator WorkQueue::Chosen()
{
  // What copies say counts against the queue's bytes: past them, only the copy at the
  // head is taken, whose end lets the walk tell and let go of the others.
  if (fBytes > fMaxBytes) {
    Job* head = fWaiting.front().waiting.front();
    return !fJobs.empty() && fJobs.front().get() == head ? fWaiting.begin() : fWaiting.end();
  }
  auto busyIn = [this](const BDirectory* folder) {
    auto found = fBusy.find(folder);
    return found == fBusy.end() ? 0 : found->second;
  };
  auto chosen = fWaiting.begin();
  int fewest = busyIn(chosen->folder);
  for (auto run = chosen + 1; run != fWaiting.end() && fewest > 0; ++run) {
    int busy = busyIn(run->folder);
    if (busy < fewest) {
      chosen = run;
      fewest = busy;
    }
  }
  // More writers in one folder would mostly wait for each other there.
  return fewest < kMostInOneFolder ? chosen : fWaiting.end();
}

WorkQueue::Job* WorkQueue::Hand(Job* job, bool alone)
{
  fBusy[job->folder]++;
  fInHand++;
  job->alone = alone;
  fRoomTaken = std::max(fRoomTaken, job->roomUpTo);
  fCopiesTaken = std::max(fCopiesTaken, job->order);
  return job;
}

bool WorkQueue::RoomFor(const Job& job)
{
  const uint64_t room = std::max(fRoomTaken, job.roomUpTo) + kSpareRoom;
  const uint64_t nodes = std::max(fCopiesTaken, job.order) + kSpareNodes;
  auto fits = [&] { return room <= fRoomBudget && nodes <= fNodesBudget; };
  if (fLooked && (fits() || fToldAtLook == fRoomTold))
    return fits();
  // Everything told since the last look has taken what it takes: the room left now, with
  // that, is what all copies may take from the start.
  struct statvfs vfs;
  fLooked = true;
  fToldAtLook = fRoomTold;
  if (job.copy.into == nullptr || fstatvfs(job.copy.into->Descriptor(), &vfs) != 0) {
    fRoomBudget = fNodesBudget = kUnlimited;
    return true;
  }
  fRoomBudget = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize + fRoomTold;
  fNodesBudget = vfs.f_files == 0 ? kUnlimited : static_cast<uint64_t>(vfs.f_favail) + fCopiesTold;
  return fits();
}

WorkQueue::Job* WorkQueue::Take()
{
  std::unique_lock lock(fLock);
  for (;;) {
    if (fOneAtATime) {
      if (fInHand == 0) {
        if (Job* job = TakeEarliest())
          return Hand(job, true);
      }
    } else if (!fWaiting.empty()) {
      auto run = Chosen();
      if (run != fWaiting.end()) {
        if (RoomFor(*run->waiting.front()))
          return Hand(TakeFrom(run), false);
        // The room left might not hold what was handed out up to here: one at a time.
        fOneAtATime = true;
        continue;
      }
      if (fBytes > fMaxBytes)
        fStarving = true;
    }
    if (fClosed && fWaiting.empty() && fAgain.empty())
      return nullptr;
    bool idle = fWaiting.empty();
    fIdle += idle;
    fWork.wait(lock);
    fIdle -= idle;
  }
}

void WorkQueue::Release(Job* job)
{
  if (--fBusy[job->folder] == 0)
    fBusy.erase(job->folder);
  fInHand--;
}

void WorkQueue::Ended(Job* job, int result)
{
  bool walk;
  {
    std::lock_guard lock(fLock);
    job->result = result;
    job->done = true;
    job->charge += job->said.size();
    fBytes += job->said.size();
    Release(job);
    walk = fAwaited == job;
  }
  // One at a time, a worker waits for this one to end; else the worker that ended it
  // takes the next itself.
  bool wake = fOneAtATime;
  if (walk)
    fEnded.notify_one();
  if (wake)
    fWork.notify_one();
}

bool WorkQueue::TryAgain(Job* job)
{
  {
    std::lock_guard lock(fLock);
    if (job->alone)
      return false;
    job->said.clear();
    Release(job);
    auto at = std::find_if(fAgain.begin(), fAgain.end(),
                           [job](const Job* other) { return other->order > job->order; });
    fAgain.insert(at, job);
    fOneAtATime = true;
  }
  fWork.notify_all();
  return true;
}

void WorkQueue::Close()
{
  {
    std::lock_guard lock(fLock);
    fClosed = true;
  }
  fWork.notify_all();
}
