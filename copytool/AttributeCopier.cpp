#include "AttributeCopier.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <sys/xattr.h>

#include <AttrCodec.h>
#include <ExtendedAttributes.h>

namespace {

enum class Namespace { kUser, kPrivileged, kSystem };

Namespace namespace_of(const std::string& name)
{
  if (name.compare(0, 5, "user.") == 0)
    return Namespace::kUser;
  if (name.compare(0, 7, "system.") == 0)
    return Namespace::kSystem;
  return Namespace::kPrivileged;
}

// The source file system keeps no attributes at all: there is nothing to copy.
bool no_attributes(status_t status)
{
  return status == B_NOT_SUPPORTED || status == B_ENTRY_NOT_FOUND;
}

} // namespace

AttributeCopier::Result AttributeCopier::Fail(Result result, const std::string& xattrName)
{
  std::string typed;
  fFailedName = attr_codec::TypedName(xattrName.c_str(), &typed) ? typed : xattrName;
  return result;
}

AttributeCopier::Result AttributeCopier::Copy(int from, int to)
{
  try {
    status_t listed = xattr::List(from, &fNames);
    if (listed != B_OK)
      return no_attributes(listed) ? kCopied : Fail(kReadError, "");
    for (const std::string& name : fNames) {
      Namespace space = namespace_of(name);
      if (space == Namespace::kSystem)
        continue;
      bool required = space == Namespace::kUser;
      if (xattr::Read(from, name.c_str(), &fValue) != B_OK) {
        if (required)
          return Fail(kReadError, name);
        continue;
      }
      if (xattr::Write(to, name.c_str(), fValue.data(), fValue.size()) != B_OK && required)
        return Fail(kWriteError, name);
    }
  } catch (const std::bad_alloc&) {
    return Fail(kOutOfMemory, "");
  }
  return kCopied;
}
