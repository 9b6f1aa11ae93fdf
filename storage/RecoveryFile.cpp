/*
 * Turns a record of a year's text and styles into header lines followed by raw bytes, and back,
 * and moves the file between its current name, dated kept names and a damaged name in one folder.
 * Write encodes a record and commits it under the current name; Read and ReadNamed check the file
 * on disk and pass its bytes to Decode, which fills the caller's record only after all its checks.
 * PutOff, TakeBack and KeepAside link the new name before they unlink the old one, so an
 * interruption leaves the record under both names rather than none.
 */
#include "storage/RecoveryFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <AtomicFile.h>
#include <Directory.h>
#include <FileDescriptor.h>
#include <Node.h>
#include <RunArrayFlattener.h>
#include <Translation.h>

#include "storage/YearFileName.h"

namespace {

// The line feed belongs to the magic, so a first line that merely begins alike, such as one ending
// in 10, is refused.
constexpr char kMagic[] = "PlennaDiary recovery 1\n";
constexpr char kTemporary[] = ".Pn-Recovery.writing";
// A record holds one year: far below this.
constexpr off_t kLargestRecord = off_t(512) << 20;

status_t FromErrno(int error)
{
  return error == ENOENT ? B_ENTRY_NOT_FOUND : static_cast<status_t>(-error);
}

// A link as the last part of the path is refused; failure gives -1 with the cause in errno.
int OpenFolder(const char* folder)
{
  return ::open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// One "key value" header line; false when the line is not that key's.
bool TakeLine(std::string_view* rest, const char* key, std::string* value)
{
  // For "year 2026" the line feed is at 9 and the key is 4 long, so the value is the 4 characters
  // from 5. On a mismatch rest stays as it was, which lets Decode probe for the optional base
  // line.
  const size_t end = rest->find('\n');
  const size_t keyLength = std::strlen(key);
  if (end == std::string_view::npos || end < keyLength + 1 || rest->substr(0, keyLength) != key ||
      (*rest)[keyLength] != ' ')
    return false;
  value->assign(rest->substr(keyLength + 1, end - keyLength - 1));
  rest->remove_prefix(end + 1);
  return true;
}

bool ToNumber(const std::string& text, long long low, long long high, long long* number)
{
  // Eighteen digits stay below the long long limit of about 9.2e18, so the sum below cannot
  // overflow. Signs and spaces are refused; leading zeros pass, as a month written 02 needs.
  if (text.empty() || text.size() > 18)
    return false;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return false;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high)
    return false;
  *number = value;
  return true;
}

bool ValidDate(int32 year, int32 month, int32 day)
{
  // February is listed with 29 days, and the last test takes that day away outside leap years: 29
  // February 2000 passes, 29 February 1900 does not. The month is checked before it indexes the
  // table.
  static const int32 lengths[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month >= 1 && month <= 12 && day >= 1 && day <= lengths[month - 1] &&
         !(month == 2 && day == 29 && !(year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)));
}

status_t Damaged(std::string* reason, const char* what)
{
  *reason = what;
  return B_BAD_DATA;
}

// "none", or "<device> <node> <size> <change>.<ns> <modification>.<ns>".
std::string BaseLine(const YearFileIdentity& base)
{
  if (!base.exists)
    return "none";
  char line[160];
  // The nanoseconds are padded to nine digits, 5 becoming 000000005, since ReadTime accepts no
  // other width.
  std::snprintf(line, sizeof line, "%llu %llu %lld %lld.%09lld %lld.%09lld",
                static_cast<unsigned long long>(base.device),
                static_cast<unsigned long long>(base.node), static_cast<long long>(base.size),
                static_cast<long long>(base.changeSeconds),
                static_cast<long long>(base.changeNanoseconds),
                static_cast<long long>(base.modificationSeconds),
                static_cast<long long>(base.modificationNanoseconds));
  return line;
}

// Splits text at each separator; empty pieces stay (and are refused by ToNumber).
std::vector<std::string> Split(std::string_view text, char separator)
{
  std::vector<std::string> pieces(1);
  for (char c : text) {
    if (c == separator)
      pieces.emplace_back();
    else
      pieces.back() += c;
  }
  return pieces;
}

// A file's device or node number: any 64-bit value.
bool ToUnsigned(const std::string& text, unsigned long long* number)
{
  if (text.empty() || text.size() > 20)
    return false;
  unsigned long long value = 0;
  for (char c : text) {
    const unsigned digit = static_cast<unsigned>(c - '0');
    // The limit is tested before the multiplication: with 1844674407370955161 so far, a last digit
    // 5 just reaches the 64-bit maximum and passes, while 6 is refused.
    if (c < '0' || c > '9' || value > (ULLONG_MAX - digit) / 10)
      return false;
    value = value * 10 + digit;
  }
  *number = value;
  return true;
}

// A time as BaseLine writes it: whole seconds, a point, nine digits of nanoseconds.
bool ReadTime(const std::string& text, int64* seconds, int64* nanoseconds)
{
  const std::vector<std::string> parts = Split(text, '.');
  long long whole = 0, fraction = 0;
  if (parts.size() != 2 || parts[1].size() != 9 || !ToNumber(parts[0], 0, INT64_MAX / 10, &whole) ||
      !ToNumber(parts[1], 0, 999999999, &fraction))
    return false;
  *seconds = whole;
  *nanoseconds = fraction;
  return true;
}

bool ReadBaseLine(const std::string& line, YearFileIdentity* base)
{
  *base = YearFileIdentity();
  if (line == "none")
    return true;
  const std::vector<std::string> fields = Split(line, ' ');
  unsigned long long device = 0, node = 0;
  long long size = 0;
  if (fields.size() != 5 || !ToUnsigned(fields[0], &device) || !ToUnsigned(fields[1], &node) ||
      !ToNumber(fields[2], 0, INT64_MAX / 10, &size) ||
      !ReadTime(fields[3], &base->changeSeconds, &base->changeNanoseconds) ||
      !ReadTime(fields[4], &base->modificationSeconds, &base->modificationNanoseconds))
    return false;
  // Set last: after a refused line exists is still false, though the times may already be filled
  // in.
  base->exists = true;
  base->device = static_cast<dev_t>(device);
  base->node = static_cast<ino_t>(node);
  base->size = static_cast<off_t>(size);
  return true;
}

} // namespace

