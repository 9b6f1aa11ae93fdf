#include "app/DiaryEndpoint.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <FindDirectory.h>
#include <Path.h>

namespace {

constexpr char kDataFolder[] = "Plenna";
constexpr char kLockName[] = ".PlennaDiary.lock";
constexpr char kFallbackFolder[] = ".run";

// The same data folder gives the same socket name, however its path is spelled, and
// two settings folders (two test homes, say) never share a socket.
std::string FolderKey(const struct stat& info)
{
  char key[40];
  std::snprintf(key, sizeof key, "%llx-%llx", static_cast<unsigned long long>(info.st_dev),
                static_cast<unsigned long long>(info.st_ino));
  return key;
}

} // namespace

std::string DiaryDisplayName()
{
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0')
      return value;
  }
  return std::string();
}

std::unique_ptr<InstanceEndpoint> MakeDiaryEndpoint()
{
  BPath settings;
  if (find_directory(B_USER_SETTINGS_DIRECTORY, &settings, true) != B_OK)
    return nullptr;
  const std::string data = std::string(settings.Path()) + "/" + kDataFolder;
  // The same private folder the year files are kept in.
  ::mkdir(data.c_str(), 0700);
  struct stat info;
  if (::lstat(data.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
    return nullptr;
  const std::string folder =
      InstanceEndpoint::PrivateFolder(std::getenv("XDG_RUNTIME_DIR"), data + "/" + kFallbackFolder);
  if (folder.empty())
    return nullptr;
  const std::string display = DiaryDisplayName();
  const std::string socket = folder + "/PlennaDiary-" + InstanceEndpoint::SafeName(display) + "-" +
                             FolderKey(info) + ".sock";
  return std::make_unique<InstanceEndpoint>(data + "/" + kLockName, socket, display);
}
