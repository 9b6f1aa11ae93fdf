// Status codes. Errors that come from the operating system are the negated errno
// value, so the reason text of any failure is at hand (status_text) and callers can
// compare against the named codes below. Codes of the kit's own lie far below
// every errno value.
#pragma once

#include <cerrno>

#include "SupportDefs.h"

enum : status_t {
  B_OK = 0,
  B_NO_ERROR = 0,

  B_ERROR = -0x7fffffff,
  B_NO_INIT = -0x7ffffffe,
  B_BAD_INDEX = -0x7ffffffd,
  B_NAME_NOT_FOUND = -0x7ffffffc,
  B_BAD_TYPE = -0x7ffffffb,
  B_MISMATCHED_VALUES = -0x7ffffffa,
  B_BAD_DATA = -0x7ffffff9,
  B_DONT_DO_THAT = -0x7ffffff8,
  B_CANCELED = -0x7ffffff7,
  B_BAD_PORT_ID = -0x7ffffff6,
  B_BAD_HANDLER = -0x7ffffff5,

  B_NO_MEMORY = -ENOMEM,
  B_BAD_VALUE = -EINVAL,
  B_ENTRY_NOT_FOUND = -ENOENT,
  B_FILE_EXISTS = -EEXIST,
  B_NOT_ALLOWED = -EPERM,
  B_PERMISSION_DENIED = -EACCES,
  B_IO_ERROR = -EIO,
  B_BUSY = -EBUSY,
  B_NAME_TOO_LONG = -ENAMETOOLONG,
  B_NOT_A_DIRECTORY = -ENOTDIR,
  B_IS_A_DIRECTORY = -EISDIR,
  B_DIRECTORY_NOT_EMPTY = -ENOTEMPTY,
  B_DEVICE_FULL = -ENOSPC,
  B_READ_ONLY_DEVICE = -EROFS,
  B_CROSS_DEVICE_LINK = -EXDEV,
  B_LINK_LIMIT = -ELOOP,
  B_TIMED_OUT = -ETIMEDOUT,
  B_INTERRUPTED = -EINTR,
  B_WOULD_BLOCK = -EWOULDBLOCK,
  B_UNSUPPORTED = -EOPNOTSUPP,
  B_NOT_SUPPORTED = -EOPNOTSUPP,
  B_BUFFER_OVERFLOW = -EOVERFLOW,
  B_FILE_ERROR = -EBADF,
};

// The status for an errno value (0 gives B_OK).
status_t status_from_errno(int error);

// A short English reason for a status, for alerts and messages.
const char* status_text(status_t status);
