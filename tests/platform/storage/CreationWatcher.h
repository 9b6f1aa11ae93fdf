// A second user watching a folder (inotify, from another process) who tries to open
// every file the moment it appears there: what it opened was readable to others for a
// moment. Without root to become that user, it looks at each new file's mode instead.
#pragma once

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>

#include "tests/platform/storage/OtherUser.h"

class CreationWatcher {
public:
  // The folder must let the other user look into it (0755 will do).
  explicit CreationWatcher(const std::string& folder) : fFolder(folder)
  {
    int ready[2];
    if (pipe(ready) != 0)
      return;
    fChild = fork();
    if (fChild == 0) {
      close(ready[0]);
      _exit(Watch(ready[1]));
    }
    close(ready[1]);
    char byte = 0;
    if (fChild < 0 || read(ready[0], &byte, 1) != 1)
      fChild = -1;
    close(ready[0]);
  }
  CreationWatcher(const CreationWatcher&) = delete;
  CreationWatcher& operator=(const CreationWatcher&) = delete;
  ~CreationWatcher() { Stop(); }

  // Ends the watch: how many new files the watcher could read (-1 when it could not watch).
  int Stop()
  {
    if (fChild <= 0)
      return -1;
    close(open((fFolder + "/" + kStopName).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    int status = 0;
    pid_t child = fChild;
    fChild = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 100)
      return -1;
    unlink((fFolder + "/" + kStopName).c_str());
    return WEXITSTATUS(status);
  }

private:
  static constexpr char kStopName[] = ".watch-stop";

  int Watch(int ready)
  {
    const bool asOther = can_act_as_other_user();
    if (asOther &&
        (setgroups(0, nullptr) != 0 || setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0))
      return 126;
    int watch = inotify_init1(IN_CLOEXEC);
    int folder = open(fFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (watch < 0 || folder < 0 || inotify_add_watch(watch, fFolder.c_str(), IN_CREATE) < 0)
      return 127;
    if (write(ready, "r", 1) != 1)
      return 127;
    int readable = 0;
    alignas(struct inotify_event) char events[64 * (sizeof(struct inotify_event) + NAME_MAX + 1)];
    for (;;) {
      ssize_t got = read(watch, events, sizeof events);
      if (got < 0 && errno == EINTR)
        continue;
      if (got <= 0)
        return 127;
      for (char* at = events; at < events + got;) {
        const auto* event = reinterpret_cast<const struct inotify_event*>(at);
        at += sizeof(struct inotify_event) + event->len;
        if (event->len == 0)
          continue;
        if (std::string(event->name) == kStopName)
          return readable < 100 ? readable : 100;
        if (CouldRead(folder, event->name, asOther))
          readable++;
      }
    }
  }

  static bool CouldRead(int folder, const char* name, bool asOther)
  {
    if (asOther) {
      int fd = openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
      if (fd >= 0)
        close(fd);
      return fd >= 0;
    }
    struct stat st;
    return fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && (st.st_mode & 044) != 0;
  }

  std::string fFolder;
  pid_t fChild = -1;
};
