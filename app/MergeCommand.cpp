/*
 * Merges two versions of a year against their common base and writes the result over OURS. All
 * three files are first read as plain bytes, which decide whether these are styles companions or
 * year files and, if need be, which year they hold. Companions are merged by MergeCompanions
 * alone. Year files are read a second time with their styles, given the base's lineage, merged by
 * day, and written in a form that depends on the name of OURS. Each failed step returns before
 * OURS is written.
 */
#include "app/MergeCommand.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <Errors.h>
#include <RunArrayFlattener.h>

#include "storage/DayMerge.h"
#include "storage/PrivateFile.h"
#include "storage/StyleCompanion.h"
#include "storage/YearFile.h"
#include "storage/YearVersion.h"

namespace {

constexpr int kClean = 0;
constexpr int kBothChanged = 1;
constexpr int kBadInput = 2;
// The limit for each file read as bytes, 512 MiB.
constexpr size_t kMostBytes = 512 * 1024 * 1024;
const char kUsage[] = "usage: PlennaDiary --merge-year BASE OURS THEIRS\n";

int Fail(const std::string& message)
{
  std::fprintf(stderr, "PlennaDiary: %s\n", message.c_str());
  return kBadInput;
}

struct Path {
  std::string folder;
  std::string name;
};

// "a/2026.pn" gives "a" and "2026.pn"; a bare name gets the folder ".", and "/2026.pn" keeps "/"
// instead of an empty folder.
Path Split(const std::string& path)
{
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

status_t ReadBytes(const std::string& path, std::string* bytes)
{
  const Path where = Split(path);
  return ReadOwnFile(where.folder, where.name, kMostBytes, bytes);
}

// Searching backwards from position 0 can match only at the very start, so this is a prefix test.
bool IsCompanion(const std::string& bytes)
{
  return bytes.rfind("PlennaDiary styles 1\n", 0) == 0;
}

// The companions: every day's runs that either side knows are kept, ours first.
int MergeCompanions(const std::string& oursPath, const std::string& ours, const std::string& theirs)
{
  // The newline in the pattern makes it match only at the start of a line. With the file line
  // right after the header, fileLine is 20; for "file 2026.pn" end is 33, and the name is the 7
  // characters from 26. A missing file line leaves end at npos too, so one test below covers both
  // cases.
  const size_t fileLine = ours.find("\nfile ");
  const size_t end = fileLine == std::string::npos ? fileLine : ours.find('\n', fileLine + 1);
  int32 year = 0;
  bool japanese = false;
  if (end == std::string::npos ||
      !ParseYearFileName(ours.substr(fileLine + 6, end - fileLine - 6), &year, &japanese))
    return Fail("\"" + oursPath + "\" is no styles companion of a year file.");
  // The calendar comes from ours and is used to parse theirs as well.
  const YearCalendar calendar(year, japanese);
  StyleCompanion mine;
  StyleCompanion other;
  if (!ParseStyleCompanion(ours, calendar, &mine) || !ParseStyleCompanion(theirs, calendar, &other))
    return Fail("a styles companion given is damaged.");
  for (CompanionDay& day : other.days) {
    // A day is matched by its digest as well as its number, so the same day with another text is
    // added beside ours rather than dropped.
    if (mine.Find(day.day, day.digest) == nullptr)
      mine.days.push_back(std::move(day));
  }
  const Path where = Split(oursPath);
  const status_t status = WritePrivateFile(where.folder, where.name, FormatStyleCompanion(mine),
                                           Durability::kFileAndFolder);
  if (status != B_OK)
    return Fail("could not write \"" + oursPath + "\": " + status_text(status) + ".");
  return kClean;
}

// A version as the load reads it, with the companion beside it when there is one.
status_t ReadVersion(const std::string& path, const YearCalendar& calendar, const text_run& plain,
                     YearVersion* version)
{
  const Path where = Split(path);
  return ReadYearVersion(where.folder, where.name, calendar, {}, nullptr, plain, version);
}

// Who the other version is, for the marked line: git's own names for its temporary
// files say nothing to a person.
std::string OtherName(const std::string& path)
{
  // ".merge_file_a1B2c3" becomes "the other branch", while "old/2026.pn" is shown as "2026.pn".
  const std::string name = Split(path).name;
  return name.rfind(".merge_file_", 0) == 0 ? std::string("the other branch") : name;
}

} // namespace

bool IsMergeCommand(int argc, char** argv)
{
  return argc > 1 && std::strcmp(argv[1], "--merge-year") == 0;
}

int RunMergeCommand(int argc, char** argv)
{
  // The program, the option and three paths make five.
  if (argc != 5) {
    std::fputs(kUsage, stderr);
    return kBadInput;
  }
  const std::string basePath = argv[2];
  const std::string oursPath = argv[3];
  const std::string theirsPath = argv[4];
  std::string base;
  std::string ours;
  std::string theirs;
  for (const auto& [path, bytes] : {std::pair{&basePath, &base}, std::pair{&oursPath, &ours},
                                    std::pair{&theirsPath, &theirs}}) {
    if (const status_t status = ReadBytes(*path, bytes); status != B_OK)
      return Fail("could not read \"" + *path + "\": " + status_text(status) + ".");
  }
  // One companion is enough to choose this path; if the other file is a year file, MergeCompanions
  // has to parse it as a companion too. The base plays no part.
  if (IsCompanion(ours) || IsCompanion(theirs))
    return MergeCompanions(oursPath, ours, theirs);

  int32 year = 0;
  bool japanese = false;
  // The tests stop at the first that succeeds: the name of ours, then the contents of ours, theirs
  // and the base. Git's temporary names carry no year, so there the contents decide.
  if (!ParseYearFileName(Split(oursPath).name, &year, &japanese) &&
      !GuessYearCalendar(ours, &year, &japanese) && !GuessYearCalendar(theirs, &year, &japanese) &&
      !GuessYearCalendar(base, &year, &japanese))
    return Fail("neither \"" + oursPath + "\" nor \"" + theirsPath + "\" is a year file.");
  const YearCalendar calendar(year, japanese);
  text_run plain;
  plain.color = {0, 0, 0, 0};
  YearVersion mine;
  YearVersion other;
  if (const status_t status = ReadVersion(oursPath, calendar, plain, &mine); status != B_OK)
    return Fail("could not read \"" + oursPath + "\": " + status_text(status) + ".");
  if (const status_t status = ReadVersion(theirsPath, calendar, plain, &other); status != B_OK)
    return Fail("could not read \"" + theirsPath + "\": " + status_text(status) + ".");
  // An empty base (git's, when both sides added the file) knows no day.
  const DayVersions baseDays = DayVersionsOf(base, calendar);
  // Both lineages are changed here, so this has to come before MergeYearDays reads them.
  InheritParents(&mine.versions.lineage, baseDays.lineage);
  InheritParents(&other.versions.lineage, baseDays.lineage);
  struct stat info {};
  // When the time cannot be read, 0 is used for the marker and the merge goes on.
  const time_t when = ::stat(theirsPath.c_str(), &info) == 0 ? info.st_mtime : 0;
  const std::string marker = DayMergeMarker(OtherName(theirsPath), VersionTime(when));
  // An empty base is passed as null, not as an empty lineage, so the merge can tell the two apart.
  const DayMergeResult merged =
      MergeYearDays(calendar, {&mine.year, &mine.versions}, {&other.year, &other.versions},
                    base.empty() ? nullptr : &baseDays.lineage, marker, plain);

  text_run_array runs(static_cast<int32>(merged.year.runs.size()));
  runs.runs = merged.year.runs;
  const Path where = Split(oursPath);
  status_t status = B_OK;
  int32 named = 0;
  bool namedJapanese = false;
  // Only whether the name parses matters here; the calendar chosen above is the one used for
  // writing.
  if (ParseYearFileName(where.name, &named, &namedJapanese)) {
    // A year file of its own name: its companion goes beside it, as a save writes it.
    YearBase written;
    written.days = baseDays.lineage;
    status =
        WriteYearVersion(where.folder, where.name, calendar, merged.year.text, &runs, &written);
  } else {
    // Under any other name, such as git's temporary one, the flattened styles are handed over
    // together with the text instead of going through WriteYearVersion.
    const std::vector<uint8> flat = RunArrayFlattener::Flatten(runs);
    status = YearFile::Write(where.folder.c_str(), where.name.c_str(), merged.year.text,
                             flat.data(), flat.size());
  }
  if (status != B_OK)
    return Fail("could not write \"" + oursPath + "\": " + status_text(status) + ".");
  // By now OURS holds the merged year in either case; a 1 tells git that marked days still need a
  // person.
  return merged.both.empty() ? kClean : kBothChanged;
}
