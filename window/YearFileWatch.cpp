#include "window/YearFileWatch.h"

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
  watch_node(folder.c_str(), B_WATCH_DIRECTORY, fTarget);
  watch_node((folder + "/" + name).c_str(), B_WATCH_STAT | B_WATCH_NAME, fTarget);
}

bool YearFileWatch::Concerns(const BMessage* message) const
{
  const char* path = nullptr;
  if (message->FindString("path", &path) != B_OK)
    return false;
  const char* name = nullptr;
  if (message->FindString("name", &name) == B_OK)
    return path == fFolder && name == fName; // an entry of the folder
  // The file's own node; after a rename over it, the old node's last word.
  return path == fFolder + "/" + fName;
}
