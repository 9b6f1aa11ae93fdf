#include "app/ProgramRestart.h"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

constexpr char kSelf[] = "/proc/self/exe";

// The executable this process runs, as the system names it; empty when unknown.
std::string RunningProgramPath()
{
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = ::readlink(kSelf, buffer.data(), buffer.size());
    if (length < 0)
      return std::string();
    if (static_cast<size_t>(length) < buffer.size())
      return std::string(buffer.data(), static_cast<size_t>(length));
    buffer.resize(buffer.size() * 2);
  }
}

} // namespace

int RestartProgram()
{
  std::string path = RunningProgramPath();
  // A program replaced while it ran (an update) is started in its new version.
  constexpr std::string_view kDeleted = " (deleted)";
  if (path.size() > kDeleted.size() &&
      std::string_view(path).substr(path.size() - kDeleted.size()) == kDeleted)
    path.resize(path.size() - kDeleted.size());
  if (!path.empty()) {
    char* argv[] = {path.data(), nullptr};
    ::execve(path.c_str(), argv, environ);
  }
  // Where the name is gone, the running executable itself.
  char* argv[] = {const_cast<char*>(kSelf), nullptr};
  ::execve(kSelf, argv, environ);
  return errno;
}
