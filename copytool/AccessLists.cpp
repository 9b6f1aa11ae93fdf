#include "AccessLists.h"

#include <cerrno>
#include <cstdint>
#include <sys/xattr.h>
#include <vector>

#include <ExtendedAttributes.h>

namespace access_lists {

namespace {

// The kernel's form: a 4-byte version, then entries of a 2-byte tag, 2-byte permissions
// and 4-byte id, little-endian.
constexpr size_t kHeaderSize = 4;
constexpr size_t kEntrySize = 8;
constexpr uint16_t kUserObj = 0x01;
constexpr uint16_t kGroupObj = 0x04;
constexpr uint16_t kMask = 0x10;
constexpr uint16_t kOther = 0x20;

uint16_t Get16(const std::string& bytes, size_t at)
{
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                               static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The permissions of the entry tagged tag, or -1 when the list has none.
int PermissionsOf(const std::string& list, uint16_t tag)
{
  for (size_t at = kHeaderSize; at + kEntrySize <= list.size(); at += kEntrySize)
    if (Get16(list, at) == tag)
      return Get16(list, at + 2) & 07;
  return -1;
}

} // namespace

std::string Read(int fd, const char* name)
{
  std::vector<unsigned char> value;
  if (xattr::Read(fd, name, &value) != B_OK)
    return {};
  return std::string(value.begin(), value.end());
}

Lists ReadBoth(int fd)
{
  return Lists{Read(fd, kAccess), Read(fd, kDefault)};
}

status_t Apply(int fd, const char* name, const std::string& bytes)
{
  if (!bytes.empty())
    return xattr::Write(fd, name, bytes.data(), bytes.size());
  // Only a list that is there is taken away: asking to remove a missing one of a node
  // someone else owns is refused, though there is nothing to do.
  if (fgetxattr(fd, name, nullptr, 0) < 0 && (errno == ENODATA || errno == EOPNOTSUPP))
    return B_OK;
  if (fremovexattr(fd, name) == 0 || errno == ENODATA)
    return B_OK;
  return status_from_errno(errno);
}

bool DefaultAllows(int dirFd, mode_t* allowed)
{
  std::string list = Read(dirFd, kDefault);
  int owner = PermissionsOf(list, kUserObj);
  int group = PermissionsOf(list, kMask);
  if (group < 0)
    group = PermissionsOf(list, kGroupObj);
  int other = PermissionsOf(list, kOther);
  if (owner < 0 || group < 0 || other < 0)
    return false;
  *allowed = static_cast<mode_t>(owner << 6 | group << 3 | other);
  return true;
}

mode_t OwningGroupBits(const std::string& access)
{
  int group = PermissionsOf(access, kGroupObj);
  return group < 0 ? 0 : static_cast<mode_t>(group << 3);
}

} // namespace access_lists
