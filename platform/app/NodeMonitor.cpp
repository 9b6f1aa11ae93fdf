/*
 * Keeps a table of watched nodes, keyed by inotify watch descriptor, with the messengers that want
 * to hear about each. Calls from outside change the table under a lock, while the watcher thread
 * waits for kernel events, looks each one up in the same table and posts a message to the targets
 * whose flags match. The kernel holds one mask per node, so it gets the union of what the watchers
 * asked for and the events are filtered again for each watcher on delivery.
 */
#include "NodeMonitor.h"

#include <errno.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Errors.h"
#include "Message.h"

namespace {

uint32 InotifyMask(uint32 flags)
{
  // These two bits go into each mask: a link itself is watched rather than what it points to, and
  // a folder's entries stop reporting once they are unlinked.
  uint32 mask = IN_DONT_FOLLOW | IN_EXCL_UNLINK;
  if (flags & B_WATCH_STAT)
    mask |= IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE;
  if (flags & B_WATCH_NAME)
    mask |= IN_MOVE_SELF | IN_DELETE_SELF;
  if (flags & B_WATCH_DIRECTORY)
    mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
  return mask;
}

struct Watcher {
  BMessenger target;
  uint32 flags = 0;
};

struct Watch {
  std::string path;
  std::vector<Watcher> watchers;
};

// The one inotify instance of the program and the thread that reads it. The thread
// runs while something is watched: it is stopped and joined when the last watch ends,
// so that none is left delivering while the program ends.
class Monitor {
public:
  static Monitor& Get()
  {
    // Built on first use, so a program that never watches anything opens no inotify descriptor.
    static Monitor monitor;
    return monitor;
  }

  ~Monitor()
  {
    if (fThread.joinable()) {
      Wake(fWake);
      // The join comes before both closes because the thread polls these descriptors until it
      // returns.
      fThread.join();
      ::close(fWake);
    }
    if (fInotify >= 0)
      ::close(fInotify);
  }

  status_t Watch(const char* path, uint32 flags, const BMessenger& target)
  {
    if (path == nullptr || !target.IsValid())
      return B_BAD_VALUE;
    std::lock_guard<std::mutex> guard(fLock);
    if (fInotify < 0)
      return B_ERROR;
    if (flags == B_STOP_WATCHING)
      return StopLocked(path, target);
    // Adding a watch for a node that already has one replaces its mask, so the other targets'
    // flags must be included or they would stop getting events. If another target has B_WATCH_STAT
    // (1) and this one asks for B_WATCH_NAME (2), all is 3. This target's own old flags are left
    // out, since the new ones replace them.
    uint32 all = flags;
    for (auto& [wd, watch] : fWatches) {
      if (watch.path == path) {
        for (const Watcher& other : watch.watchers) {
          if (!(other.target == target))
            all |= other.flags;
        }
      }
    }
    const int wd = ::inotify_add_watch(fInotify, path, InotifyMask(all));
    if (wd < 0)
      return -errno;
    // The method Watch hides the type of the same name inside this class, hence the word struct
    // here and in the field below.
    struct Watch& watch = fWatches[wd];
    watch.path = path;
    auto mine = std::find_if(watch.watchers.begin(), watch.watchers.end(),
                             [&](const Watcher& w) { return w.target == target; });
    if (mine != watch.watchers.end())
      mine->flags = flags;
    else
      watch.watchers.push_back({target, flags});
    StartLocked();
    return B_OK;
  }

  // Compares messengers by their serials and does not ask whether the target is still valid, so it
  // also clears the watches of a looper that is already gone.
  status_t StopAll(const BMessenger& target)
  {
    std::thread idle;
    int idleWake = -1;
    {
      std::lock_guard<std::mutex> guard(fLock);
      for (auto it = fWatches.begin(); it != fWatches.end();) {
        std::erase_if(it->second.watchers, [&](const Watcher& w) { return w.target == target; });
        if (it->second.watchers.empty()) {
          ::inotify_rm_watch(fInotify, it->first);
          it = fWatches.erase(it);
        } else {
          ++it;
        }
      }
      // With nothing watched the thread ends, so that none is left running while the
      // program ends.
      if (fWatches.empty() && fThread.joinable()) {
        // Moving the thread and its descriptor out under the lock leaves the monitor as if never
        // started, so a Watch() that comes in during the join can start a new thread.
        idle = std::move(fThread);
        idleWake = fWake;
        fWake = -1;
        Wake(idleWake);
      }
    }
    // Outside the lock: the thread may be waiting for it to deliver a last event.
    if (idle.joinable()) {
      idle.join();
      ::close(idleWake);
    }
    return B_OK;
  }

private:
  Monitor() : fInotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

