/*
 * Maps a directory_which to a path taken from the environment, falling back to a default when a
 * variable is unset, empty or relative. find_directory works the path out as text first and
 * touches the disk only when asked to create the folder.
 */
#include "FindDirectory.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>

#include "Directory.h"
#include "Path.h"

namespace {

// A variable that names an absolute path, or empty.
std::string absolute_env(const char* name)
{
  const char* value = getenv(name);
  if (value == nullptr || value[0] != '/')
    return {};
  return value;
}

std::string home_folder()
{
  std::string home = absolute_env("HOME");
  if (!home.empty())
    return home;
  // Without a usable HOME, the user database gives the home folder of the real user id.
  if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr)
    return user->pw_dir;
  return {};
}

} // namespace

status_t find_directory(directory_which which, BPath* path, bool createIt, void*)
{
  if (path == nullptr)
    return B_BAD_VALUE;
  std::string folder;
  switch (which) {
  case B_USER_DIRECTORY:
    folder = home_folder();
    break;
  case B_USER_SETTINGS_DIRECTORY:
    folder = absolute_env("XDG_CONFIG_HOME");
    if (folder.empty()) {
      folder = home_folder();
      // An empty home stays empty, or the result would be "/.config" in the root instead of
      // B_ENTRY_NOT_FOUND.
      if (!folder.empty())
        folder += "/.config";
    }
    break;
  case B_SYSTEM_TEMP_DIRECTORY:
    folder = absolute_env("TMPDIR");
    if (folder.empty())
      folder = "/tmp";
    break;
  default:
    return B_BAD_VALUE;
  }
  if (folder.empty())
    return B_ENTRY_NOT_FOUND;
  if (createIt) {
    if (status_t status = create_directory(folder.c_str(), 0700); status != B_OK)
      return status;
  }
  return path->SetTo(folder.c_str());
}
