/*
 * Merges two versions of a year by whole days. DayVersionsOf splits a text and digests each day's
 * body, InheritParents adds what each day was made from, and MergeYearDays walks the calendar,
 * asks MergeDay about each day and copies the chosen pieces through MergedText. Day entries are
 * offsets into the text they were split from, so each MergeSide must pair a year with the versions
 * made from that same text. Both sides must also be split by the calendar the merge is given,
 * since days are matched by number.
 */
#include "storage/DayMerge.h"

#include <algorithm>

namespace {

// DayMergeMarker writes these two pieces and IsDayMergeMarker looks for them. Changing them would
// leave marked lines already in year files unrecognised.
constexpr std::string_view kMarkerStart = "=== The other version: ";
constexpr std::string_view kMarkerEnd = " ===";

size_t SlotOf(int32 day)
{
  return static_cast<size_t>(day + 1);
}

// Where each day's entry is in a version's list, by day number + 1 (-1: not held).
std::vector<int32> EntryIndex(const DayVersions& versions, int32 dayCount)
{
  std::vector<int32> index(static_cast<size_t>(dayCount) + 1, -1);
  for (size_t i = 0; i < versions.days.size(); i++) {
    const int32 day = versions.days[i].day;
    // Days outside the calendar are left out, as they would index past the vector. Were a day
    // listed twice, the later entry would stand.
    if (day >= kBeforeDays && day < dayCount)
      index[SlotOf(day)] = static_cast<int32>(i);
  }
  return index;
}

// The merged text and its runs, built from pieces of the versions in order.
class MergedText {
public:
  MergedText(size_t reserve, size_t runs)
  {
    fOut.text.reserve(reserve);
    fOut.runs.reserve(runs);
  }

  // [start, end) of a version, with the runs that style it.
  void Append(const StyledText& from, int32 start, int32 end)
  {
    if (end <= start)
      return;
    // Taken before the text is added: it is where this piece begins in the merged text.
    const int32 at = static_cast<int32>(fOut.text.size());
    fOut.text.append(from.text, static_cast<size_t>(start), static_cast<size_t>(end - start));
    const std::vector<text_run>& runs = from.runs;
    // The runs must be sorted by offset. With runs at 0, 10 and 20 and the piece [12, 25), the
    // search finds 20 and the step back gives 10. If the piece lands at 100, run 10 goes to 100
    // and run 20 to 108.
    auto first =
        std::upper_bound(runs.begin(), runs.end(), start,
                         [](int32 offset, const text_run& run) { return offset < run.offset; });
    if (first != runs.begin())
      --first; // the run in effect at start
    // The text is in already; with no run of its own it goes on in the style before it.
    if (first == runs.end() || first->offset >= end)
      return;
    // Only where the pieces meet can two runs fall together; inside, they are as the
    // version had them.
    AddRun(*first, at + std::max(first->offset - start, 0));
    for (auto run = first + 1; run != runs.end() && run->offset < end; ++run) {
      fOut.runs.push_back(*run);
      fOut.runs.back().offset = at + run->offset - start;
    }
  }

  void AppendStyled(std::string_view text, const text_run& run)
  {
    // The run stays in effect until the next one, so a piece appended afterwards has to bring its
    // own.
    AddRun(run, static_cast<int32>(fOut.text.size()));
    fOut.text += text;
  }

  // An empty result counts as a line's start, so no blank line is put at the top.
  bool EndsLine() const { return fOut.text.empty() || fOut.text.back() == '\n'; }

  StyledText Take() { return std::move(fOut); }

private:
  void AddRun(const text_run& run, int32 offset)
  {
    std::vector<text_run>& runs = fOut.runs;
    // The earlier run would style no character. It goes before the comparison below, so that the
    // new run is measured against the one really in effect before it.
    if (!runs.empty() && runs.back().offset == offset) {
      runs.pop_back(); // the later run wins its offset
    }
    if (!runs.empty() && runs.back().font == run.font && runs.back().color == run.color)
      return; // the same style goes on
    runs.push_back(run);
    runs.back().offset = offset;
  }