// Writes the lines in the order in which Decode takes them. The lengths are byte counts, so the
// text may hold line feeds without any escaping.
std::vector<char> RecoveryFile::Encode(const RecoveryRecord& record)
{
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", static_cast<int>(record.year),
                static_cast<int>(record.month), static_cast<int>(record.day));
  std::string header = kMagic;
  header += "file " + record.fileName + "\n";
  header += "year " + std::to_string(record.year) + "\n";
  header += "shown " + std::string(date) + "\n";
  header += "taken " + std::to_string(static_cast<long long>(record.takenAt)) + "\n";
  // A missing base line and "base none" differ: the first says that no base was recorded, the
  // second that the base file did not exist.
  if (record.base.has_value())
    header += "base " + BaseLine(*record.base) + "\n";
  header += "text " + std::to_string(record.text.size()) + "\n";
  header += "styles " + std::to_string(record.styles.size()) + "\n\n";
  std::vector<char> bytes;
  bytes.reserve(header.size() + record.text.size() + record.styles.size());
  bytes.insert(bytes.end(), header.begin(), header.end());
  bytes.insert(bytes.end(), record.text.begin(), record.text.end());
  bytes.insert(bytes.end(), record.styles.begin(), record.styles.end());
  return bytes;
}

// On failure *reason gets the cause, B_BAD_DATA comes back and *record is left as it was. The
// checks go from the magic through the header to the sizes and the style runs, and later ones rely
// on earlier ones.
status_t RecoveryFile::Decode(const char* data, size_t length, RecoveryRecord* record,
                              std::string* reason)
{
  std::string_view rest(data, length);
  const std::string_view magic(kMagic);
  if (rest.substr(0, magic.size()) != magic)
    return Damaged(reason, TranslatableText("it is not a recovery record"));
  rest.remove_prefix(magic.size());
  std::string fileName, yearText, shown, taken, baseLine, textLength, stylesLength;
  if (!TakeLine(&rest, "file", &fileName) || !TakeLine(&rest, "year", &yearText) ||
      !TakeLine(&rest, "shown", &shown) || !TakeLine(&rest, "taken", &taken))
    return Damaged(reason, TranslatableText("its header is cut short or damaged"));
  // Records written before the base was kept have no such line.
  const bool hasBase = TakeLine(&rest, "base", &baseLine);
  if (!TakeLine(&rest, "text", &textLength) || !TakeLine(&rest, "styles", &stylesLength) ||
      rest.empty() || rest.front() != '\n')
    return Damaged(reason, TranslatableText("its header is cut short or damaged"));
  YearFileIdentity base;
  if (hasBase && !ReadBaseLine(baseLine, &base))
    return Damaged(reason, TranslatableText("its header is damaged"));
  rest.remove_prefix(1);
  long long year = 0, shownYear = 0, month = 0, day = 0, takenAt = 0, textSize = 0, stylesSize = 0;
  if (!ToNumber(yearText, 1, 9999, &year) || !ToNumber(taken, 0, INT64_MAX / 10, &takenAt) ||
      !ToNumber(textLength, 0, kLargestRecord, &textSize) ||
      !ToNumber(stylesLength, 0, kLargestRecord, &stylesSize))
    return Damaged(reason, TranslatableText("its header is damaged"));
  // The length is checked first, so the indexes and substr calls stay inside the ten characters of
  // a date like 2026-12-24.
  if (shown.size() != 10 || shown[4] != '-' || shown[7] != '-' ||
      !ToNumber(shown.substr(0, 4), 1, 9999, &shownYear) || shownYear != year ||
      !ToNumber(shown.substr(5, 2), 1, 12, &month) || !ToNumber(shown.substr(8, 2), 1, 31, &day))
    return Damaged(reason, TranslatableText("its date is not a date of its year"));
  // The ranges above still let 31 April through; this refuses it.
  if (!ValidDate(static_cast<int32>(year), static_cast<int32>(month), static_cast<int32>(day)))
    return Damaged(reason, TranslatableText("its date is not a date of its year"));
  const int32 year32 = static_cast<int32>(year);
  // Only the two names that YearFileName gives for this year pass, so a record cannot name some
  // other file.
  if (fileName != YearFileName(year32, false) && fileName != YearFileName(year32, true))
    return Damaged(reason, TranslatableText("its year is not the year of its diary file"));
  // Each size is at most 512 MiB, so the sum cannot overflow; it must match the remaining bytes
  // exactly.
  if (rest.size() != static_cast<size_t>(textSize + stylesSize))
    return Damaged(reason, rest.size() < static_cast<size_t>(textSize + stylesSize)
                               ? TranslatableText("it is cut short")
                               : TranslatableText("it is longer than it says"));
  RecoveryRecord decoded;
  decoded.fileName = std::move(fileName);
  decoded.year = year32;
  decoded.month = static_cast<int32>(month);
  decoded.day = static_cast<int32>(day);
  decoded.takenAt = static_cast<time_t>(takenAt);
  if (hasBase)
    decoded.base = base;
  decoded.text.assign(rest.substr(0, static_cast<size_t>(textSize)));
  rest.remove_prefix(static_cast<size_t>(textSize));
  decoded.styles.assign(rest.begin(), rest.end());
  if (!decoded.styles.empty()) {
    size_t used = 0;
    const std::unique_ptr<text_run_array> runs =
        RunArrayFlattener::Unflatten(decoded.styles.data(), decoded.styles.size(), &used);
    // Left-over bytes count as damage too: the flattened runs must fill the whole block.
    if (runs == nullptr || used != decoded.styles.size())
      return Damaged(reason, TranslatableText("its style runs are damaged"));
    int32 last = -1;
    for (int32 i = 0; i < runs->Count(); i++) {
      const int32 offset = runs->runs[static_cast<size_t>(i)].offset;
      // Offsets must rise strictly and lie inside the text: for 10 bytes, 0, 4, 9 pass, while 0,
      // 4, 4 and 0, 10 do not. Offset 0 is allowed even for an empty text, where no other offset
      // fits.
      if (offset <= last || offset < 0 ||
          (offset >= static_cast<int32>(decoded.text.size()) && offset > 0))
        return Damaged(reason, TranslatableText("its style runs do not fit its text"));
      last = offset;
    }
  }
  *record = std::move(decoded);
  return B_OK;
}

