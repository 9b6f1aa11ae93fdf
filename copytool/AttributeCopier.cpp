/*
 * Lists the source's extended attributes and takes each one through reading, sorting and writing.
 * The namespace decides whether a failure counts; the name and value decide between fetching a
 * stored value, writing an inline typed one and copying raw bytes. A value that cannot be read is
 * noted and passed over, while a failed write that counts ends the copy. The buffers are members
 * reused from file to file, so one object must not run two copies at once.
 */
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

AttributeCopier::Result AttributeCopier::Fail(Result result, const std::string& xattrName)
{
  fFailedName = ShownName(xattrName);
  return result;
}

AttributeCopier::Step AttributeCopier::CopyTyped(BNode& to, const std::string& typedName)
{
  // The caller has checked that fValue holds at least kHeaderSize bytes; with fewer, the size
  // below would wrap round to a huge number.
  type_code type = attr_codec::GetType(fValue.data());
  size_t size = fValue.size() - attr_codec::kHeaderSize;
  ssize_t wrote =
      to.WriteAttr(typedName.c_str(), type, 0, fValue.data() + attr_codec::kHeaderSize, size);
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
  // The buffer has the size reported just before, so a value that shrank in between ends as not
  // read rather than being written with stale bytes.
  if (got != static_cast<ssize_t>(fStored.size()))
    return kNotRead;
  ssize_t wrote = to.WriteAttr(typedName.c_str(), info.type, 0, fStored.data(), fStored.size());
  // Clearing would keep the capacity; swapping with an empty vector gives a large buffer's memory
  // back.
  if (fStored.capacity() > kKeptBuffer)
    std::vector<char>().swap(fStored);
  return wrote == got ? kDone : kNotWritten;
}

AttributeCopier::Result AttributeCopier::Copy(const BNode& from, BNode& to)
{
  fUnreadable.clear();
  try {
    status_t listed = xattr::List(from.Descriptor(), &fNames);
    if (listed != B_OK)
      return NoAttributes(listed) ? kCopied : Fail(kReadError, "");
    for (const std::string& name : fNames) {
      Namespace space = NamespaceOf(name);
      if (space == Namespace::kSystem)
        continue;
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
      // The reference test comes first because a reference also passes as typed: CopyTyped would
      // write the reference itself in place of the value it leads to.
      if (isTyped && attr_codec::DecodeReference(fValue.data(), fValue.size(), nullptr))
        step = CopyStored(from, to, typed);
      else if (isTyped)
        step = CopyTyped(to, typed);
      else if (xattr::Write(to.Descriptor(), name.c_str(), fValue.data(), fValue.size()) == B_OK)
        step = kDone;
      else if (!required)
        step = kDone;
      if (step == kNotRead)
        fUnreadable.push_back(ShownName(name));
      else if (step == kNotWritten)
        return Fail(kWriteError, name);
    }
  } catch (const std::bad_alloc&) {
    // Growing the names, values or strings can throw; the exception stops here and becomes a
    // result, with no attribute named.
    return Fail(kOutOfMemory, "");
  }
  return fUnreadable.empty() ? kCopied : kUnreadable;
}
