/*
 * Keeps the bases of the year files in a list in memory and in one text file in the settings
 * folder. Find, Store and TakeDamagedName first go through ReadOnce, which loads the file at the
 * first call and sets it aside when it does not parse. Store changes the list and writes the whole
 * file anew through Format. Format and Parse must change together, as a line Parse does not expect
 * makes the whole file count as damaged.
 */
#include "storage/DayBases.h"

#include <cstdio>
#include <sstream>
#include <sys/stat.h>

#include <Errors.h>

#include "storage/PrivateFile.h"

namespace {

const char kName[] = "Pn-Bases";
const char kFirstLine[] = "PlennaDiary bases 1";
// A year's base takes some ten kilobytes.
constexpr size_t kMostBytes = 16 * 1024 * 1024;
// Room for every day of a year and the text before the first.
constexpr long long kMostSlots = 400;

// Takes the next word of the line. A missing word fails just as one that is not 16 hex digits
// does.
bool ReadDigest(std::istringstream& in, uint64* digest)
{
  std::string word;
  return static_cast<bool>(in >> word) && ParseDigest(word, digest);
}

} // namespace

DayBases::DayBases(std::string settingsFolder) : fFolder(std::move(settingsFolder)) {}

// Writes one block for each base, from its "file" line to "end". To read back, a base needs a name
// that is not empty and has no slash, and from 1 to kMostSlots slots.
std::string DayBases::Format(const std::vector<YearBase>& bases)
{
  std::string text = std::string(kFirstLine) + "\n";
  for (const YearBase& base : bases) {
    text += "file " + base.fileName + "\n";
    text += "pair " + DigestText(base.pair.text) + " " + DigestText(base.pair.styles) + "\n";
    text += std::string("styled ") + (base.styled ? "1" : "0") + "\n";
    if (base.written.has_value()) {
      const YearFileIdentity& w = *base.written;
      char line[256];
      // Seven numbers of at most 20 characters, six spaces, "written " and the line feed make 155
      // characters, so the line fits its buffer.
      std::snprintf(line, sizeof line, "written %llu %llu %lld %lld %lld %lld %lld\n",
                    static_cast<unsigned long long>(w.device),
                    static_cast<unsigned long long>(w.node), static_cast<long long>(w.size),
                    static_cast<long long>(w.changeSeconds),
                    static_cast<long long>(w.changeNanoseconds),
                    static_cast<long long>(w.modificationSeconds),
                    static_cast<long long>(w.modificationNanoseconds));
      text += line;
    } else {
      text += "written none\n";
    }
    text += "slots " + std::to_string(base.days.size()) + "\n";
    for (size_t slot = 0; slot < base.days.size(); slot++) {
      const DayLineage& day = base.days[slot];
      // A day the version does not hold gets no line. The "slots" count lets Parse make room for
      // it, and its slot stays zero there.
      if (day.digest == 0)
        continue;
      // The line carries the day number, not the slot: slot 0 is written as -1 and slot 32 as 31.
      text += std::to_string(static_cast<long long>(slot) - 1) + " " + DigestText(day.digest) +
              " " + DigestText(day.parent) + "\n";
    }
    text += "end\n";
  }
  return text;
}

