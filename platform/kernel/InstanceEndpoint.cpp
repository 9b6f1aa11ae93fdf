/*
 * Holds an flock on a file so that one process is first, and lets later starts signal that process
 * over a Unix socket. Claim alternates between trying the lock and knocking until one succeeds,
 * the file names another display or the time runs out. The winner binds its socket inside Claim,
 * so Listen has to come after it; a thread then answers knocks until StopListening wakes it
 * through a pipe.
 */
#include "InstanceEndpoint.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "OS.h"

namespace {

constexpr char kKnock[] = "front\n";
constexpr char kAnswer[] = "ok\n";
constexpr int kAnswerWaitMs = 2000;
constexpr int kKnockReadMs = 1000;
constexpr bigtime_t kRetryPause = 20000;

// Uses lstat, so a link to a folder fails the type test. The mode must be exactly 0700; a stricter
// 0500 is refused too.
bool IsPrivateFolder(const char* path)
{
  struct stat info;
  return ::lstat(path, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
         (info.st_mode & 0777) == 0700;
}

bool PeerIsSameUser(int fd)
{
  struct ucred peer;
  socklen_t length = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && length == sizeof peer &&
         peer.uid == ::getuid();
}

bool WaitReadable(int fd, int milliseconds)
{
  struct pollfd wait = {fd, POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&wait, 1, milliseconds);
  } while (ready < 0 && errno == EINTR);
  return ready == 1 && (wait.revents & POLLIN) != 0;
}

// Reads what the peer sent within the time, up to a few bytes.
std::string ReadShort(int fd, int milliseconds)
{
  // One recv has to deliver the whole message, since callers compare the result with kKnock (6
  // bytes) or kAnswer (3 bytes); both fit.
  char buffer[16];
  if (!WaitReadable(fd, milliseconds))
    return std::string();
  const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
  return got > 0 ? std::string(buffer, static_cast<size_t>(got)) : std::string();
}

bool SendAll(int fd, const char* text)
{
  const size_t length = std::strlen(text);
  // MSG_NOSIGNAL turns a peer that has already closed into a failed send instead of a SIGPIPE,
  // which would end the process by default.
  return ::send(fd, text, length, MSG_NOSIGNAL) == static_cast<ssize_t>(length);
}

bool FillAddress(const std::string& path, sockaddr_un* address)
{
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  // A path exactly as long as sun_path is refused as well, because its terminating zero is copied
  // too.
  if (path.size() >= sizeof address->sun_path)
    return false;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

} // namespace

InstanceEndpoint::InstanceEndpoint(std::string lockPath, std::string socketPath,
                                   std::string display)
    : fDisplay(std::move(display)), fSocketPath(std::move(socketPath)),
      fLockPath(std::move(lockPath))
{
}

// The socket path is removed while the lock is still held. In the other order, a new holder could
// bind its socket first and have it unlinked here.
InstanceEndpoint::~InstanceEndpoint()
{
  StopListening();
  if (fLockFd >= 0)
    ::close(fLockFd);
}

std::string InstanceEndpoint::PrivateFolder(const char* runtimeFolder, const std::string& fallback)
{
  if (runtimeFolder != nullptr && runtimeFolder[0] == '/' && IsPrivateFolder(runtimeFolder))
    return runtimeFolder;
  if (fallback.empty())
    return std::string();
  // An existing path is no failure here; the check below decides whether it can be used.
  if (::mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST)
    return std::string();
  return IsPrivateFolder(fallback.c_str()) ? fallback : std::string();
}

std::string InstanceEndpoint::SafeName(const std::string& display)
{
  std::string name;
  for (char c : display) {
    // For example, ":0.1" becomes "_0.1", and a slash cannot add a path level.
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-';
    name += plain ? c : '_';
  }
  return name.empty() ? "default" : name;
}

InstanceEndpoint::Outcome InstanceEndpoint::Claim(bigtime_t patience)
{
  if (fLockFd >= 0)
    return kFirst;
  if (!OpenLockFile())
    return kUntrustedLock;
  const bigtime_t deadline = system_time() + patience;
  for (;;) {
    if (TakeLock()) {
      // Without a socket (a path too long for one) this is still the only writer;
      // later starts then find no one to knock on and say so.
      OpenSocket();
      return kFirst;
    }
    // An empty name can mean that the holder has the lock but has not written its display yet, so
    // the loop goes on to knock.
    const std::string holder = LockHolderDisplay();
    if (!holder.empty() && holder != fDisplay)
      return kElsewhere;
    if (Knock())
      return kAnswered;
    // Tested after an attempt, so even a patience of 0 gives one try at the lock and one knock.
    if (system_time() >= deadline)
      return kUnreachable;
    snooze(kRetryPause);
  }
}

bool InstanceEndpoint::OpenLockFile()
{
  // Created private; a planted link is not followed, and a file someone else owns or
  // that is not a plain file is not used.
  const int fd =
      ::open(fLockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    struct stat link;
    fLockProblem =
        errno == ELOOP || (::lstat(fLockPath.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            ? "is a symbolic link"
            : std::string("cannot be opened: ") + std::strerror(errno);
    return false;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()) {
    fLockProblem = !S_ISREG(info.st_mode) ? "is not a plain file" : "belongs to another user";
    ::close(fd);
    return false;
  }
  fLockFd = fd;
  return true;
}

bool InstanceEndpoint::TakeLock()
{
  // LOCK_NB returns at once, which lets Claim knock between tries. The file is emptied before the
  // write because ":1" written over ":10" would still read ":10".
  if (::flock(fLockFd, LOCK_EX | LOCK_NB) != 0)
    return false;
  // The holder's display, so that a start on another display knows at once that it
  // cannot reach the holder.
  if (::ftruncate(fLockFd, 0) == 0)
    (void)!::pwrite(fLockFd, fDisplay.data(), fDisplay.size(), 0);
  return true;
}

std::string InstanceEndpoint::LockHolderDisplay() const
{
  char buffer[256];
  const ssize_t got = ::pread(fLockFd, buffer, sizeof buffer, 0);
  return got > 0 ? std::string(buffer, static_cast<size_t>(got)) : std::string();
}

bool InstanceEndpoint::OpenSocket()
{
  sockaddr_un address;
  if (!FillAddress(fSocketPath, &address))
    return false;
  // Whatever is left at the path belongs to an instance that is gone: the lock is ours.
  ::unlink(fSocketPath.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return false;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 8) != 0) {
    ::close(fd);
    return false;
  }
  // Connections queue in the kernel from listen on, so a knock that arrives before Serve runs can
  // still be answered within kAnswerWaitMs.
  fListenFd = fd;
  return true;
}

bool InstanceEndpoint::Knock() const
{
  struct stat info;
  if (::lstat(fSocketPath.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) ||
      info.st_uid != ::getuid())
    return false;
  sockaddr_un address;
  if (!FillAddress(fSocketPath, &address))
    return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return false;
  bool answered = false;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      PeerIsSameUser(fd) && SendAll(fd, kKnock))
    answered = ReadShort(fd, kAnswerWaitMs) == kAnswer;
  ::close(fd);
  return answered;
}

status_t InstanceEndpoint::Listen(std::function<void()> onKnock)
{
  // Also refuses a first instance whose socket could not be opened, and a second call while the
  // thread has not been joined.
  if (fListenFd < 0 || fListener.joinable())
    return B_NOT_ALLOWED;
  if (::pipe2(fStopPipe, O_CLOEXEC) != 0)
    return B_ERROR;
  fListener = std::thread([this, onKnock = std::move(onKnock)] { Serve(onKnock); });
  return B_OK;
}

void InstanceEndpoint::Serve(std::function<void()> onKnock)
{
  for (;;) {
    struct pollfd waits[2] = {{fListenFd, POLLIN, 0}, {fStopPipe[0], POLLIN, 0}};
    if (::poll(waits, 2, -1) < 0) {
      if (errno == EINTR)
        continue;
      return;
    }
    // Checked before accept, so a stop wins over a knock that is waiting at the same moment.
    if (waits[1].revents != 0)
      return;
    const int peer = ::accept4(fListenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0)
      continue;
    // Peers are served one at a time, and a silent one holds the loop for about kKnockReadMs. The
    // answer follows onKnock, so a callback that takes longer than kAnswerWaitMs makes the knocker
    // give up. The callback must not call StopListening, which would join its own thread.
    if (PeerIsSameUser(peer) && ReadShort(peer, kKnockReadMs) == kKnock) {
      onKnock();
      SendAll(peer, kAnswer);
    }
    ::close(peer);
  }
}

void InstanceEndpoint::StopListening()
{
  // Serve still uses the pipe and the listening socket, so the thread is joined before either is
  // closed.
  if (fListener.joinable()) {
    (void)!::write(fStopPipe[1], "x", 1);
    fListener.join();
  }
  for (int& fd : fStopPipe) {
    if (fd >= 0)
      ::close(fd);
    fd = -1;
  }
  // Only a process that bound the socket gets here, so a later start that merely knocked leaves
  // the holder's path alone. The -1 lets the destructor repeat this call without effect.
  if (fListenFd >= 0) {
    ::close(fListenFd);
    fListenFd = -1;
    ::unlink(fSocketPath.c_str());
  }
}
