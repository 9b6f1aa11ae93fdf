// A stream of bytes: the base of everything that reads and writes data.
#pragma once

#include <sys/types.h>

#include <SupportDefs.h>

class BDataIO {
public:
  virtual ~BDataIO() = default;

  // Byte counts, or a negative status.
  virtual ssize_t Read(void* buffer, size_t size) = 0;
  virtual ssize_t Write(const void* buffer, size_t size) = 0;
};
