// The queue between the walk and the workers, driven without copying anything: jobs that
// end in any order are told in the order they came in, a step runs only once every job
// before it has ended, results reach Drain, and the walk never holds more jobs than the
// queue allows.
#include "copytool/WorkQueue.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/platform/storage/TempFolder.h"

namespace {

TEST(WorkQueueTest, JobsEndingInAnyOrderAreToldInTheirsAndStepsWaitForThoseBefore)
{
  constexpr int kCopies = 600;
  constexpr size_t kMaxJobs = 8;
  WorkQueue queue(kMaxJobs, 1 << 20);
  std::vector<std::atomic<bool>> ended(kCopies);
  std::atomic<int> pushed{0};
  std::atomic<int> endedCount{0};
  std::atomic<int> mostAhead{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; w++)
    workers.emplace_back([&, w] {
      std::mt19937 random(w);
      while (WorkQueue::Job* job = queue.Take()) {
        int index = std::stoi(job->copy.name);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 300));
        job->said = "copy " + job->copy.name + "\n";
        ended[index] = true;
        mostAhead = std::max(mostAhead.load(), pushed.load() - endedCount.load());
        endedCount++;
        queue.Ended(job, index % 97 == 50 ? 1 : 0);
      }
    });

  TempFolder folder;
  std::string captured = folder / "told";
  fflush(stdout);
  int saved = dup(1);
  int into = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(into, 1);
  close(into);

  std::string expected;
  auto target = std::make_shared<BDirectory>();
  bool stepsWaited = true;
  for (int i = 0; i < kCopies; i++) {
    if (i % 10 == 0) {
      queue.PushText("text " + std::to_string(i) + "\n");
      expected += "text " + std::to_string(i) + "\n";
    }
    if (i % 25 == 0) {
      queue.PushStep([&, i](Report& report) {
        for (int before = 0; before < i; before++)
          stepsWaited = stepsWaited && ended[before];
        report.Say("step %d\n", i);
        return 0;
      });
      expected += "step " + std::to_string(i) + "\n";
    }
    WorkQueue::FileCopy copy;
    copy.into = target;
    copy.name = std::to_string(i);
    copy.sourceShown = ShownPath::Given("s");
    copy.targetShown = ShownPath::Given("t");
    pushed++;
    queue.PushCopy(std::move(copy));
    expected += "copy " + std::to_string(i) + "\n";
  }
  int result = queue.Drain();
  fflush(stdout);
  dup2(saved, 1);
  close(saved);
  queue.Close();
  for (std::thread& worker : workers)
    worker.join();

  EXPECT_EQ(ReadWhole(captured), expected);
  EXPECT_TRUE(stepsWaited);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(endedCount, kCopies);
  // Texts and steps take places too: the copies never got further ahead than that.
  EXPECT_LE(mostAhead, static_cast<int>(kMaxJobs) + 1);
}

} // namespace
