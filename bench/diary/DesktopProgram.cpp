/*
 * Runs one child process at a time in a temporary home and measures it. The constructor makes the
 * home, Start spawns the program with an environment built from scratch, and Kill ends it and
 * collects its processor time. fPid links them: it is above zero only between a successful Start
 * and the next Kill, so peak memory has to be read before Kill and processor time after it.
 */
#include "bench/diary/DesktopProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bench/diary/VirtualDisplay.h"

namespace fs = std::filesystem;

DesktopProgram::DesktopProgram(const VirtualDisplay& display) : fDisplay(display)
{
  char pattern[] = "/tmp/pn-desktop-XXXXXX";
  if (::mkdtemp(pattern) == nullptr)
    return;
  // Set only once the folder exists; an empty fHome makes Start refuse and leaves the destructor
  // nothing to remove.
  fHome = pattern;
  fs::create_directories(fs::path(fHome) / "run");
  fs::permissions(fs::path(fHome) / "run", fs::perms::owner_all);
}

DesktopProgram::~DesktopProgram()
{
  // The program must be gone before its home is removed, or it could still be writing there.
  Kill();
  if (!fHome.empty()) {
    std::error_code ignored;
    fs::remove_all(fHome, ignored);
  }
}

std::string DesktopProgram::DiaryFolder() const
{
  const fs::path folder = fs::path(fHome) / ".config" / "Plenna";
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::owner_all);
  return folder.string();
}

bool DesktopProgram::Start(const std::string& program, const std::vector<std::string>& arguments)
{
  if (fHome.empty())
    return false;
  const char* path = std::getenv("PATH");
  std::vector<std::string> environment = {
      "DISPLAY=" + fDisplay.Name(),
      "DBUS_SESSION_BUS_ADDRESS=" + fDisplay.BusAddress(),
      "HOME=" + fHome,
      "XDG_CONFIG_HOME=" + fHome + "/.config",
      "XDG_RUNTIME_DIR=" + fHome + "/run",
      std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin"),
  };
  // The programs' today is the benchmark's.
  if (const char* zone = std::getenv("TZ"))
    environment.push_back(std::string("TZ=") + zone);
  // These are pointers into the strings of `environment`, so its last entry must be added before
  // this point: growing the vector could move them.
  std::vector<char*> env;
  for (const std::string& entry : environment)
    env.push_back(const_cast<char*>(entry.c_str()));
  env.push_back(nullptr);
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // Takes effect before the program is executed, so a relative program path would be looked up
  // from the home.
  posix_spawn_file_actions_addchdir_np(&actions, fHome.c_str());
  // Read just before the spawn, so that the cost of starting the process counts.
  fStarted = Clock::now();
  if (::posix_spawn(&fPid, program.c_str(), &actions, nullptr, argv.data(), env.data()) != 0)
    fPid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return fPid > 0;
}

long DesktopProgram::PeakKb() const
{
  std::ifstream status("/proc/" + std::to_string(fPid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // The number follows the six characters of the label; strtol skips the blanks and stops at the
    // unit. A missing file or line gives 0.
    if (line.rfind("VmHWM:", 0) == 0)
      return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return 0;
}

void DesktopProgram::Kill()
{
  if (fPid <= 0)
    return;
  ::kill(fPid, SIGKILL);
  rusage usage{};
  ::wait4(fPid, nullptr, 0, &usage);
  // Seconds and microseconds are summed apart and need no carry: 0.7 s user and 0.6 s system give
  // 1,300,000 microseconds, 1.3 s.
  fCpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  // Makes the destructor's Kill do nothing after an earlier one, so a process number reused by the
  // system is not signalled.
  fPid = -1;
}
