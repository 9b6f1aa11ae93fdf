/*
 * Turns errno values into status codes by negating them, and status codes into text: the kit's own
 * from fixed strings, the rest by negating back for strerror.
 */
#include "Errors.h"

#include <cstring>

status_t status_from_errno(int error)
{
  return error == 0 ? B_OK : -error;
}

const char* status_text(status_t status)
{
  // The kit's own codes need a case here, since strerror has no text for them. What strerror
  // returns may be overwritten by a later call.
  switch (status) {
  case B_OK:
    return "No error";
  case B_ERROR:
    return "General error";
  case B_NO_INIT:
    return "Not initialised";
  case B_BAD_INDEX:
    return "Index out of range";
  case B_NAME_NOT_FOUND:
    return "Name not found";
  case B_BAD_TYPE:
    return "Wrong type";
  case B_MISMATCHED_VALUES:
    return "Mismatched values";
  case B_BAD_DATA:
    return "Bad data";
  case B_DONT_DO_THAT:
    return "Operation not allowed";
  case B_CANCELED:
    return "Canceled";
  case B_BAD_PORT_ID:
    return "The target is gone";
  case B_BAD_HANDLER:
    return "Bad handler";
  default:
    break;
  }
  // Every other code is a negated errno value.
  return std::strerror(-status);
}
