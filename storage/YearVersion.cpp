/*
 * Moves years between disk and memory. Reading gathers the file's identity, bytes and companion,
 * then styles the text through ResolveYearStyles, with a YearBase to tell whether the file is
 * unchanged and to supply parents that no companion gave. Writing digests the text and flattened
 * runs, passes parents on from the base, stores the companion and then the year file. Only when
 * both succeed does the base take on the new version, ready to serve the next read or write.
 */
#include "storage/YearVersion.h"

#include <algorithm>
#include <charconv>
#include <sys/stat.h>

#include <RunArrayFlattener.h>

namespace {

// Runs of outside input must start inside the text, in order; the rest are dropped.
std::vector<text_run> UsableRuns(std::vector<text_run> runs, int32 textLength)
{
  // Kept runs move down in place, so kept is both the next free slot and the final count. In a
  // text of 10 bytes, offsets 0, 5, 5, 3, 12 leave 0 and 5; an empty text keeps none.
  size_t kept = 0;
  int32 last = -1;
  for (size_t i = 0; i < runs.size(); i++) {
    const int32 offset = runs[i].offset;
    if (offset > last && offset >= 0 && offset < textLength) {
      if (kept != i)
        runs[kept] = std::move(runs[i]);
      kept++;
      last = offset;
    }
  }
  runs.resize(kept);
  return runs;
}

time_t ModifiedTime(const std::string& folder, const std::string& name)
{
  struct stat info {};
  return ::stat((folder + "/" + name).c_str(), &info) == 0 ? info.st_mtime : 0;
}

} // namespace

bool ParseYearFileName(std::string_view name, int32* year, bool* japanese)
{
  *japanese = name.size() > 4 && name.substr(name.size() - 4) == ".pnj";
  const size_t suffix = *japanese ? 4 : 3;
  // The length is checked first because size() - 3 would wrap around for a shorter name. A name
  // that is only a suffix has no year and is refused too.
  if (name.size() <= suffix || (!*japanese && name.substr(name.size() - 3) != ".pn"))
    return false;
  std::string_view number = name.substr(0, name.size() - suffix);
  // from_chars skips no blanks itself, so " 987.pn" needs this to give 987.
  while (!number.empty() && number.front() == ' ')
    number.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // The number must reach the suffix, so "2026-2.pn" is refused. On failure year is left as it
  // was, though japanese has already been set.
  if (error != std::errc() || end != number.data() + number.size() || number.empty())
    return false;
  *year = value;
  return true;
}

YearVersion StyleYearVersion(YearFileData data, const YearFileIdentity& identity,
                             const YearCalendar& calendar, const StyleCompanion* own,
                             const std::vector<const StyleCompanion*>& extra, const YearBase* base,
                             const text_run& plain)
{
  YearVersion version;
  version.identity = identity;
  version.year.text = std::move(data.text);
  const std::string& text = version.year.text;
  version.versions = DayVersionsOf(text, calendar);
  std::vector<text_run> attributeRuns;
  bool attributes = false;
  if (!data.styles.empty()) {
    if (std::unique_ptr<text_run_array> runs =
            RunArrayFlattener::Unflatten(data.styles.data(), data.styles.size())) {
      runs->runs.resize(static_cast<size_t>(runs->Count()));
      attributeRuns = UsableRuns(std::move(runs->runs), static_cast<int32>(text.size()));
      attributes = !attributeRuns.empty();
    }
  }
  // The second digest covers the attribute's raw bytes, not the runs left by UsableRuns, because
  // WriteYearVersion digests the bytes it writes. It is 0 when no usable run was found.
  version.pair = {DayDigest(text),
                  attributes ? DayDigest(std::string_view(data.styles.data(), data.styles.size()))
                             : 0};
  StyleEvidence evidence;
  evidence.attributeRuns = attributes ? &attributeRuns : nullptr;
  evidence.pair = version.pair;
  // The own companion goes in first because ResolveYearStyles asks companions[0] whether it knows
  // the pair.
  if (own != nullptr)
    evidence.companions.push_back(own);
  evidence.companions.insert(evidence.companions.end(), extra.begin(), extra.end());
  evidence.trustedFile =
      base != nullptr && base->written.has_value() && identity.exists && *base->written == identity;
  ResolvedStyles resolved = ResolveYearStyles(text, &version.versions, evidence, plain);
  // Days no companion knows keep the parents the base knew them by.
  if (base != nullptr) {
    // Both sizes bound the loop, so a base with fewer slots fills only those it has. A parent
    // still 0 counts as unset, and it is taken from the base only while the digests agree, since
    // otherwise it belongs to another text.
    for (size_t slot = 0; slot < version.versions.lineage.size() && slot < base->days.size();
         slot++) {
      DayLineage& day = version.versions.lineage[slot];
      if (day.parent == 0 && day.digest == base->days[slot].digest)
        day.parent = base->days[slot].parent;
    }
  }
  version.found = resolved.found;
  if (resolved.found == StylesFound::kAttributes)
    version.year.runs = std::move(attributeRuns);
  else
    version.year.runs = std::move(resolved.runs);
  version.hasRuns = !version.year.runs.empty();
  return version;
}