std::unique_ptr<text_run_array> RecoveryFile::Runs(const RecoveryRecord& record)
{
  // Null stands for a record without styles; the styles of a record from Decode have already
  // passed the same unflattening.
  if (record.styles.empty())
    return nullptr;
  return RunArrayFlattener::Unflatten(record.styles.data(), record.styles.size());
}

status_t RecoveryFile::Write(const char* folder, const RecoveryRecord& record)
{
  const std::vector<char> bytes = Encode(record);
  // The folder itself is never reached through a link.
  const BNode node(folder);
  if (node.InitCheck() != B_OK)
    return node.InitCheck();
  BDirectory dir;
  if (const status_t opened = dir.SetTo(&node); opened != B_OK)
    return opened;
  AtomicFile file(dir, kName, kTemporary);
  // Each step runs only when the one before it succeeded, so Commit is not reached with a partly
  // written record.
  status_t status = file.Open();
  if (status == B_OK)
    status = file.Write(bytes.data(), bytes.size());
  if (status == B_OK)
    status = file.Commit();
  // Once the record is in place, the folder's own sync only hastens its name.
  return file.Committed() ? B_OK : status;
}

status_t RecoveryFile::Read(const char* folder, RecoveryRecord* record, std::string* reason,
                            time_t* modified)
{
  timespec time{};
  const status_t status = ReadNamed(folder, kName, record, reason, &time);
  if (modified != nullptr)
    *modified = time.tv_sec;
  return status;
}