// On false, bases may still hold the blocks read before the bad line, so the caller has to clear
// it.
bool DayBases::Parse(const std::string& bytes, std::vector<YearBase>* bases)
{
  bases->clear();
  std::istringstream in(bytes);
  std::string line;
  if (!std::getline(in, line) || line != kFirstLine)
    return false;
  while (std::getline(in, line)) {
    if (line.rfind("file ", 0) != 0 || line.size() <= 5 || line.find('/') != std::string::npos)
      return false;
    YearBase base;
    base.fileName = line.substr(5);
    std::string word;
    if (!std::getline(in, line))
      return false;
    std::istringstream pair(line);
    // The last read must fail: a third word after the two digests makes the line a bad one.
    if (!(pair >> word) || word != "pair" || !ReadDigest(pair, &base.pair.text) ||
        !ReadDigest(pair, &base.pair.styles) || (pair >> word))
      return false;
    if (!std::getline(in, line) || (line != "styled 0" && line != "styled 1"))
      return false;
    base.styled = line == "styled 1";
    if (!std::getline(in, line))
      return false;
    if (line != "written none") {
      YearFileIdentity w;
      unsigned long long device = 0;
      unsigned long long node = 0;
      long long numbers[5] = {};
      char tail = 0;
      // The %c at the end catches anything after the seventh number. Such a line gives 8 and a
      // short one gives less than 7, so both are refused.
      if (std::sscanf(line.c_str(), "written %llu %llu %lld %lld %lld %lld %lld%c", &device, &node,
                      &numbers[0], &numbers[1], &numbers[2], &numbers[3], &numbers[4], &tail) != 7)
        return false;
      // The line has no field for exists; an identity that was written down stands for a file that
      // was there.
      w.exists = true;
      w.device = static_cast<dev_t>(device);
      w.node = static_cast<ino_t>(node);
      w.size = static_cast<off_t>(numbers[0]);
      w.changeSeconds = numbers[1];
      w.changeNanoseconds = numbers[2];
      w.modificationSeconds = numbers[3];
      w.modificationNanoseconds = numbers[4];
      base.written = w;
    }
    long long slots = 0;
    // The range is checked before the slots are allotted, so a damaged count cannot ask for huge
    // memory. A leap year has 367 slots: 366 days and the text before them.
    if (!std::getline(in, line) || std::sscanf(line.c_str(), "slots %lld", &slots) != 1 ||
        slots < 1 || slots > kMostSlots)
      return false;
    base.days.assign(static_cast<size_t>(slots), DayLineage{});
    for (;;) {
      if (!std::getline(in, line))
        return false;
      if (line == "end")
        break;
      std::istringstream dayLine(line);
      long long day = 0;
      DayLineage lineage;
      // With 367 slots the day may run from -1 to 365. Digest 0 is refused because Format leaves
      // such days out, while parent 0 is allowed and means not known.
      if (!(dayLine >> day) || day < -1 || day + 1 >= slots ||
          !ReadDigest(dayLine, &lineage.digest) || !ReadDigest(dayLine, &lineage.parent) ||
          (dayLine >> word) || lineage.digest == 0)
        return false;
      base.days[static_cast<size_t>(day + 1)] = lineage;
    }
    bases->push_back(std::move(base));
  }
  return true;
}

void DayBases::ReadOnce() const
{
  if (fRead)
    return;
  // Set before the read, so a file that fails is not tried again at each call.
  fRead = true;
  std::string bytes;
  const status_t status = ReadOwnFile(fFolder, kName, kMostBytes, &bytes);
  // No file yet is the normal first start: the list stays empty and there is nothing to set aside.
  if (status == B_ENTRY_NOT_FOUND)
    return;
  if (status == B_OK && Parse(bytes, &fBases))
    return;
  // Parse may have filled in some blocks before it failed. A file that could not be read at all
  // comes here too.
  fBases.clear();
  // Never trusted, never lost: it goes aside under a name of its own.
  const std::string from = fFolder + "/" + kName;
  for (int n = 1; n < 100; n++) {
    std::string name = std::string(kName) + ".damaged";
    if (n > 1)
      name += "-" + std::to_string(n);
    struct stat info {};
    // lstat also sees a link that points nowhere, so that name counts as taken as well. The names
    // tried end in ".damaged", ".damaged-2" and so on up to "-99".
    if (::lstat((fFolder + "/" + name).c_str(), &info) == 0)
      continue;
    // The rename is tried once, for the first free name. When it fails, fDamagedName stays empty.
    if (::rename(from.c_str(), (fFolder + "/" + name).c_str()) == 0)
      fDamagedName = name;
    break;
  }
}

std::optional<YearBase> DayBases::Find(const std::string& fileName) const
{
  ReadOnce();
  for (const YearBase& base : fBases) {
    if (base.fileName == fileName)
      return base;
  }
  return std::nullopt;
}

status_t DayBases::Store(const YearBase& base)
{
  ReadOnce();
  bool replaced = false;
  for (YearBase& kept : fBases) {
    if (kept.fileName != base.fileName)
      continue;
    // An unchanged base saves writing the whole file. A field added to YearBase must be compared
    // here too, or a change in it alone would not reach the disk.
    if (kept.days == base.days && kept.pair == base.pair && kept.styled == base.styled &&
        kept.written == base.written)
      return B_OK; // as it is on disk already
    kept = base;
    replaced = true;
  }
  if (!replaced)
    fBases.push_back(base);
  // Not waited for: after a crash a file cut short reads as damaged and is set aside,
  // and the next load gives its year a base again.
  return WritePrivateFile(fFolder, kName, Format(fBases), Durability::kNone);
}

std::string DayBases::TakeDamagedName()
{
  // Damage is found by loading, so the file has to be read before the name is asked for.
  ReadOnce();
  std::string name;
  name.swap(fDamagedName);
  return name;
}
