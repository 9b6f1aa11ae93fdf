// A second user on the machine, for the tests that play one: an unprivileged account
// (nobody) that a test running as root can become in a child process. Where the test
// cannot change user it says so, and the caller skips.
#pragma once

#include <functional>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

struct OtherUser {
  static constexpr uid_t kUid = 65534;
  static constexpr gid_t kGid = 65534;

  // True when this process may become the other user.
  static bool Available() { return geteuid() == 0; }
  static const char* WhyNot() { return "the test must run as root to act as a second user"; }

  // In a child process: becomes the other user for good; false when that failed.
  static bool Become()
  {
    return setgroups(0, nullptr) == 0 && setgid(kGid) == 0 && setuid(kUid) == 0 &&
           geteuid() == kUid;
  }

  // Runs act as the other user in a child process and gives its result (0 to 125), or -1
  // when the child could not change user or did not end normally.
  static int Run(const std::function<int()>& act)
  {
    pid_t child = fork();
    if (child == 0)
      _exit(Become() ? act() : 126);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 126)
      return -1;
    return WEXITSTATUS(status);
  }

  // Does action as the other user in a child process; true when it said so.
  template <typename Action> static bool Do(Action action)
  {
    return Run([&] { return action() ? 0 : 1; }) == 0;
  }

  // Gives path to the other user (the test process stays the owner of everything else).
  static bool Own(const std::string& path) { return lchown(path.c_str(), kUid, kGid) == 0; }
};
