/*
 * Answers questions about type, size and times from three calls that subclasses supply: GetStat,
 * GetBirthTime and SetNodeTimes. Nothing is cached here, so two queries in a row may see different
 * states of the node. The setters only build the pair of times, access first, and leave the rest
 * to SetNodeTimes.
 */
#include "Statable.h"

#include <cerrno>
#include <fcntl.h>

namespace {

bool has_type(const BStatable& node, mode_t type)
{
  struct stat st;
  // The type bits are compared as a whole because they overlap: a link (0120000) contains the bit
  // of a regular file (0100000). A failed GetStat counts as false.
  return node.GetStat(&st) == B_OK && (st.st_mode & S_IFMT) == type;
}

timespec whole_seconds(time_t when)
{
  timespec t{};
  t.tv_sec = when;
  return t;
}

} // namespace

bool BStatable::IsFile() const
{
  return has_type(*this, S_IFREG);
}

bool BStatable::IsDirectory() const
{
  return has_type(*this, S_IFDIR);
}

bool BStatable::IsSymLink() const
{
  return has_type(*this, S_IFLNK);
}

status_t BStatable::GetSize(off_t* size) const
{
  if (size == nullptr)
    return B_BAD_VALUE;
  struct stat st;
  status_t status = GetStat(&st);
  if (status == B_OK)
    *size = st.st_size;
  return status;
}

status_t BStatable::GetCreationTime(time_t* when) const
{
  if (when == nullptr)
    return B_BAD_VALUE;
  // Any failure here, not just a missing birth time, falls back to the status change time.
  if (GetBirthTime(when) == B_OK)
    return B_OK;
  return WholeSeconds(when, &stat::st_ctim);
}

status_t BStatable::SetCreationTime(time_t)
{
  return B_NOT_SUPPORTED;
}

status_t BStatable::GetModificationTime(time_t* when) const
{
  return WholeSeconds(when, &stat::st_mtim);
}

status_t BStatable::GetModificationTime(timespec* when) const
{
  return GetStatField(when, &stat::st_mtim);
}

status_t BStatable::SetModificationTime(time_t when)
{
  // UTIME_OMIT in the nanosecond field leaves the access time alone; the zero seconds beside it
  // are ignored.
  timespec times[2] = {{0, UTIME_OMIT}, whole_seconds(when)};
  return SetNodeTimes(times);
}

status_t BStatable::GetAccessTime(time_t* when) const
{
  return WholeSeconds(when, &stat::st_atim);
}

status_t BStatable::GetAccessTime(timespec* when) const
{
  return GetStatField(when, &stat::st_atim);
}

// The member pointer picks which time to copy, so one body serves all of them. On failure *when
// stays untouched.
status_t BStatable::GetStatField(timespec* when, timespec stat::*field) const
{
  if (when == nullptr)
    return B_BAD_VALUE;
  struct stat st;
  status_t status = GetStat(&st);
  if (status == B_OK)
    *when = st.*field;
  return status;
}

status_t BStatable::WholeSeconds(time_t* when, timespec stat::*field) const
{
  if (when == nullptr)
    return B_BAD_VALUE;
  timespec exact;
  status_t status = GetStatField(&exact, field);
  // The fraction is cut, not rounded: 10 s and 900000000 ns read as 10.
  if (status == B_OK)
    *when = exact.tv_sec;
  return status;
}

status_t BStatable::BirthTimeAt(int dirFd, const char* path, int flags, time_t* when)
{
  struct statx sx;
  if (statx(dirFd, path, flags, STATX_BTIME, &sx) != 0)
    return status_from_errno(errno);
  // statx can succeed without supplying a birth time; only the returned mask tells whether the
  // field was filled.
  if ((sx.stx_mask & STATX_BTIME) == 0)
    return B_NOT_SUPPORTED;
  *when = sx.stx_btime.tv_sec;
  return B_OK;
}

status_t BStatable::SetAccessTime(time_t when)
{
  timespec times[2] = {whole_seconds(when), {0, UTIME_OMIT}};
  return SetNodeTimes(times);
}

status_t BStatable::SetAccessAndModificationTimes(time_t access, time_t modification)
{
  return SetAccessAndModificationTimes(whole_seconds(access), whole_seconds(modification));
}

status_t BStatable::SetAccessAndModificationTimes(const timespec& access,
                                                  const timespec& modification)
{
  timespec times[2] = {access, modification};
  return SetNodeTimes(times);
}
