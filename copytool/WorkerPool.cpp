#include "WorkerPool.h"

#include <algorithm>
#include <sched.h>
#include <system_error>

#include "copytool/Copier.h"
#include "copytool/InterruptCleanup.h"
#include "copytool/Report.h"
#include "copytool/WorkQueue.h"

namespace {

// Past a few, workers mostly wait for each other: in the file system, where a folder's
// entries are made one at a time and a waiting creation spins on the processor, and in
// the memory the page cache copies through. Each still costs processor time. Five copy a
// tree of small files in a quarter of one thread's time at about its processor time.
constexpr unsigned kMostWorkers = 5;

} // namespace

unsigned WorkerPool::DefaultCount()
{
  // The processors this process may run on, which may be fewer than the machine has.
  cpu_set_t allowed;
  unsigned cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0
                       ? static_cast<unsigned>(CPU_COUNT(&allowed))
                       : std::thread::hardware_concurrency();
  return std::clamp(cores, 1u, kMostWorkers);
}

WorkerPool::WorkerPool(WorkQueue& queue, const ReplixOptions& options, mode_t umask, unsigned count)
    : fQueue(queue)
{
  count = std::clamp(count, 1u, std::min<unsigned>(kMostWorkers, InterruptCleanup::kPlaces - 1));
  // The workers start with the signals blocked: the walk's thread handles them.
  sigset_t saved;
  InterruptCleanup::BlockSignals(&saved);
  for (unsigned i = 0; i < count; i++) {
    fCopiers.push_back(std::make_unique<Copier>(options, umask));
    Copier& copier = *fCopiers.back();
    try {
      fThreads.emplace_back([this, &copier, i] { Work(copier, static_cast<int>(i) + 1); });
    } catch (const std::system_error&) {
      // The system gives no more threads: the ones there are do the work.
      fCopiers.pop_back();
      break;
    }
  }
  InterruptCleanup::RestoreSignals(saved);
}

WorkerPool::~WorkerPool()
{
  fQueue.Close();
  for (std::thread& thread : fThreads)
    thread.join();
}

void WorkerPool::Work(Copier& copier, int place)
{
  InterruptCleanup::ServeAs(place);
  while (WorkQueue::Job* job = fQueue.Take()) {
    WorkQueue::FileCopy& copy = job->copy;
    Report report(&job->said);
    int result = copier.CopyListed(copy, report);
    // Copies made beside it may have taken the room it needed: it is tried again in its
    // turn, alone, as the walk in one thread would have made it.
    if (copier.RanOutOfRoom() && fQueue.TryAgain(job))
      continue;
    // The descriptors go back before the walk, which may be waiting for them, hears.
    copy.node.reset();
    copy.from.reset();
    copy.into.reset();
    fQueue.Ended(job, result);
  }
}