status_t ReadYearVersion(const std::string& folder, const std::string& name,
                         const YearCalendar& calendar,
                         const std::vector<const StyleCompanion*>& extra, const YearBase* base,
                         const text_run& plain, YearVersion* version)
{
  const YearFileIdentity identity = YearFileIdentityOf(folder.c_str(), name.c_str());
  YearFileData data;
  const status_t status = YearFile::Read(folder.c_str(), name.c_str(), &data);
  if (status != B_OK)
    return status;
  StyleCompanion companion;
  // Any failure to read the companion counts as having none; the year still loads.
  const bool hasCompanion = ReadStyleCompanion(folder, name, calendar, &companion) == B_OK;
  *version = StyleYearVersion(std::move(data), identity, calendar,
                              hasCompanion ? &companion : nullptr, extra, base, plain);
  version->modified = ModifiedTime(folder, name);
  return B_OK;
}

status_t WriteYearVersion(const std::string& folder, const std::string& name,
                          const YearCalendar& calendar, std::string_view text,
                          const text_run_array* runs, YearBase* base, const SaveTarget* target)
{
  const text_run_array none;
  const text_run_array& styled = runs != nullptr ? *runs : none;
  const std::vector<uint8> flat = RunArrayFlattener::Flatten(styled);
  const SavedPair pair{
      DayDigest(text),
      DayDigest(std::string_view(reinterpret_cast<const char*>(flat.data()), flat.size()))};
  DayVersions versions = DayVersionsOf(text, calendar);
  // This needs the previous version's days, so it must come before base->days is replaced below.
  InheritParents(&versions.lineage, base->days);
  StyleCompanion older;
  // The older companion has to be read now, as WriteStyleCompanion replaces it under the same
  // name.
  const bool hasOlder = ReadStyleCompanion(folder, name, calendar, &older) == B_OK;
  std::vector<text_run> runList(styled.runs.begin(), styled.runs.begin() + styled.Count());
  const StyleCompanion companion =
      MakeStyleCompanion(name, runList, versions, pair, base->pair, hasOlder ? &older : nullptr);
  // The companion first: until the year file is renamed, the companion still knows the
  // old file as the one its save replaced.
  status_t status = WriteStyleCompanion(folder, name, FormatStyleCompanion(companion));
  // A companion that cannot be written leaves the year file untouched. If the year file fails
  // instead, the new companion stays on disk, but base still describes the old version.
  if (status == B_OK)
    status = target != nullptr
                 ? YearFile::Write(*target, text, flat.data(), flat.size())
                 : YearFile::Write(folder.c_str(), name.c_str(), text, flat.data(), flat.size());
  if (status != B_OK)
    return status;
  base->fileName = name;
  base->days = std::move(versions.lineage);
  base->pair = pair;
  base->styled = runs != nullptr && runs->Count() > 0;
  // The identity is taken after the write, so a later StyleYearVersion that finds the same one
  // trusts the file's attributes.
  base->written = YearFileIdentityOf(folder.c_str(), name.c_str());
  return B_OK;
}

// A time of 0, which ModifiedTime gives when stat fails, prints as the epoch in local time, such
// as "1970-01-01 09:00" in Japan.
std::string VersionTime(time_t when)
{
  struct tm local {};
  ::localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}
