// The days around New Year that a year's file shares with its neighbours: joined at
// the load, written into the neighbour's file at the save (storage/NewYearDays).
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <RunArrayFlattener.h>
#include <Translation.h>

#include "storage/NewYearDays.h"
#include "storage/YearFile.h"
#include "storage/YearFileName.h"
#include "storage/YearPreload.h"
#include "storage/YearSkeleton.h"
#include "storage/YearStorage.h"
#include "storage/YearVersion.h"

namespace {

// A neighbour's file this many times changed between its read and its write is left
// as it is, and the save says so.
constexpr int kWriteAttempts = 3;

// A neighbour's year as a load styles it: its attributes, else its companion day by day
// (a file a sync tool brought has no attributes), the generated style where none do.
StyledText StyledYearOf(YearFileData data, const YearFileIdentity& identity,
                        const std::string& folder, const std::string& name, int32 year,
                        bool japanese, DayBases* bases, const text_run& generated)
{
  const YearCalendar calendar(year, japanese);
  StyleCompanion companion;
  const bool hasCompanion = ReadStyleCompanion(folder, name, calendar, &companion) == B_OK;
  std::optional<YearBase> kept = bases != nullptr ? bases->Find(name) : std::nullopt;
  YearVersion version =
      StyleYearVersion(std::move(data), identity, calendar, hasCompanion ? &companion : nullptr, {},
                       kept ? &*kept : nullptr, generated);
  StyledText styled = std::move(version.year);
  if (styled.runs.empty() || styled.runs.front().offset != 0) {
    styled.runs.insert(styled.runs.begin(), generated);
    styled.runs.front().offset = 0;
  }
  return styled;
}

} // namespace

void YearStorage::JoinNeighbourCopies(LoadedYear* year)
{
  fSharedCopies.clear();
  if (dataPath.empty())
    return;
  const text_run& generated = defaultRun.runs[0];
  // The year's days are read where they stand; it is copied only once a day of it
  // takes the neighbour's copy in.
  const std::span<const text_run> loadedRuns =
      year->runs != nullptr ? std::span<const text_run>(year->runs->runs.data(),
                                                        static_cast<size_t>(year->runs->Count()))
                            : std::span<const text_run>(&generated, 1);
  std::optional<StyledText> joined;
  DayCopyFinder mineFinder(year->text, loadedRuns, fJapanese);

  struct Neighbour {
    StyledText year;
    std::optional<DayCopyFinder> finder;
  };
  std::map<int32, Neighbour> neighbours;
  for (const SharedDay& shared : SharedDaysOf(fileYear)) {
    auto neighbour = neighbours.find(shared.neighbour);
    if (neighbour == neighbours.end()) {
      const std::string name = YearFileName(shared.neighbour, fJapanese);
      YearFromDisk read = ReadYearFromDisk(dataPath, name);
      // A neighbour without a file, or one that cannot be read, adds nothing.
      neighbour = neighbours.emplace(shared.neighbour, Neighbour{}).first;
      if (read.status == B_OK) {
        Neighbour& other = neighbour->second;
        other.year = StyledYearOf(std::move(read.data), read.identity, dataPath, name,
                                  shared.neighbour, fJapanese, fBases.get(), generated);
        other.finder.emplace(other.year.text, other.year.runs, fJapanese);
      }
    }
    // A day whose header line the text lost is no copy of it.
    const std::optional<StyledText> mine = mineFinder.CopyOf(shared.date);
    if (!mine.has_value())
      continue;
    SharedCopy copy{shared, mine->text, false};
    std::optional<DayCopyFinder>& theirFinder = neighbour->second.finder;
    const std::optional<StyledText> theirs =
        theirFinder.has_value() && !neighbour->second.year.text.empty()
            ? theirFinder->CopyOf(shared.date)
            : std::nullopt;
    if (theirs.has_value() && !(BlankDay(mine->text) && BlankDay(theirs->text))) {
      const bool mineOwns = shared.date.year == fileYear;
      const StyledText shown =
          mineOwns ? JoinedCopies(*mine, *theirs) : JoinedCopies(*theirs, *mine);
      // The neighbour's copy differs: the next save writes this one there.
      copy.pending = shown.text != theirs->text;
      if (shown.text != mine->text) {
        if (!joined.has_value())
          joined = StyledText{std::move(year->text),
                              std::vector<text_run>(loadedRuns.begin(), loadedRuns.end())};
        joined = WithDayCopy(std::move(*joined), shared.date, shown, fJapanese, generated);
        mineFinder = DayCopyFinder(joined->text, joined->runs, fJapanese);
      }
    }
    fSharedCopies.push_back(std::move(copy));
  }
  if (joined.has_value()) {
    year->text = std::move(joined->text);
    year->runs = std::make_unique<text_run_array>();
    year->runs->count = static_cast<int32>(joined->runs.size());
    year->runs->runs = std::move(joined->runs);
    yearModified = true;
  }
}

