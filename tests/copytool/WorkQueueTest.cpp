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

// A copy that ran out of room while others were written is tried again in its turn, alone,
// and what it said the first time is dropped; from then on no two copies are in hand at
// once, and the walk still tells everything in its order.
TEST(WorkQueueTest, CopiesThatRanOutOfRoomAreTriedAgainAloneInTheirTurn)
{
  constexpr int kCopies = 200;
  WorkQueue queue(16, 1 << 20);
  std::atomic<int> inHand{0};
  std::atomic<int> mostInHandAlone{0};
  std::atomic<bool> triedAgain{false};
  std::vector<std::atomic<int>> attempts(kCopies);
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; w++)
    workers.emplace_back([&] {
      while (WorkQueue::Job* job = queue.Take()) {
        int now = ++inHand;
        if (job->alone)
          mostInHandAlone = std::max(mostInHandAlone.load(), now);
        int index = std::stoi(job->copy.name);
        attempts[index]++;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        job->said = "copy " + job->copy.name + (job->alone ? " alone\n" : "\n");
        inHand--;
        if (index % 7 == 3 && queue.TryAgain(job)) {
          triedAgain = true;
          continue;
        }
        queue.Ended(job, 0);
      }
    });

  TempFolder folder;
  std::string captured = folder / "told";
  fflush(stdout);
  int saved = dup(1);
  int into = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(into, 1);
  close(into);
  auto target = std::make_shared<BDirectory>();
  for (int i = 0; i < kCopies; i++) {
    WorkQueue::FileCopy copy;
    copy.into = target;
    copy.name = std::to_string(i);
    copy.sourceShown = ShownPath::Given("s");
    copy.targetShown = ShownPath::Given("t");
    queue.PushCopy(std::move(copy));
  }
  queue.Drain();
  fflush(stdout);
  dup2(saved, 1);
  close(saved);
  queue.Close();
  for (std::thread& worker : workers)
    worker.join();

  ASSERT_TRUE(triedAgain);
  EXPECT_TRUE(queue.OneAtATime());
  EXPECT_EQ(mostInHandAlone, 1);
  std::string told = ReadWhole(captured);
  size_t at = 0;
  for (int i = 0; i < kCopies; i++) {
    std::string line = "copy " + std::to_string(i);
    size_t found = told.find(line + (attempts[i] > 1 ? " alone\n" : ""), at);
    ASSERT_EQ(found, at) << "copy " << i << " in:\n" << told;
    at = told.find('\n', found) + 1;
    EXPECT_LE(attempts[i], 2) << i;
  }
  EXPECT_EQ(at, told.size());
}

} // namespace
