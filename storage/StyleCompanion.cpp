/*
 * Turns a year's style runs into a companion held beside the year file, and back.
 * MakeStyleCompanion cuts the runs into days and carries over an earlier version of a day from the
 * older companion; FormatStyleCompanion writes that as text lines followed by flattened run
 * blocks. ParseStyleCompanion reads the same layout in the same order and gives up at the first
 * mismatch, so the two must change together. The file functions at the end work out which folder
 * and name the companion has, then leave the reading and writing to the PrivateFile helpers.
 */
#include "storage/StyleCompanion.h"

#include <algorithm>
#include <charconv>

#include <RunArrayFlattener.h>
#include <WholeFile.h>

#include "storage/PrivateFile.h"

namespace {

constexpr std::string_view kFirstLine = "PlennaDiary styles 1";
constexpr std::string_view kSuffix = ".styles";
// A year of runs takes some hundred kilobytes; anything much larger is no companion.
constexpr size_t kMostBytes = 64 * 1024 * 1024;

// The runs that style [start, end) of runs' text, offsets from start.
std::vector<text_run> RunsWithin(const std::vector<text_run>& runs, int32 start, int32 end)
{
  std::vector<text_run> within;
  // Needs runs in offset order. The run in force at start may begin before it, so the search finds
  // the first run past start and steps back one. With runs at 0, 40 and 90, the range [50, 100)
  // takes those at 40 and 90, which become offsets 0 and 40.
  auto first =
      std::upper_bound(runs.begin(), runs.end(), start,
                       [](int32 offset, const text_run& run) { return offset < run.offset; });
  if (first != runs.begin())
    --first;
  for (auto run = first; run != runs.end() && run->offset < end; ++run) {
    within.push_back(*run);
    within.back().offset = std::max(run->offset - start, 0);
  }
  return within;
}

// The line comes without its feed and points into the caller's bytes. Text with no feed left is
// refused and rest stays as it was, so a header cut off mid-line fails.
bool TakeLine(std::string_view* rest, std::string_view* line)
{
  const size_t end = rest->find('\n');
  if (end == std::string_view::npos)
    return false;
  *line = rest->substr(0, end);
  rest->remove_prefix(end + 1);
  return true;
}

// The line's words separated by single spaces.
std::vector<std::string_view> Words(std::string_view line)
{
  std::vector<std::string_view> words;
  size_t start = 0;
  for (;;) {
    // Two spaces in a row, or one at the end, give an empty word, so the callers' word counts and
    // digest checks refuse such lines.
    const size_t space = line.find(' ', start);
    words.push_back(line.substr(start, space == std::string_view::npos ? space : space - start));
    if (space == std::string_view::npos)
      return words;
    start = space + 1;
  }
}

// The whole text must be digits: "12x" fails although *value already holds 12, so callers must go
// by the result alone.
bool ToSize(std::string_view text, size_t* value)
{
  if (text.empty() || text.size() > 12)
    return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc() && end == text.data() + text.size();
}

bool ParsePair(std::string_view line, std::string_view key, SavedPair* pair)
{
  const std::vector<std::string_view> words = Words(line);
  return words.size() == 3 && words[0] == key && ParseDigest(words[1], &pair->text) &&
         ParseDigest(words[2], &pair->styles);
}

} // namespace

// Both day and digest must match, since two days can hold the same text. The pointer leads into
// days and lasts only until that vector changes.
const CompanionDay* StyleCompanion::Find(int32 day, uint64 digest) const
{
  for (const CompanionDay& entry : days) {
    if (entry.day == day && entry.digest == digest)
      return &entry;
  }
  return nullptr;
}

// A zero text digest stands for no file, so it must not match a previous pair that is all zeros.
bool StyleCompanion::Knows(const SavedPair& pair) const
{
  return pair.text != 0 && (pair == saved || pair == previous);
}

std::string StyleCompanionName(std::string_view yearFileName)
{
  return std::string(yearFileName) + std::string(kSuffix);
}

