#include "Errors.h"

#include <cstring>

#include "Translation.h"

status_t status_from_errno(int error)
{
  return error == 0 ? B_OK : -error;
}

const char* status_text(status_t status)
{
  switch (status) {
  case B_OK:
    return Translated("No error");
  case B_ERROR:
    return Translated("General error");
  case B_NO_INIT:
    return Translated("Not initialised");
  case B_BAD_INDEX:
    return Translated("Index out of range");
  case B_NAME_NOT_FOUND:
    return Translated("Name not found");
  case B_BAD_TYPE:
    return Translated("Wrong type");
  case B_MISMATCHED_VALUES:
    return Translated("Mismatched values");
  case B_BAD_DATA:
    return Translated("Bad data");
  case B_DONT_DO_THAT:
    return Translated("Operation not allowed");
  case B_CANCELED:
    return Translated("Canceled");
  case B_BAD_PORT_ID:
    return Translated("The target is gone");
  case B_BAD_HANDLER:
    return Translated("Bad handler");
  default:
    break;
  }
  // Every other code is a negated errno value (in the C library's own words, in the
  // language of the messages locale where it has them).
  return std::strerror(-status);
}