  StyledText fOut;
};

} // namespace

uint64 DayTextDigest(std::string_view text, const YearDay& day)
{
  return DayDigest(text.substr(static_cast<size_t>(day.bodyStart),
                               static_cast<size_t>(day.end - day.bodyStart)));
}

DayVersions DayVersionsOf(std::string_view text, const YearCalendar& calendar)
{
  DayVersions versions;
  versions.days = SplitYearDays(text, calendar);
  // One slot for each day and one for the text before them. Slots that get no digest below keep 0,
  // not held.
  versions.lineage.assign(static_cast<size_t>(calendar.CountDays()) + 1, DayLineage{});
  for (const YearDay& day : versions.days)
    versions.lineage[SlotOf(day.day)].digest = DayTextDigest(text, day);
  return versions;
}

void InheritParents(YearLineage* lineage, const YearLineage& known)
{
  const size_t count = std::min(lineage->size(), known.size());
  for (size_t i = 0; i < count; i++) {
    DayLineage& day = (*lineage)[i];
    const DayLineage& was = known[i];
    // If known has digest B made from A, a day still at B keeps parent A, and one now at C gets
    // parent B. A day known does not hold gives parent 0, not known.
    if (day.digest == was.digest)
      day.parent = was.parent;
    else
      day.parent = was.digest;
  }
}

DayOutcome MergeDay(const DayLineage& ours, const DayLineage& theirs, const DayLineage* base)
{
  // The order of the tests matters: equal texts need no choice, a direct parent link is the surest
  // sign of which came later, and the base is asked after the parents.
  if (ours.digest == theirs.digest)
    return DayOutcome::kSame;
  // One side was made from the other: the later one stands.
  if (theirs.parent != 0 && theirs.parent == ours.digest)
    return DayOutcome::kTheirs;
  // The test for 0 keeps an unknown parent from matching a day the other side does not hold, whose
  // digest is 0 too.
  if (ours.parent != 0 && ours.parent == theirs.digest)
    return DayOutcome::kOurs;
  // Both were made from the same text, each its own way.
  if (ours.parent != 0 && ours.parent == theirs.parent)
    return DayOutcome::kBoth;
  if (base != nullptr) {
    // A side still equal to the base did not change, so the other stands, even when the other has
    // lost the day.
    if (theirs.digest == base->digest)
      return DayOutcome::kOurs;
    if (ours.digest == base->digest)
      return DayOutcome::kTheirs;
    return DayOutcome::kBoth;
  }
  // Nothing tells which came later: a day never written gives way to a written one.
  static const uint64 kEmptyDay = DayDigest("\n");
  // A day may be empty in two ways: a blank line after its header, or nothing at all. When each
  // side is empty in its own way theirs stands, as ours is asked first.
  static const uint64 kNoText = DayDigest("");
  if (ours.digest == kEmptyDay || ours.digest == kNoText)
    return DayOutcome::kTheirs;
  if (theirs.digest == kEmptyDay || theirs.digest == kNoText)
    return DayOutcome::kOurs;
  return DayOutcome::kBoth;
}

std::string DayMergeMarker(std::string_view otherName, std::string_view when)
{
  std::string marker(kMarkerStart);
  marker += otherName;
  marker += ", ";
  marker += when;
  marker += kMarkerEnd;
  marker += '\n';
  return marker;
}

bool IsDayMergeMarker(std::string_view line)
{
  // The length test keeps the two pieces from sharing a space. "=== The other version: ===" has 26
  // characters where at least 27 are needed, so it is refused.
  return line.size() >= kMarkerStart.size() + kMarkerEnd.size() &&
         line.substr(0, kMarkerStart.size()) == kMarkerStart &&
         line.substr(line.size() - kMarkerEnd.size()) == kMarkerEnd;
}

