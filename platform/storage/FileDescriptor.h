// Owns one open file descriptor and closes it when it goes.
#pragma once

#include <unistd.h>

class FileDescriptor {
public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fFd(fd) {}
  ~FileDescriptor() { Reset(); }

  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor(FileDescriptor&& other) noexcept : fFd(other.Release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept
  {
    if (this != &other)
      Reset(other.Release());
    return *this;
  }

  int Get() const { return fFd; }
  bool IsValid() const { return fFd >= 0; }

  void Reset(int fd = -1)
  {
    if (fFd >= 0)
      ::close(fFd);
    fFd = fd;
  }
  // Closes the descriptor and reports what closing said (0, or -1 with errno).
  int Close()
  {
    int result = fFd >= 0 ? ::close(fFd) : 0;
    fFd = -1;
    return result;
  }
  int Release()
  {
    int fd = fFd;
    fFd = -1;
    return fd;
  }

private:
  int fFd = -1;
};
