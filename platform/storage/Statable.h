// What every file system object can tell about itself: its status record, its size and
// its three times. Times are whole seconds; the modification and access times also come
// in their exact form, to the nanosecond, for copies that must carry them unchanged.
// Linux keeps no settable creation time: the
// creation time reads as the birth time where the file system records one, else as
// the status change time, and setting it changes nothing and returns B_NOT_SUPPORTED.
#pragma once

#include <ctime>
#include <sys/stat.h>

#include <SupportDefs.h>

class BStatable {
public:
  virtual ~BStatable() = default;

  virtual status_t GetStat(struct stat* st) const = 0;

  bool IsFile() const;
  bool IsDirectory() const;
  bool IsSymLink() const;

  virtual status_t GetSize(off_t* size) const;

  status_t GetCreationTime(time_t* when) const;
  status_t SetCreationTime(time_t when);
  status_t GetModificationTime(time_t* when) const;
  status_t SetModificationTime(time_t when);
  status_t GetAccessTime(time_t* when) const;
  status_t SetAccessTime(time_t when);
  // Both in one step, as a copy that carries them over wants.
  status_t SetAccessAndModificationTimes(time_t access, time_t modification);

  // The exact forms, to the nanosecond.
  status_t GetModificationTime(struct timespec* when) const;
  status_t GetAccessTime(struct timespec* when) const;
  status_t SetAccessAndModificationTimes(const struct timespec& access,
                                         const struct timespec& modification);

protected:
  // The birth time, or a negated errno value when the file system keeps none.
  virtual status_t GetBirthTime(time_t* when) const = 0;
  // Sets access (times[0]) and modification (times[1]) time; UTIME_OMIT keeps one.
  virtual status_t SetNodeTimes(const struct timespec times[2]) = 0;
  // The birth time through statx, for subclasses.
  static status_t BirthTimeAt(int dirFd, const char* path, int flags, time_t* when);

private:
  status_t GetStatField(timespec* when, timespec stat::*field) const;
  status_t WholeSeconds(time_t* when, timespec stat::*field) const;
};