// A bare ".styles" is refused, as no year file name would be left. *yearFileName is set only on
// success.
bool IsStyleCompanionName(std::string_view name, std::string* yearFileName)
{
  if (name.size() <= kSuffix.size() || name.substr(name.size() - kSuffix.size()) != kSuffix)
    return false;
  if (yearFileName != nullptr)
    *yearFileName = std::string(name.substr(0, name.size() - kSuffix.size()));
  return true;
}

StyleCompanion MakeStyleCompanion(std::string_view fileName, const std::vector<text_run>& runs,
                                  const DayVersions& versions, const SavedPair& saved,
                                  const SavedPair& previous, const StyleCompanion* older)
{
  StyleCompanion companion;
  companion.fileName = fileName;
  companion.saved = saved;
  companion.previous = previous;
  companion.days.reserve(versions.days.size() + 8);
  for (const YearDay& day : versions.days) {
    // The lineage sits one place past the day number: day 0 is at index 1, leaving index 0 for -1.
    const DayLineage& lineage = versions.lineage[static_cast<size_t>(day.day + 1)];
    companion.days.push_back(
        {day.day, lineage.digest, lineage.parent, RunsWithin(runs, day.start, day.end)});
    if (older == nullptr)
      continue;
    // The day as the save before had it, for a machine that has the year file of that
    // save but already this companion.
    for (const CompanionDay& was : older->days) {
      // Takes the first older entry whose text differs, then stops. If older holds day 5 as A then
      // B, a new text C keeps A and drops B, while an unchanged A is passed over and B is carried
      // on. Each pass thus adds at most one old version.
      if (was.day == day.day && was.digest != lineage.digest) {
        companion.days.push_back(was);
        break;
      }
    }
  }
  return companion;
}

// The blocks are flattened before any day line is written, because each line states its block's
// size.
std::string FormatStyleCompanion(const StyleCompanion& companion)
{
  std::vector<std::vector<uint8>> blocks;
  blocks.reserve(companion.days.size());
  std::string header(kFirstLine);
  header += "\nfile " + companion.fileName + "\n";
  header +=
      "saved " + DigestText(companion.saved.text) + " " + DigestText(companion.saved.styles) + "\n";
  header += "previous " + DigestText(companion.previous.text) + " " +
            DigestText(companion.previous.styles) + "\n";
  header += "days " + std::to_string(companion.days.size()) + "\n";
  size_t total = 0;
  for (const CompanionDay& day : companion.days) {
    text_run_array runs(static_cast<int32>(day.runs.size()));
    runs.runs = day.runs;
    blocks.push_back(RunArrayFlattener::Flatten(runs));
    total += blocks.back().size();
  }
  std::string bytes = std::move(header);
  bytes.reserve(bytes.size() + companion.days.size() * 64 + total);
  for (size_t i = 0; i < companion.days.size(); i++) {
    const CompanionDay& day = companion.days[i];
    bytes += std::to_string(day.day) + " " + DigestText(day.digest) + " " + DigestText(day.parent) +
             " " + std::to_string(blocks[i].size()) + "\n";
  }
  // The empty line ends the text part. The blocks follow with nothing between them, so the sizes
  // in the day lines are the only way to tell them apart.
  bytes += "\n";
  for (const std::vector<uint8>& block : blocks)
    bytes.append(reinterpret_cast<const char*>(block.data()), block.size());
  return bytes;
}

