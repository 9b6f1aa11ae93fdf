// The workers of a parallel tree copy: threads that take files from the work queue and
// copy them, each with a copier of its own (its own transfer buffer and attribute
// buffers), so that they share nothing but the options and the queue.
#pragma once

#include <memory>
#include <sys/types.h>
#include <thread>
#include <vector>

#include "copytool/ReplixOptions.h"

class Copier;
class WorkQueue;

class WorkerPool {
public:
  // One worker a core, at most five.
  static unsigned DefaultCount();

  // Starts count workers on queue; umask is the process's, read once by its caller.
  WorkerPool(WorkQueue& queue, const ReplixOptions& options, mode_t umask, unsigned count);
  // How many workers there are: fewer than asked when the system gave no more threads,
  // none when it gave none.
  size_t Count() const { return fThreads.size(); }

  // Closes the queue and waits for the workers to end.
  ~WorkerPool();

  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

private:
  void Work(Copier& copier, int place);

  WorkQueue& fQueue;
  std::vector<std::unique_ptr<Copier>> fCopiers;
  std::vector<std::thread> fThreads;
};
