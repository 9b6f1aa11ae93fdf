#include "AttributeCopier.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <sys/xattr.h>

#include <AttrCodec.h>
#include <ExtendedAttributes.h>
#include <Node.h>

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

// Values above this are not kept around for the next file.
constexpr size_t kKeptBuffer = 1 << 20;

} // namespace

AttributeCopier::Result AttributeCopier::Fail(Result result, const std::string& xattrName)
{
  std::string typed;
  fFailedName = attr_codec::TypedName(xattrName.c_str(), &typed) ? typed : xattrName;
  return result;
}

AttributeCopier::Result AttributeCopier::CopyStored(const BNode& from, BNode& to,
                                                    const std::string& typedName)
{
  attr_info info;
  if (from.GetAttrInfo(typedName.c_str(), &info) != B_OK)
    return kReadError;
  fStored.resize(static_cast<size_t>(info.size));
  ssize_t got = from.ReadAttr(typedName.c_str(), info.type, 0, fStored.data(), fStored.size());
  if (got != static_cast<ssize_t>(fStored.size()))
    return kReadError;
  ssize_t wrote = to.WriteAttr(typedName.c_str(), info.type, 0, fStored.data(), fStored.size());
  if (fStored.capacity() > kKeptBuffer)
    std::vector<char>().swap(fStored);
  return wrote == got ? kCopied : kWriteError;
}

AttributeCopier::Result AttributeCopier::Copy(const BNode& from, BNode& to)
{
  try {
    status_t listed = xattr::List(from.Descriptor(), &fNames);
    if (listed != B_OK)
      return no_attributes(listed) ? kCopied : Fail(kReadError, "");
    for (const std::string& name : fNames) {
      Namespace space = namespace_of(name);
      if (space == Namespace::kSystem)
        continue;
      bool required = space == Namespace::kUser;
      if (xattr::Read(from.Descriptor(), name.c_str(), &fValue) != B_OK) {
        if (required)
          return Fail(kReadError, name);
        continue;
      }
      // A reference means nothing beside another folder's store: the value goes.
      std::string typed;
      if (attr_codec::TypedName(name.c_str(), &typed) &&
          attr_codec::DecodeReference(fValue.data(), fValue.size(), nullptr)) {
        if (Result result = CopyStored(from, to, typed); result != kCopied)
          return Fail(result, name);
        continue;
      }
      if (xattr::Write(to.Descriptor(), name.c_str(), fValue.data(), fValue.size()) != B_OK &&
          required)
        return Fail(kWriteError, name);
    }
  } catch (const std::bad_alloc&) {
    return Fail(kOutOfMemory, "");
  }
  return kCopied;
}
