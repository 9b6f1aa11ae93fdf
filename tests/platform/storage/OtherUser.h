// Parts of a test acted out by a second, unprivileged user of the machine (nobody,
// 65534), in a child process. Changing user needs root: tests skip without it.
#pragma once

#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

constexpr uid_t kOtherUser = 65534;

inline bool can_act_as_other_user()
{
  return geteuid() == 0;
}

// Runs act as the other user and gives its result (0 to 125), or -1 when the child could
// not change user or did not end normally.
inline int as_other_user(const std::function<int()>& act)
{
  pid_t child = fork();
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0)
      _exit(126);
    _exit(act());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) == 126)
    return -1;
  return WEXITSTATUS(status);
}