status_t YearStorage::WriteSharedDays(const StyledText& year, std::string* failure)
{
  // Which days go where: those changed since the load, and those whose copies differed.
  std::map<int32, std::vector<std::pair<SharedCopy*, StyledText>>> writes;
  DayCopyFinder finder(year.text, year.runs, fJapanese);
  for (SharedCopy& copy : fSharedCopies) {
    std::optional<StyledText> now = finder.CopyOf(copy.day.date);
    if (now.has_value() && (copy.pending || now->text != copy.text))
      writes[copy.day.neighbour].emplace_back(&copy, std::move(*now));
  }
  const text_run& generated = defaultRun.runs[0];
  for (auto& [neighbourYear, days] : writes) {
    const std::string name = YearFileName(neighbourYear, fJapanese);
    status_t status = B_ERROR;
    for (int attempt = 0; attempt < kWriteAttempts; attempt++) {
      YearFromDisk read = ReadYearFromDisk(dataPath, name);
      if (read.status != B_OK && read.status != B_ENTRY_NOT_FOUND) {
        // Never put a skeleton over a file that is there but cannot be read.
        status = read.status;
        break;
      }
      StyledText other = read.status == B_OK
                             ? StyledYearOf(std::move(read.data), read.identity, dataPath, name,
                                            neighbourYear, fJapanese, fBases.get(), generated)
                             : StyledText{YearSkeleton(neighbourYear, fJapanese), {generated}};
      // What the neighbour's days were made from, for its companion.
      const YearCalendar calendar(neighbourYear, fJapanese);
      std::optional<YearBase> kept = fBases != nullptr ? fBases->Find(name) : std::nullopt;
      YearBase base = kept.value_or(
          YearBase{name, DayVersionsOf(other.text, calendar).lineage, {}, false, std::nullopt});
      for (const auto& [copy, day] : days)
        other = WithDayCopy(std::move(other), copy->day.date, day, fJapanese, generated);
      // Another program that wrote the file while it was merged goes first: merge again.
      if (YearFileIdentityOf(dataPath.c_str(), name.c_str()) != read.identity) {
        status = B_BUSY;
        continue;
      }
      text_run_array runs(static_cast<int32>(other.runs.size()));
      std::copy(other.runs.begin(), other.runs.end(), runs.runs.begin());
      // The neighbour's companion goes with it, so that these days' styles travel too.
      status = WriteYearVersion(dataPath, name, calendar, other.text, &runs, &base);
      if (status == B_OK && fBases != nullptr)
        fBases->Store(base);
      break;
    }
    if (status != B_OK) {
      *failure = FormattedText(Translated("Could not write the days around New Year into the "
                                          "diary file \"%s\": %s. \"%s\" is saved; the next "
                                          "save tries again."),
                               name.c_str(), status_text(status), fileName.c_str());
      return status;
    }
    for (auto& [copy, day] : days) {
      copy->text = day.text;
      copy->pending = false;
    }
  }
  return B_OK;
}
