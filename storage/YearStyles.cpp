/*
 * Settles a loaded year's runs, either by leaving the attribute's runs to the caller or by piecing
 * a list together from companions. A first pass over the days looks up each digest and sets
 * parents, whichever way the choice then goes. Only when the attributes are not taken does a
 * second pass feed one RunsBuilder in text order, trying each day whole, then as two parts around
 * a marker line, then plain.
 */
#include "storage/YearStyles.h"

#include <algorithm>

namespace {

const CompanionDay* FindDay(const StyleEvidence& evidence, int32 day, uint64 digest)
{
  for (const StyleCompanion* companion : evidence.companions) {
    if (const CompanionDay* found = companion->Find(day, digest))
      return found;
  }
  return nullptr;
}

class RunsBuilder {
public:
  explicit RunsBuilder(std::vector<text_run>* runs) : fRuns(runs) {}

  // entry's runs from its offset from (up to to) placed at at.
  void Add(const std::vector<text_run>& entry, int32 from, int32 to, int32 at)
  {
    // entry must be sorted by offset. The run in force at from starts at or before it, hence the
    // step back: with runs at 0, 10, 20 and from 12 the search stops at 20 and takes 10, which the
    // max below places at at itself.
    auto first = std::upper_bound(entry.begin(), entry.end(), from,
                                  [](int32 offset, const text_run& run) { return offset < run.offset; });
    if (first != entry.begin())
      --first;
    for (auto run = first; run != entry.end() && run->offset < to; ++run)
      Put(*run, at + std::max(run->offset - from, 0));
  }

  void Put(const text_run& run, int32 at)
  {
    // Offsets must rise strictly, so runs at or past the new offset give way and the later Put
    // wins.
    if (!fRuns->empty() && fRuns->back().offset >= at) {
      while (!fRuns->empty() && fRuns->back().offset >= at)
        fRuns->pop_back();
    }
    if (!fRuns->empty() && fRuns->back().font == run.font && fRuns->back().color == run.color)
      return;
    fRuns->push_back(run);
    fRuns->back().offset = at;
  }

private:
  std::vector<text_run>* fRuns;
};

// A day whose text is two versions' around a marked line: each part's runs, when a
// companion knows that part as the day's text. False when it is no such day.
bool StyleMergedDay(std::string_view text, const YearDay& day, int32 headerLength,
                    const StyleEvidence& evidence, const text_run& plain, RunsBuilder* builder)
{
  const std::string_view body = text.substr(static_cast<size_t>(day.bodyStart),
                                            static_cast<size_t>(day.end - day.bodyStart));
  size_t lineStart = 0;
  while (lineStart < body.size()) {
    size_t lineEnd = body.find('\n', lineStart);
    if (lineEnd == std::string_view::npos)
      lineEnd = body.size();
    if (IsDayMergeMarker(body.substr(lineStart, lineEnd - lineStart)))
      break;
    lineStart = lineEnd + 1;
  }
  // Without a marker, lineStart ends at the size after a final newline and one past it otherwise:
  // "ab\n" and "ab" both end at 3, hence >=.
  if (lineStart >= body.size())
    return false;
  const int32 markerAt = day.bodyStart + static_cast<int32>(lineStart);
  const size_t markerEnd = body.find('\n', lineStart);
  const int32 afterMarker = markerEnd == std::string_view::npos
                                ? day.end
                                : day.bodyStart + static_cast<int32>(markerEnd) + 1;
  const CompanionDay* mine =
      FindDay(evidence, day.day, DayDigest(body.substr(0, lineStart)));
  const CompanionDay* other = FindDay(
      evidence, day.day,
      DayDigest(text.substr(static_cast<size_t>(afterMarker), static_cast<size_t>(day.end - afterMarker))));
  if (mine != nullptr)
    builder->Add(mine->runs, 0, markerAt - day.start, day.start);
  else
    builder->Put(plain, day.start);
  // The marker line is plain, and when no companion knows the second part this run simply carries
  // on to the day's end.
  builder->Put(plain, markerAt);
  // A companion's offsets count from the day's start, header included, but this part has no header
  // of its own. With a header of 12 and 30 bytes after the marker, its runs from 12 to 42 move to
  // afterMarker.
  if (other != nullptr)
    builder->Add(other->runs, headerLength, headerLength + day.end - afterMarker, afterMarker);
  return true;
}

} // namespace

ResolvedStyles ResolveYearStyles(std::string_view text, DayVersions* versions,
                                 const StyleEvidence& evidence, const text_run& plain)
{
  ResolvedStyles resolved;
  for (const YearDay& day : versions->days) {
    DayLineage& lineage = versions->lineage[static_cast<size_t>(day.day + 1)];
    if (const CompanionDay* known = FindDay(evidence, day.day, lineage.digest))
      lineage.parent = known->parent;
  }
  const StyleCompanion* own = evidence.companions.empty() ? nullptr : evidence.companions[0];
  if (evidence.attributeRuns != nullptr &&
      (own == nullptr || own->Knows(evidence.pair) || evidence.trustedFile)) {
    resolved.found = StylesFound::kAttributes;
    return resolved;
  }
  if (evidence.companions.empty())
    return resolved;
  RunsBuilder builder(&resolved.runs);
  for (const YearDay& day : versions->days) {
    const uint64 digest = versions->lineage[static_cast<size_t>(day.day + 1)].digest;
    const int32 headerLength = day.bodyStart - day.start;
    if (const CompanionDay* known = FindDay(evidence, day.day, digest)) {
      builder.Add(known->runs, 0, day.end - day.start, day.start);
      resolved.daysStyled++;
    } else if (StyleMergedDay(text, day, headerLength, evidence, plain, &builder)) {
      resolved.daysStyled++;
    } else {
      builder.Put(plain, day.start);
      resolved.daysPlain++;
    }
  }
  resolved.found = resolved.daysStyled > 0 ? StylesFound::kCompanion : StylesFound::kNone;
  // Only plain runs were gathered, so they are dropped and the caller sees a year without runs.
  if (resolved.found == StylesFound::kNone)
    resolved.runs.clear();
  return resolved;
}
