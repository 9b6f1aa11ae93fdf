// A second user watching a folder (inotify, from another process; as the other user where
// the test may change user) who, at every event there, tries to open the named file for
// reading and looks at its mode: counts the moments at which someone else could have read
// a file being made. The folder must let the other user look into it (0755 will do).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/platform/storage/OtherUser.h"

class CreationWatcher {
public:
  explicit CreationWatcher(const std::string& folder)
  {
    int ready[2];
    if (pipe(ready) != 0 || pipe(fStop) != 0 || pipe(fResult) != 0)
      return;
    fChild = fork();
    if (fChild == 0) {
      close(ready[0]);
      close(fStop[1]);
      close(fResult[0]);
      int seen = Watch(folder, ready[1], fStop[0]);
      write(fResult[1], &seen, sizeof seen);
      _exit(0);
    }
    close(ready[1]);
    close(fStop[0]);
    close(fResult[1]);
    char byte = 0;
    fReady = read(ready[0], &byte, 1) == 1 && byte == 'y';
    close(ready[0]);
  }

  CreationWatcher(const CreationWatcher&) = delete;
  CreationWatcher& operator=(const CreationWatcher&) = delete;
  ~CreationWatcher()
  {
    if (fChild > 0)
      Stop();
  }

  bool Ready() const { return fReady; }

  // The readable moments seen, or -1 when the watch failed.
  int Stop()
  {
    close(fStop[1]);
    int seen = -1;
    if (read(fResult[0], &seen, sizeof seen) != sizeof seen)
      seen = -1;
    close(fResult[0]);
    waitpid(fChild, nullptr, 0);
    fChild = -1;
    return seen;
  }

private:
  static int Watch(const std::string& folder, int ready, int stop)
  {
    bool other = OtherUser::Available() && OtherUser::Become();
    int folderFd = open(folder.c_str(), O_PATH | O_DIRECTORY);
    int events = inotify_init1(IN_NONBLOCK);
    if (folderFd < 0 || events < 0 ||
        inotify_add_watch(events, folder.c_str(),
                          IN_CREATE | IN_ATTRIB | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
      write(ready, "n", 1);
      return -1;
    }
    write(ready, "y", 1);
    int readable = 0;
    alignas(inotify_event) char buffer[65536];
    for (bool stopping = false;;) {
      pollfd fds[2] = {{events, POLLIN, 0}, {stop, POLLIN, 0}};
      poll(fds, stopping ? 1 : 2, stopping ? 0 : -1);
      ssize_t length = read(events, buffer, sizeof buffer);
      if (length <= 0) {
        if (stopping)
          return readable;
        if (fds[1].revents != 0)
          stopping = true;
        continue;
      }
      for (char* at = buffer; at < buffer + length;) {
        auto* event = reinterpret_cast<inotify_event*>(at);
        at += sizeof(inotify_event) + event->len;
        if (event->len == 0)
          continue;
        struct stat st;
        if (fstatat(folderFd, event->name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
          continue;
        int fd = other ? openat(folderFd, event->name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW) : -1;
        if (fd >= 0 || (st.st_mode & 077) != 0)
          readable++;
        if (fd >= 0)
          close(fd);
      }
    }
  }

  pid_t fChild = -1;
  int fStop[2] = {-1, -1};
  int fResult[2] = {-1, -1};
  bool fReady = false;
};