status_t RecoveryFile::ReadNamed(const char* folder, const char* name, RecoveryRecord* record,
                                 std::string* reason, timespec* modified)
{
  const FileDescriptor dir(OpenFolder(folder));
  if (dir.Get() < 0)
    return FromErrno(errno);
  // O_NONBLOCK keeps the open from waiting on a pipe, and O_NOFOLLOW makes a link fail with an
  // errno status rather than as damage.
  const FileDescriptor file(
      ::openat(dir.Get(), name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (file.Get() < 0)
    return FromErrno(errno);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0)
    return FromErrno(errno);
  if (!S_ISREG(info.st_mode))
    return Damaged(reason, TranslatableText("it is not a regular file"));
  if (info.st_uid != ::geteuid())
    return Damaged(reason, TranslatableText("it belongs to someone else"));
  if (info.st_size > kLargestRecord)
    return Damaged(reason, TranslatableText("it is too large"));
  std::string bytes(static_cast<size_t>(info.st_size), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(file.Get(), bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      return FromErrno(errno);
    if (got == 0)
      break;
    done += static_cast<size_t>(got);
  }
  // A file that shrank while it was read is passed on at its real length, and Decode then refuses
  // it.
  bytes.resize(done);
  // Set before decoding, so that the time of a damaged record is known too.
  if (modified != nullptr)
    *modified = info.st_mtim;
  return Decode(bytes.data(), bytes.size(), record, reason);
}

status_t RecoveryFile::Remove(const char* folder)
{
  return RemoveNamed(folder, kName);
}

status_t RecoveryFile::RemoveNamed(const char* folder, const char* name)
{
  const FileDescriptor dir(OpenFolder(folder));
  if (dir.Get() < 0)
    return FromErrno(errno);
  // A record that is already gone counts as removed; a missing folder does not and gives
  // B_ENTRY_NOT_FOUND above.
  if (::unlinkat(dir.Get(), name, 0) != 0 && errno != ENOENT)
    return FromErrno(errno);
  ::fsync(dir.Get());
  return B_OK;
}

status_t RecoveryFile::PutOff(const char* folder, time_t takenAt, std::string* keptAs)
{
  char when[32] = "00000000-000000";
  struct tm local {};
  if (::localtime_r(&takenAt, &local) != nullptr)
    std::strftime(when, sizeof when, "%Y%m%d-%H%M%S", &local);
  const FileDescriptor dir(OpenFolder(folder));
  if (dir.Get() < 0)
    return FromErrno(errno);
  // The first try has no number, later ones run from -2 to -999: a second record taken at 09:30:15
  // on 24 December 2026 gets a name ending in 20261224-093015-2.
  for (int n = 1; n < 1000; n++) {
    std::string name = std::string(kKeptPrefix) + when;
    if (n > 1)
      name += "-" + std::to_string(n);
    // A hard link never replaces an existing name; the record then leaves its own.
    if (::linkat(dir.Get(), kName, dir.Get(), name.c_str(), 0) == 0) {
      ::unlinkat(dir.Get(), kName, 0);
      ::fsync(dir.Get());
      *keptAs = name;
      return B_OK;
    }
    // Only a taken name is worth another try; a missing record ends here as B_ENTRY_NOT_FOUND.
    if (errno != EEXIST)
      return FromErrno(errno);
  }
  return B_FILE_EXISTS;
}

// The names come in the folder's own order, unsorted, and a folder that cannot be opened looks
// like one without kept records.
std::vector<std::string> RecoveryFile::KeptNames(const char* folder)
{
  std::vector<std::string> names;
  const int fd = OpenFolder(folder);
  if (fd < 0)
    return names;
  // From here the stream owns fd and closedir closes it; only when fdopendir fails must it be
  // closed by hand.
  DIR* entries = ::fdopendir(fd);
  if (entries == nullptr) {
    ::close(fd);
    return names;
  }
  const std::string_view prefix(kKeptPrefix);
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view name(entry->d_name);
    if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix)
      names.emplace_back(name);
  }
  ::closedir(entries);
  return names;
}

