#include "SymLink.h"

#include <cerrno>
#include <unistd.h>

ssize_t BSymLink::ReadLink(char* buffer, size_t size) const
{
  if (buffer == nullptr || size == 0)
    return B_BAD_VALUE;
  if (InitCheck() != B_OK)
    return InitCheck();
  // An empty name reads the link the descriptor holds (Linux, path-only descriptors).
  ssize_t length = readlinkat(Descriptor(), "", buffer, size);
  if (length < 0)
    return errno == ENOENT || errno == EINVAL ? B_BAD_VALUE : status_from_errno(errno);
  if (static_cast<size_t>(length) >= size)
    return B_BUFFER_OVERFLOW;
  buffer[length] = '\0';
  return length;
}
