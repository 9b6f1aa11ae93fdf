#include "AttributeCopier.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <sys/xattr.h>

#include <AttrCodec.h>
#include <ExtendedAttributes.h>
#include <Node.h>

#include "copytool/AccessLists.h"

namespace {

enum class Namespace { kUser, kPrivileged, kSystem };

// Any name with neither prefix counts as privileged, so a failure to read or write it is passed
// over.
Namespace NamespaceOf(const std::string& name)
{
  if (name.compare(0, 5, "user.") == 0)
    return Namespace::kUser;
  if (name.compare(0, 7, "system.") == 0)
    return Namespace::kSystem;
  return Namespace::kPrivileged;
}

// The source file system keeps no attributes at all: there is nothing to copy.
bool NoAttributes(status_t status)
{
  return status == B_NOT_SUPPORTED || status == B_ENTRY_NOT_FOUND;
}

// Values above this are not kept around for the next file.
constexpr size_t kKeptBuffer = 1 << 20;

} // namespace

std::string AttributeCopier::ShownName(const std::string& xattrName)
{
  std::string typed;
  return attr_codec::TypedName(xattrName.c_str(), &typed) ? typed : xattrName;
}

AttributeCopier::Result AttributeCopier::Fail(Result result, const std::string& xattrName,
                                              status_t status)
{
  fFailedName = xattrName.empty() ? std::string() : ShownName(xattrName);
  fFailedStatus = status;
  return result;
}

AttributeCopier::Step AttributeCopier::CopyTyped(BNode& to, const std::string& xattrName,
                                                 const std::string& typedName, bool fresh)
{
  const unsigned char* bytes = fValue.data() + attr_codec::kHeaderSize;
  size_t size = fValue.size() - attr_codec::kHeaderSize;
  // A new file holds no older value to let go of: an inline value that fits is written as
  // it stands, the kit's typed write (which looks at the old value first and spills)
  // only when it does not.
  if (fresh && !attr_codec::IsReference(bytes, size)) {
    fWriteStatus = xattr::Write(to.Descriptor(), xattrName.c_str(), fValue.data(), fValue.size());
    if (fWriteStatus == B_OK)
      return kDone;
    if (fWriteStatus != B_DEVICE_FULL && fWriteStatus != status_from_errno(E2BIG))
      return kNotWritten;
  }
  type_code type = attr_codec::GetType(fValue.data());
  ssize_t wrote = to.WriteAttr(typedName.c_str(), type, 0, bytes, size);
  fWriteStatus = wrote < 0 ? static_cast<status_t>(wrote) : B_IO_ERROR;
  return wrote == static_cast<ssize_t>(size) ? kDone : kNotWritten;
}

AttributeCopier::Step AttributeCopier::CopyStored(const BNode& from, BNode& to,
                                                  const std::string& typedName)
{
  attr_info info;
  if (from.GetAttrInfo(typedName.c_str(), &info) != B_OK)
    return kNotRead;
  fStored.resize(static_cast<size_t>(info.size));
  ssize_t got = from.ReadAttr(typedName.c_str(), info.type, 0, fStored.data(), fStored.size());
  if (got != static_cast<ssize_t>(fStored.size()))
    return kNotRead;
  ssize_t wrote = to.WriteAttr(typedName.c_str(), info.type, 0, fStored.data(), fStored.size());
  fWriteStatus = wrote < 0 ? static_cast<status_t>(wrote) : B_IO_ERROR;
  if (fStored.capacity() > kKeptBuffer)
    std::vector<char>().swap(fStored);
  return wrote == got ? kDone : kNotWritten;
}

AttributeCopier::Result AttributeCopier::Copy(const BNode& from, BNode& to, bool fresh)
{
  fUnreadable.clear();
  fAccessList = false;
  try {
    status_t listed = xattr::List(from.Descriptor(), &fNames);
    if (listed != B_OK)
      return NoAttributes(listed) ? kCopied : Fail(kReadError, "", listed);
    // Foreign attributes first: they can only live inline, while a typed value that finds
    // no room left spills into the folder's store.
    std::stable_partition(fNames.begin(), fNames.end(), [](const std::string& name) {
      std::string typed;
      return !attr_codec::TypedName(name.c_str(), &typed);
    });
    for (const std::string& name : fNames) {
      Namespace space = NamespaceOf(name);
      if (space == Namespace::kSystem) {
        fAccessList = fAccessList || name == access_lists::kAccess;
        continue;
      }
      bool required = space == Namespace::kUser;
      if (xattr::Read(from.Descriptor(), name.c_str(), &fValue) != B_OK) {
        if (required)
          fUnreadable.push_back(ShownName(name));
        continue;
      }
      std::string typed;
      Step step = kNotWritten;
      // Under the prefix, a value too short for its type code is no typed attribute.
      bool isTyped =
          attr_codec::TypedName(name.c_str(), &typed) && fValue.size() >= attr_codec::kHeaderSize;
      if (isTyped && attr_codec::DecodeReference(fValue.data(), fValue.size(), nullptr))
        step = CopyStored(from, to, typed);
      else if (isTyped)
        step = CopyTyped(to, name, typed, fresh);
      else if ((fWriteStatus = xattr::Write(to.Descriptor(), name.c_str(), fValue.data(),
                                            fValue.size())) == B_OK)
        step = kDone;
      else if (!required)
        step = kDone;
      if (step == kNotRead)
        fUnreadable.push_back(ShownName(name));
      else if (step == kNotWritten)
        return Fail(kWriteError, name, fWriteStatus);
    }
  } catch (const std::bad_alloc&) {
    return Fail(kOutOfMemory, "", B_NO_MEMORY);
  }
  return fUnreadable.empty() ? kCopied : kUnreadable;
}