DayMergeResult MergeYearDays(const YearCalendar& calendar, const MergeSide& ours,
                             const MergeSide& theirs, const YearLineage* base,
                             std::string_view marker, const text_run& markerRun)
{
  DayMergeResult result;
  const int32 count = calendar.CountDays();
  const std::vector<int32> oursAt = EntryIndex(*ours.versions, count);
  const std::vector<int32> theirsAt = EntryIndex(*theirs.versions, count);
  // Stands for a slot past the end of a lineage: digest 0, not held.
  const DayLineage none;
  MergedText merged(ours.year->text.size() + marker.size(),
                    ours.year->runs.size() + theirs.year->runs.size() / 8 + 16);
  // A header taken after a text of the other side must start a line of its own.
  enum { kNoSide, kOursSide, kTheirsSide } last = kNoSide;
  // The last day of a text may lack its line feed. Without this, a header from the other side
  // would be glued to that text and no longer begin a line.
  auto startLine = [&](int side, int32 day) {
    if (last != kNoSide && last != side && day != kBeforeDays && !merged.EndsLine())
      merged.AppendStyled("\n", markerRun);
  };
  // Days come out in calendar order, whatever order the versions list them in.
  for (int32 day = kBeforeDays; day < count; day++) {
    const size_t slot = SlotOf(day);
    const int32 o = oursAt[slot];
    const int32 t = theirsAt[slot];
    if (o < 0 && t < 0)
      continue;
    const DayLineage& oursDay =
        slot < ours.versions->lineage.size() ? ours.versions->lineage[slot] : none;
    const DayLineage& theirsDay =
        slot < theirs.versions->lineage.size() ? theirs.versions->lineage[slot] : none;
    const DayLineage* baseDay = base != nullptr && slot < base->size() ? &(*base)[slot] : nullptr;
    DayOutcome outcome = MergeDay(oursDay, theirsDay, baseDay);
    // A day one side lost and the other changed: the text there is all there is.
    if (outcome == DayOutcome::kBoth && (o < 0 || t < 0))
      outcome = o < 0 ? DayOutcome::kTheirs : DayOutcome::kOurs;
    const YearDay* oursEntry = o >= 0 ? &ours.versions->days[static_cast<size_t>(o)] : nullptr;
    const YearDay* theirsEntry = t >= 0 ? &theirs.versions->days[static_cast<size_t>(t)] : nullptr;
    switch (outcome) {
    case DayOutcome::kSame:
    case DayOutcome::kOurs:
      // Ours has no entry when we lost the day and theirs did not change it; it then stays out.
      if (oursEntry != nullptr) {
        startLine(kOursSide, day);
        merged.Append(*ours.year, oursEntry->start, oursEntry->end);
        last = kOursSide;
      }
      break;
    case DayOutcome::kTheirs:
      result.taken.push_back(day);
      result.oursUnchanged = false;
      // With no entry the day was lost on their side. It is still listed as taken, and leaving it
      // out is the change.
      if (theirsEntry != nullptr) {
        startLine(kTheirsSide, day);
        merged.Append(*theirs.year, theirsEntry->start, theirsEntry->end);
        last = kTheirsSide;
      }
      break;
    // Both entries exist here, since a day held by one side alone was turned into kOurs or kTheirs
    // above.
    case DayOutcome::kBoth:
      result.both.push_back(day);
      result.oursUnchanged = false;
      startLine(kOursSide, day);
      merged.Append(*ours.year, oursEntry->start, oursEntry->end);
      if (!merged.EndsLine())
        merged.AppendStyled("\n", markerRun);
      merged.AppendStyled(marker, markerRun);
      // From bodyStart, so the day's header stands once, above our text.
      merged.Append(*theirs.year, theirsEntry->bodyStart, theirsEntry->end);
      if (!merged.EndsLine())
        merged.AppendStyled("\n", markerRun);
      // The text now ends its line, so startLine will add nothing for either side.
      last = kOursSide;
      break;
    }
  }
  result.year = merged.Take();
  return result;
}
