#include "window/YearFileWatch.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <atomic>
#include <cstring>

#include <Message.h>
#include <NodeMonitor.h>

namespace {

std::atomic<bool> sEnabled{true};

} // namespace

YearFileWatch::YearFileWatch(const BMessenger& target) : fTarget(target) {}

YearFileWatch::~YearFileWatch()
{
  stop_watching(fTarget);
}

void YearFileWatch::SetEnabled(bool enabled)
{
  sEnabled = enabled;
}

void YearFileWatch::Watch(const std::string& folder, const std::string& name)
{
  if (folder != fFolder || name != fName)
    stop_watching(fTarget);
  fFolder = folder;
  fName = name;
  if (!sEnabled || folder.empty())
    return;
  const std::string path = folder + "/" + name;
  watch_node(folder.c_str(), B_WATCH_DIRECTORY, fTarget);
  watch_node(path.c_str(), B_WATCH_STAT | B_WATCH_NAME, fTarget);
  // The diary reads and saves through a link the user made; the file it points to is
  // the one another program changes.
  fLinkedFolder.clear();
  fLinkedName.clear();
  struct stat st {};
  char resolved[PATH_MAX];
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) ||
      ::realpath(path.c_str(), resolved) == nullptr)
    return;
  const std::string target = resolved;
  const size_t slash = target.rfind('/');
  fLinkedFolder = slash == 0 ? "/" : target.substr(0, slash);
  fLinkedName = target.substr(slash + 1);
  watch_node(fLinkedFolder.c_str(), B_WATCH_DIRECTORY, fTarget);
  watch_node(target.c_str(), B_WATCH_STAT | B_WATCH_NAME, fTarget);
}

bool YearFileWatch::Concerns(const BMessage* message) const
{
  const char* path = nullptr;
  if (message->FindString("path", &path) != B_OK)
    return false;
  const char* name = nullptr;
  if (message->FindString("name", &name) == B_OK) { // an entry of a folder
    return (path == fFolder && name == fName) ||
           (!fLinkedName.empty() && path == fLinkedFolder && name == fLinkedName);
  }
  // The file's own node; after a rename over it, the old node's last word.
  return path == fFolder + "/" + fName ||
         (!fLinkedName.empty() && path == fLinkedFolder + "/" + fLinkedName);
}
