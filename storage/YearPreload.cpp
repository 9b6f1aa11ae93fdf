/*
 * Keeps at most one reading ahead in a slot guarded by a mutex. Start fills the slot and sets a
 * thread to work; TakeYearPreload empties it, joins the thread and checks the file's identity
 * again before handing over the bytes. The thread never takes the lock, and its results are used
 * only after the join.
 */
#include "storage/YearPreload.h"

#include <ctime>
#include <memory>
#include <mutex>
#include <thread>

#include "calendar/TodayClock.h"
#include "storage/YearFileName.h"
#include "storage/YearStorage.h"

namespace {

struct Reading {
  std::string folder;
  std::string names[2];
  YearFromDisk years[2];
  std::thread thread;

  // The thread works on this object through a plain pointer, so it must end before the members go.
  ~Reading()
  {
    if (thread.joinable())
      thread.join();
  }
};

std::mutex sLock;
std::unique_ptr<Reading> sReading;

void Read(Reading* reading)
{
  for (int i = 0; i < 2; i++) {
    if (!reading->names[i].empty())
      reading->years[i] = ReadYearFromDisk(reading->folder, reading->names[i]);
  }
}

void Start(const std::string& folder, const std::string& first, const std::string& second)
{
  auto reading = std::make_unique<Reading>();
  reading->folder = folder;
  reading->names[0] = first;
  reading->names[1] = second;
  // Started last, because the thread reads the folder and names without the lock.
  reading->thread = std::thread(Read, reading.get());
  // Declared before the guard, so it is destroyed after the lock is released: joining the replaced
  // thread does not hold up other callers at the lock.
  std::unique_ptr<Reading> previous;
  std::lock_guard<std::mutex> guard(sLock);
  previous = std::move(sReading);
  sReading = std::move(reading);
}

} // namespace

YearFromDisk ReadYearFromDisk(const std::string& folder, const std::string& name)
{
  YearFromDisk year;
  year.identity = YearFileIdentityOf(folder.c_str(), name.c_str());
  year.status = YearFile::Read(folder.c_str(), name.c_str(), &year.data);
  return year;
}

void StartYearPreload(const std::string& folder, const std::string& name)
{
  Start(folder, name, std::string());
}

void StartYearPreloadOfToday()
{
  const std::string folder = YearStorage::DataFolderPath();
  if (folder.empty())
    return;
  const time_t now = ReadTodayClock();
  std::tm local{};
  if (::localtime_r(&now, &local) == nullptr)
    return;
  const int32 year = local.tm_year + 1900;
  Start(folder, YearFileName(year, false), YearFileName(year, true));
}

void WaitForYearPreload()
{
  std::lock_guard<std::mutex> guard(sLock);
  if (sReading != nullptr && sReading->thread.joinable())
    sReading->thread.join();
}

std::optional<YearFromDisk> TakeYearPreload(const std::string& folder, const std::string& name)
{
  std::unique_ptr<Reading> reading;
  {
    std::lock_guard<std::mutex> guard(sLock);
    // The slot is emptied whatever was asked for; on a mismatch the destructor still waits for the
    // thread.
    reading = std::move(sReading);
  }
  if (reading == nullptr || reading->folder != folder)
    return std::nullopt;
  if (reading->thread.joinable())
    reading->thread.join();
  for (int i = 0; i < 2; i++) {
    if (reading->names[i] != name)
      continue;
    YearFromDisk& year = reading->years[i];
    if (YearFileIdentityOf(folder.c_str(), name.c_str()) != year.identity)
      return std::nullopt;
    return std::move(year);
  }
  return std::nullopt;
}