  // The caller holds fLock. B_OK means that the path is watched by someone, even if this target
  // was not among them; B_BAD_VALUE means that no watch has this path. While other watchers
  // remain, the kernel mask stays as wide as it was, and Deliver() drops what nobody wants.
  status_t StopLocked(const char* path, const BMessenger& target)
  {
    for (auto it = fWatches.begin(); it != fWatches.end(); ++it) {
      if (it->second.path != path)
        continue;
      std::erase_if(it->second.watchers, [&](const Watcher& w) { return w.target == target; });
      if (it->second.watchers.empty()) {
        ::inotify_rm_watch(fInotify, it->first);
        fWatches.erase(it);
      }
      return B_OK;
    }
    return B_BAD_VALUE;
  }

  static void Wake(int wake)
  {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake, &one, sizeof one);
  }

  // Each thread has a wake-up descriptor of its own, so that one told to end never
  // takes the place of the next one.
  void StartLocked()
  {
    if (fThread.joinable())
      return;
    fWake = ::eventfd(0, EFD_CLOEXEC);
    // The descriptor is passed by value because StopAll() sets fWake to -1 while the thread is
    // still running.
    if (fWake >= 0)
      fThread = std::thread([this, wake = fWake] { Run(wake); });
  }

  void Run(int wake)
  {
    // Room for at least 16 events with names of the greatest length. The alignment is needed
    // because the bytes are read in place as inotify_event.
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;) {
      pollfd fds[2] = {{fInotify, POLLIN, 0}, {wake, POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR)
          continue;
        return;
      }
      // Checked before the events, so a thread told to end leaves at once and does not deliver
      // what is still queued.
      if (fds[1].revents != 0)
        return;
      const ssize_t length = ::read(fInotify, buffer, sizeof buffer);
      // The descriptor does not block, so a read that finds nothing fails and the loop goes back
      // to poll().
      if (length <= 0)
        continue;
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        Deliver(*event);
        // Events vary in size: len counts the name with its padding. With a 16-byte header and a
        // len of 16, the next event starts 32 bytes on.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

  // Gives 0 for masks that carry no change to report, such as a lone IN_IGNORED; Deliver() then
  // sends nothing.
  static int32 OpcodeOf(uint32 mask)
  {
    if (mask & (IN_CREATE | IN_MOVED_TO))
      return mask & IN_MOVED_TO ? B_ENTRY_MOVED : B_ENTRY_CREATED;
    if (mask & (IN_DELETE | IN_DELETE_SELF))
      return B_ENTRY_REMOVED;
    if (mask & (IN_MOVED_FROM | IN_MOVE_SELF))
      return B_ENTRY_MOVED;
    if (mask & (IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE))
      return B_STAT_CHANGED;
    return 0;
  }

  // The reverse of InotifyMask(): it gives the watch flag that asked for this event, and its
  // groups must match the ones there.
  static uint32 FlagOf(uint32 mask)
  {
    if (mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO))
      return B_WATCH_DIRECTORY;
    if (mask & (IN_MOVE_SELF | IN_DELETE_SELF))
      return B_WATCH_NAME;
    return B_WATCH_STAT;
  }

  void Deliver(const inotify_event& event)
  {
    std::vector<BMessenger> targets;
    BMessage message(B_NODE_MONITOR);
    {
      std::lock_guard<std::mutex> guard(fLock);
      auto it = fWatches.find(event.wd);
      // Events already queued when a watch was removed still arrive, and find no entry here.
      if (it == fWatches.end())
        return;
      const int32 opcode = OpcodeOf(event.mask);
      if (opcode != 0) {
        const uint32 flag = FlagOf(event.mask);
        for (const Watcher& watcher : it->second.watchers) {
          if (watcher.flags & flag)
            targets.push_back(watcher.target);
        }
        message.AddInt32("opcode", opcode);
        message.AddString("path", it->second.path.c_str());
        if (event.len > 0)
          message.AddString("name", event.name);
      }
      // The node is gone or its watch was taken away: nothing more comes for it.
      if (event.mask & IN_IGNORED)
        fWatches.erase(it);
    }
    // Sent from a copied list after fLock is released, so posting never happens while the table is
    // locked.
    for (const BMessenger& target : targets)
      target.SendMessage(&message);
  }

  // Guards fWatches, fWake and fThread while calls come in. fInotify is set once in the
  // constructor, so the thread reads it without the lock.
  std::mutex fLock;
  std::map<int, struct Watch> fWatches;
  int fInotify;
  int fWake = -1;
  std::thread fThread;
};

} // namespace

status_t watch_node(const char* path, uint32 flags, const BMessenger& target)
{
  return Monitor::Get().Watch(path, flags, target);
}

status_t stop_watching(const BMessenger& target)
{
  return Monitor::Get().StopAll(target);
}