// After a false return *companion may be partly filled and must not be used.
bool ParseStyleCompanion(std::string_view bytes, const YearCalendar& calendar,
                         StyleCompanion* companion)
{
  *companion = StyleCompanion();
  std::string_view rest = bytes;
  std::string_view line;
  if (!TakeLine(&rest, &line) || line != kFirstLine)
    return false;
  // The name is the whole remainder of the line, so it may contain spaces but not be empty.
  if (!TakeLine(&rest, &line) || line.substr(0, 5) != "file " || line.size() <= 5)
    return false;
  companion->fileName = std::string(line.substr(5));
  if (!TakeLine(&rest, &line) || !ParsePair(line, "saved", &companion->saved))
    return false;
  if (!TakeLine(&rest, &line) || !ParsePair(line, "previous", &companion->previous))
    return false;
  size_t count = 0;
  if (!TakeLine(&rest, &line) || line.substr(0, 5) != "days " || !ToSize(line.substr(5), &count))
    return false;
  // A day line takes at least 38 bytes: the count must fit in what is there.
  if (count > bytes.size() / 38 + 1)
    return false;
  std::vector<size_t> lengths;
  // Room for count entries is taken before any day line is read, so the bound on count has to come
  // first.
  lengths.reserve(count);
  companion->days.resize(count);
  for (size_t i = 0; i < count; i++) {
    if (!TakeLine(&rest, &line))
      return false;
    const std::vector<std::string_view> words = Words(line);
    CompanionDay& day = companion->days[i];
    size_t length = 0;
    int value = 0;
    if (words.size() != 4)
      return false;
    // A day may appear twice, once for each version, so repeats are accepted.
    const auto [end, error] =
        std::from_chars(words[0].data(), words[0].data() + words[0].size(), value);
    if (error != std::errc() || end != words[0].data() + words[0].size() || value < kBeforeDays ||
        value >= calendar.CountDays() || !ParseDigest(words[1], &day.digest) ||
        !ParseDigest(words[2], &day.parent) || !ToSize(words[3], &length))
      return false;
    day.day = value;
    lengths.push_back(length);
  }
  if (!TakeLine(&rest, &line) || !line.empty())
    return false;
  size_t total = 0;
  for (size_t length : lengths)
    total += length;
  // The sizes must account for every remaining byte: 40 and 60 need exactly 100. A file cut short
  // or with bytes added fails here, before any block is unflattened.
  if (total != rest.size())
    return false;
  for (size_t i = 0; i < count; i++) {
    size_t used = 0;
    std::unique_ptr<text_run_array> runs =
        RunArrayFlattener::Unflatten(rest.data(), lengths[i], &used);
    // A block that ends before its stated size is refused too.
    if (runs == nullptr || used != lengths[i])
      return false;
    // CompanionDay keeps a plain vector without a separate count, so it is cut to Count() entries
    // before being moved.
    runs->runs.resize(static_cast<size_t>(runs->Count()));
    companion->days[i].runs = std::move(runs->runs);
    rest.remove_prefix(lengths[i]);
  }
  return true;
}

status_t ReadStyleCompanionFile(const std::string& folder, const std::string& name,
                                const YearCalendar& calendar, StyleCompanion* companion)
{
  std::string bytes;
  const status_t status = ReadOwnFile(folder, name, kMostBytes, &bytes);
  if (status != B_OK)
    return status;
  return ParseStyleCompanion(bytes, calendar, companion) ? B_OK : B_BAD_DATA;
}

status_t ReadStyleCompanion(const std::string& folder, const std::string& yearFileName,
                            const YearCalendar& calendar, StyleCompanion* companion)
{
  std::string where;
  std::string leaf;
  // If the lookup fails, reading still tries beside the name as given; WriteStyleCompanion returns
  // the error instead and writes nothing.
  if (replacement_target(folder + "/" + yearFileName, &where, &leaf) != B_OK) {
    where = folder;
    leaf = yearFileName;
  }
  return ReadStyleCompanionFile(where, StyleCompanionName(leaf), calendar, companion);
}

status_t WriteStyleCompanion(const std::string& folder, const std::string& yearFileName,
                             const std::string& bytes)
{
  std::string where;
  std::string leaf;
  if (const status_t found = replacement_target(folder + "/" + yearFileName, &where, &leaf);
      found != B_OK)
    return found;
  // The companion is named after the file found, not the link: a "2026.pn" leading to "diary.pn"
  // gets "diary.pn.styles" in that file's folder.
  return WritePrivateFile(where, StyleCompanionName(leaf), bytes, Durability::kFile);
}
