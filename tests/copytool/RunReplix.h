// Runs the built Replix program in a folder and collects what it says and its status.
#pragma once

#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/platform/storage/OtherUser.h"

struct ReplixRun {
  std::string out;
  std::string err;
  int status = -1;
};

inline std::string Drain(int fd)
{
  std::string text;
  char buffer[4096];
  ssize_t count;
  while ((count = read(fd, buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<size_t>(count));
  close(fd);
  return text;
}

// Runs program (a path, or a name found on PATH) in folder; with asOther, as the
// unprivileged second user (OtherUser.h).
inline ReplixRun RunProgram(const std::string& folder, std::string program,
                            const std::vector<std::string>& args, bool asOther = false)
{
  std::vector<char*> argv;
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& arg : copies)
    argv.push_back(arg.data());
  argv.push_back(nullptr);

  int out[2];
  int err[2];
  ReplixRun run;
  if (pipe(out) != 0 || pipe(err) != 0)
    return run;
  pid_t child = fork();
  if (child == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    int input = open("/dev/null", O_RDONLY);
    dup2(input, 0);
    // A copy that hangs ends with SIGALRM instead of holding up the tests.
    alarm(60);
    if (asOther && !OtherUser::Become())
      _exit(126);
    if (chdir(folder.c_str()) == 0)
      execvp(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  // These programs write little (Replix nothing to stderr), so reading stdout to its
  // end before stderr cannot block.
  run.out = Drain(out[0]);
  run.err = Drain(err[0]);
  int status = 0;
  waitpid(child, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// Runs Replix in folder; with asOther, as the unprivileged second user.
inline ReplixRun RunReplix(const std::string& folder, const std::vector<std::string>& args,
                           bool asOther = false)
{
  return RunProgram(folder, REPLIX_PATH, args, asOther);
}
