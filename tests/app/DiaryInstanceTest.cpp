// One diary per user and display: the real program started beside a running one (in
// this process, or a real process of its own) brings the running week window to the
// front and ends with 0; starts at the same moment give one diary; a killed diary's
// socket does not block the next start.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include <TestApp.h>

#include "DiaryFixture.h"
#include "app/DiaryEndpoint.h"
#include "app/PnApp.h"
#include "window/PnWindow.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class DiaryInstanceTest : public DiaryTest {
protected:
  void SetUp() override
  {
    DiaryTest::SetUp();
    // A runtime folder of this home's own, not the real session's.
    fs::create_directories(fHome / "run");
    fs::permissions(fHome / "run", fs::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", (fHome / "run").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The diaries started here are on the display named "offscreen".
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
  }

  void TearDown() override
  {
    for (pid_t pid : fStarted) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    DiaryTest::TearDown();
  }

  pid_t Launch()
  {
    char program[] = PN_DIARY_PROGRAM;
    char* argv[] = {program, nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0)
      return -1;
    fStarted.push_back(pid);
    return pid;
  }

  // The exit status once the process ended within the time, else nothing (waiting
  // all of it: for a diary that is to run on, the time is the test).
  std::optional<int> ExitWithin(pid_t pid, std::chrono::milliseconds limit)
  {
    // The process's descriptor becomes readable when it ends.
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (ended < 0) {
      ADD_FAILURE() << "no descriptor for process " << pid;
      return std::nullopt;
    }
    pollfd watch = {ended, POLLIN, 0};
    int ready = 0;
    do
      ready = ::poll(&watch, 1, static_cast<int>(limit.count()));
    while (ready < 0 && errno == EINTR);
    ::close(ended);
    int status = 0;
    if (ready != 1 || ::waitpid(pid, &status, WNOHANG) != pid)
      return std::nullopt;
    std::erase(fStarted, pid);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  void Kill(pid_t pid)
  {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    std::erase(fStarted, pid);
  }

  // The sockets of the running diaries of this home.
  std::vector<fs::path> Sockets() const
  {
    std::vector<fs::path> found;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(fHome / "run", ignored))
      if (entry.is_socket())
        found.push_back(entry.path());
    return found;
  }

  // Waits until a diary process listens (its socket is there and it is alive).
  bool Listening(pid_t pid)
  {
    for (int i = 0; i < 1000; ++i) {
      if (!Sockets().empty() && ::kill(pid, 0) == 0)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  std::vector<pid_t> fStarted;
};

TEST_F(DiaryInstanceTest, ASecondStartBringsTheRunningWeekWindowToTheFront)
{
  Start();
  std::unique_ptr<InstanceEndpoint> endpoint = MakeDiaryEndpoint();
  ASSERT_NE(endpoint, nullptr);
  ASSERT_EQ(endpoint->Claim(1000000), InstanceEndpoint::kFirst);
  endpoint->Listen([this] { app->PostMessage(PnApp::kMsgToFront); });
  Week()->Activate(false);
  TestApp::PumpUntilIdle();
  ASSERT_FALSE(Week()->IsActive());

  EXPECT_EQ(ExitWithin(Launch(), std::chrono::seconds(10)), 0);
  TestApp::PumpUntilIdle();
  EXPECT_TRUE(Week()->IsActive()) << "the week window came to the front";
  endpoint->StopListening();
}

TEST_F(DiaryInstanceTest, TwoRealStartsGiveOneDiaryAndAKilledOneBlocksNothing)
{
  const pid_t first = Launch();
  ASSERT_TRUE(Listening(first));
  EXPECT_EQ(ExitWithin(Launch(), std::chrono::seconds(10)), 0) << "the second start leaves";
  EXPECT_FALSE(ExitWithin(first, std::chrono::milliseconds(200))) << "the first runs on";

  Kill(first);
  ASSERT_EQ(Sockets().size(), 1u) << "the killed diary left its socket";
  const pid_t next = Launch();
  ASSERT_TRUE(Listening(next));
  EXPECT_FALSE(ExitWithin(next, std::chrono::milliseconds(300)))
      << "the stale socket did not block";
  EXPECT_EQ(ExitWithin(Launch(), std::chrono::seconds(10)), 0);
  Kill(next);
}

TEST_F(DiaryInstanceTest, StartsAtTheSameMomentGiveOneDiary)
{
  const pid_t one = Launch();
  const pid_t two = Launch();
  std::optional<int> oneLeft;
  std::optional<int> twoLeft;
  for (int i = 0; i < 500 && !oneLeft && !twoLeft; ++i) {
    oneLeft = ExitWithin(one, std::chrono::milliseconds(10));
    twoLeft = ExitWithin(two, std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(oneLeft || twoLeft) << "one of them leaves";
  EXPECT_EQ(oneLeft ? *oneLeft : *twoLeft, 0) << "and it leaves with 0";
  EXPECT_FALSE(ExitWithin(oneLeft ? two : one, std::chrono::milliseconds(300)))
      << "the other runs on";
  EXPECT_EQ(Sockets().size(), 1u);
}

TEST_F(DiaryInstanceTest, ADiaryOpenOnAnotherDisplayKeepsTheYearFilesToItself)
{
  const pid_t first = Launch();
  ASSERT_TRUE(Listening(first));
  ::setenv("DISPLAY", ":99", 1);
  const pid_t elsewhere = Launch();
  ::unsetenv("DISPLAY");
  EXPECT_EQ(ExitWithin(elsewhere, std::chrono::seconds(10)), 1) << "it does not start";
  EXPECT_FALSE(ExitWithin(first, std::chrono::milliseconds(100))) << "the first runs on";
}

} // namespace