// The reverse of PutOff. A current record is not replaced: B_FILE_EXISTS comes back and both files
// keep their names.
status_t RecoveryFile::TakeBack(const char* folder, const char* keptName)
{
  const FileDescriptor dir(OpenFolder(folder));
  if (dir.Get() < 0)
    return FromErrno(errno);
  if (::linkat(dir.Get(), keptName, dir.Get(), kName, 0) != 0)
    return errno == EEXIST ? B_FILE_EXISTS : FromErrno(errno);
  ::unlinkat(dir.Get(), keptName, 0);
  ::fsync(dir.Get());
  return B_OK;
}

// Works as PutOff does, but adds .damaged to the record's own name, first plain, then with -2 up
// to -999. B_FILE_EXISTS means that all of these are taken and the record has not moved.
status_t RecoveryFile::KeepAside(const char* folder, std::string* keptAs)
{
  const FileDescriptor dir(OpenFolder(folder));
  if (dir.Get() < 0)
    return FromErrno(errno);
  for (int n = 1; n < 1000; n++) {
    std::string name = std::string(kName) + ".damaged";
    if (n > 1)
      name += "-" + std::to_string(n);
    // A hard link never replaces an existing name; the record then leaves its own.
    if (::linkat(dir.Get(), kName, dir.Get(), name.c_str(), 0) == 0) {
      ::unlinkat(dir.Get(), kName, 0);
      *keptAs = name;
      return B_OK;
    }
    if (errno != EEXIST)
      return FromErrno(errno);
  }
  return B_FILE_EXISTS;
}
