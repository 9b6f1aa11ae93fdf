/*
 * Wraps the descriptor calls for extended attributes so that callers get whole results and a
 * status instead of sizes and errno. List and Read share one pattern: try the buffer at hand, and
 * on ERANGE ask for the size, enlarge the buffer and try again.
 */
#include "ExtendedAttributes.h"

#include <cerrno>
#include <cstring>
#include <sys/xattr.h>

namespace {

// The kernel has no "missing attribute" errno of its own; ENODATA says it.
status_t attr_status(int error)
{
  return error == ENODATA ? B_ENTRY_NOT_FOUND : status_from_errno(error);
}

} // namespace

namespace xattr {

status_t List(int fd, std::vector<std::string>* names)
{
  names->clear();
  std::vector<char> buffer(1024);
  for (;;) {
    ssize_t size = flistxattr(fd, buffer.data(), buffer.size());
    if (size >= 0) {
      // Names lie back to back, each ended by a NUL: "user.a" and "user.b" fill 14 bytes and start
      // at 0 and 7.
      for (ssize_t at = 0; at < size;) {
        size_t length = strnlen(buffer.data() + at, size - at);
        if (length > 0)
          names->emplace_back(buffer.data() + at, length);
        at += length + 1;
      }
      return B_OK;
    }
    if (errno != ERANGE)
      return attr_status(errno);
    ssize_t needed = flistxattr(fd, nullptr, 0);
    if (needed < 0)
      return attr_status(errno);
    buffer.resize(static_cast<size_t>(needed) + 256);
  }
}

status_t Read(int fd, const char* name, std::vector<unsigned char>* value)
{
  // Most attributes are small: one call with a modest buffer usually does.
  if (value->size() < 256)
    value->resize(256);
  for (;;) {
    ssize_t size = fgetxattr(fd, name, value->data(), value->size());
    if (size >= 0) {
      value->resize(static_cast<size_t>(size));
      return B_OK;
    }
    if (errno != ERANGE)
      return attr_status(errno);
    ssize_t needed = fgetxattr(fd, name, nullptr, 0);
    if (needed < 0)
      return attr_status(errno);
    // The extra byte keeps the buffer from being empty: with size 0, fgetxattr only reports the
    // length.
    value->resize(static_cast<size_t>(needed) + 1);
  }
}

status_t Write(int fd, const char* name, const void* value, size_t size)
{
  if (fsetxattr(fd, name, value, size, 0) != 0)
    return attr_status(errno);
  return B_OK;
}

} // namespace xattr
