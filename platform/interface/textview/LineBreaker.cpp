#include "LineBreaker.h"

#include "TextBoundaries.h"
#include "Utf8.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace {

// Characters of three or more bytes (CJK among them) are measured one at a time.
bool IsWideLead(char byte)
{
  return static_cast<uint8>(byte) >= 0xE0;
}

bool IsAsciiLetter(char c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsAsciiLetterOrDigit(char c)
{
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Marks that may close a plain word without letting a line break before or after them.
bool IsPlainClosing(char c)
{
  return c == ',' || c == '.' || c == ';' || c == ':' || c == '!' || c == '?';
}

// How far around a place the library reads for its clusters.
constexpr int32 kLongestContext = 64;

} // namespace

LineBreaker::LineBreaker(const char* bytes, int32 start, int32 end, float width, Measure& measure)
    : fBytes(bytes), fStart(start), fEnd(end), fWidth(width), fMeasure(measure)
{
}

LineBreaker::Group LineBreaker::GroupAt(int32 at) const
{
  Group group{at, at, at};
  int32 end = at;
  if (ByteAt(at) == '\t') {
    end = at + 1;
  } else if (IsWideLead(ByteAt(at))) {
    end = utf8::NextBoundary(fBytes, fEnd - fStart, at - fStart) + fStart;
  } else {
    while (end < fEnd && ByteAt(end) != ' ' && ByteAt(end) != '\t' &&
           !(end > at && IsWideLead(ByteAt(end))))
      end++;
  }
  group.inkEnd = end;
  while (end < fEnd && ByteAt(end) == ' ')
    end++;
  group.end = end;
  return group;
}

LineBreaker::Line LineBreaker::NextLine(int32 lineStart)
{
  const Group& crossed = fCrossing.group;
  if (crossed.start < lineStart && lineStart < crossed.inkEnd)
    return ContinueIn(lineStart);
  return Walk(lineStart, lineStart, 0);
}

LineBreaker::Line LineBreaker::Walk(int32 lineStart, int32 at, float x)
{
  while (at < fEnd) {
    const Group group = GroupAt(at);
    const float inkRight = fMeasure.Advance(group.start, group.inkEnd, x);
    if (inkRight > fWidth)
      return BreakIn(lineStart, group, x);
    x = group.end > group.inkEnd ? fMeasure.Advance(group.inkEnd, group.end, inkRight) : inkRight;
    at = group.end;
  }
  return Line{fEnd, x};
}

LineBreaker::Line LineBreaker::BreakIn(int32 lineStart, const Group& group, float x)
{
  LookClosely(group);
  // A plain word, or one character, lets no line begin inside it: the line ends before
  // it when the library lets a line begin there.
  const bool whole = fCrossing.plain || fCrossing.single;
  if (whole && (IsPlainBreak(lineStart, group.start) || IsCalmBreak(lineStart, group.start)))
    return Line{group.start, x};
  return CrossIn(lineStart, group.start, x, x);
}

LineBreaker::Line LineBreaker::ContinueIn(int32 lineStart)
{
  return CrossIn(lineStart, lineStart, 0, 0);
}

LineBreaker::Line LineBreaker::CrossIn(int32 lineStart, int32 from, float x, float xAtGroup)
{
  const Group group = fCrossing.group;
  for (int32 at = from; at < group.inkEnd;) {
    const int32 next = ClusterAfter(at);
    const float right = fMeasure.Advance(at, next, x);
    if (right > fWidth)
      return EndBefore(lineStart, at, x, xAtGroup);
    x = right;
    at = next;
  }
  // Measured cluster by cluster the rest fits after all: the line goes on after it.
  if (group.end > group.inkEnd)
    x = fMeasure.Advance(group.inkEnd, group.end, x);
  return Walk(lineStart, group.end, x);
}

int32 LineBreaker::ClusterBoundary(int32 at, int32 lineStart)
{
  auto ascii = [&](int32 i) { return i >= fEnd || static_cast<uint8>(ByteAt(i)) < 0x80; };
  if (at > lineStart && ascii(at - 1) && ascii(at))
    return at;
  // The clusters around at; a run of flags is read from its start, for their pairs.
  int32 from = std::max(lineStart, at - kLongestContext);
  while (from > fStart && utf8::IsContinuation(ByteAt(from)))
    from--;
  int32 to = std::min(fEnd, at + kLongestContext);
  while (to < fEnd && utf8::IsContinuation(ByteAt(to)))
    to++;
  text_boundaries()->Clusters(fBytes + (from - fStart), to - from, &fFound);
  int32 cut = -1;
  int32 after = to;
  for (int32 boundary : fFound) {
    const int32 offset = from + boundary;
    if (offset > lineStart && offset <= at)
      cut = offset;
    if (offset > lineStart && offset < after)
      after = offset;
  }
  return cut > lineStart ? cut : after;
}

int32 LineBreaker::ClusterAfter(int32 at) const
{
  const Group& group = fCrossing.group;
  if (fCrossing.clusters.empty())
    return std::min(utf8::NextBoundary(fBytes, fEnd - fStart, at - fStart) + fStart, group.inkEnd);
  auto next = std::upper_bound(fCrossing.clusters.begin(), fCrossing.clusters.end(), at);
  return next != fCrossing.clusters.end() ? *next : group.inkEnd;
}

LineBreaker::Line LineBreaker::EndBefore(int32 lineStart, int32 crossing, float xAtCrossing,
                                         float xAtGroup)
{
  const Group& group = fCrossing.group;
  // The group's part on this line, and the x where it starts.
  const int32 from = std::max(lineStart, group.start);
  // Inside a plain word the library lets no line begin: only at its start, or before.
  int32 found = -1;
  if (!fCrossing.plain)
    found = LastBreak(lineStart, crossing);
  else if (group.start > lineStart)
    found = LastBreak(lineStart, group.start);
  if (found > lineStart) {
    if (found == crossing)
      return Line{found, xAtCrossing};
    if (found == from)
      return Line{found, xAtGroup};
    return Line{found,
                found > from ? fMeasure.Advance(from, found, xAtGroup) : XAt(lineStart, found)};
  }
  // Nowhere to break before the edge: between clusters (a flag or a kana with its
  // voicing mark may span groups), one at least on the line.
  int32 cut = ClusterBoundary(crossing, lineStart);
  if (cut == crossing)
    return Line{cut, xAtCrossing};
  // Blanks after the cut hang past the edge with the line.
  while (cut < fEnd && ByteAt(cut) == ' ')
    cut++;
  return Line{cut, XAt(lineStart, cut)};
}

void LineBreaker::LookClosely(const Group& group)
{
  if (fCrossing.group.start == group.start && fCrossing.group.inkEnd == group.inkEnd &&
      fCrossing.known)
    return;
  fCrossing.group = group;
  fCrossing.known = true;
  fCrossing.plain = IsPlainWord(group);
  std::vector<int32>& clusters = fCrossing.clusters;
  clusters.clear();
  const char* bytes = fBytes + (group.start - fStart);
  const int32 length = group.inkEnd - group.start;
  fCrossing.single = length > 0 && utf8::NextBoundary(bytes, length, 0) == length;
  // A plain word's characters are its clusters, and a group of one character is one.
  if (fCrossing.plain || fCrossing.single)
    return;
  // Between two ASCII characters there is always a boundary: the library is asked
  // about the rest, up to such a place.
  auto ascii = [&](int32 at) {
    return at >= group.inkEnd || static_cast<uint8>(ByteAt(at)) < 0x80;
  };
  for (int32 at = group.start; at < group.inkEnd;) {
    if (ascii(at) && ascii(at + 1)) {
      clusters.push_back(at++);
      continue;
    }
    int32 stop = at + 1;
    while (stop < group.inkEnd && !(ascii(stop - 1) && ascii(stop)))
      stop++;
    text_boundaries()->Clusters(fBytes + (at - fStart), stop - at, &fFound);
    for (size_t i = 0; i + 1 < fFound.size(); i++)
      clusters.push_back(at + fFound[i]);
    at = stop;
  }
  clusters.push_back(group.inkEnd);
}

bool LineBreaker::IsPlainWord(const Group& group) const
{
  // A letter first: the library keeps "42 42" together.
  int32 at = group.start;
  if (at >= group.inkEnd || !IsAsciiLetter(ByteAt(at)))
    return false;
  while (at < group.inkEnd && IsAsciiLetterOrDigit(ByteAt(at)))
    at++;
  while (at < group.inkEnd && IsPlainClosing(ByteAt(at)))
    at++;
  return at == group.inkEnd;
}

bool LineBreaker::IsPlainBreak(int32 lineStart, int32 at) const
{
  if (!fCrossing.plain || at <= lineStart || ByteAt(at - 1) != ' ')
    return false;
  int32 before = at - 1;
  while (before > lineStart && ByteAt(before) == ' ')
    before--;
  const char c = ByteAt(before);
  return IsAsciiLetterOrDigit(c) || IsPlainClosing(c);
}

char32_t LineBreaker::CalmAt(int32 at) const
{
  // An ASCII letter, a kana (U+3041 to U+30FF, but the combining voicing marks) or a
  // kanji (U+4E00 to U+9FFF).
  const auto byte = [&](int32 i) { return i < fEnd ? static_cast<uint8>(ByteAt(i)) : 0; };
  const uint8 lead = byte(at);
  if (IsAsciiLetter(static_cast<char>(lead)))
    return lead;
  if (lead < 0xE3 || lead > 0xE9 || !utf8::IsContinuation(static_cast<char>(byte(at + 1))) ||
      !utf8::IsContinuation(static_cast<char>(byte(at + 2))))
    return 0;
  const char32_t code = (char32_t(lead & 0x0F) << 12) | (char32_t(byte(at + 1) & 0x3F) << 6) |
                        char32_t(byte(at + 2) & 0x3F);
  const bool kana = code >= 0x3041 && code <= 0x30FF && code != 0x3099 && code != 0x309A;
  return kana || (code >= 0x4E00 && code <= 0x9FFF) ? code : 0;
}

bool LineBreaker::IsCalmBreak(int32 lineStart, int32 at)
{
  // Between two letters, kana or kanji, with or without blanks between them, the
  // library decides by the two alone (no number, bracket or mark before them sways
  // it): each pair is asked about once and remembered.
  int32 before = at;
  while (before > lineStart && ByteAt(before - 1) == ' ')
    before--;
  if (before <= lineStart || at <= lineStart)
    return false;
  int32 previous = before - 1;
  while (previous > fStart && utf8::IsContinuation(ByteAt(previous)))
    previous--;
  if (previous < lineStart)
    return false;
  const char32_t first = CalmAt(previous);
  const char32_t second = CalmAt(at);
  if (first == 0 || second == 0)
    return false;
  const bool blanks = before < at;
  thread_local std::unordered_map<uint64, bool> answers;
  thread_local const TextBoundaries* answeredBy = nullptr;
  if (answeredBy != text_boundaries()) {
    answers.clear();
    answeredBy = text_boundaries();
  }
  const uint64 key = (uint64(first) << 32) | (uint64(second) << 1) | (blanks ? 1 : 0);
  auto known = answers.find(key);
  if (known != answers.end())
    return known->second;
  std::string pair(fBytes + (previous - fStart), static_cast<size_t>(before - previous));
  if (blanks)
    pair += ' ';
  const int32 secondAt = static_cast<int32>(pair.size());
  pair += std::string(fBytes + (at - fStart), second < 0x80 ? 1 : 3);
  text_boundaries()->LineBreaks(pair.data(), static_cast<int32>(pair.size()), &fFound);
  const bool allowed = std::find(fFound.begin(), fFound.end(), secondAt) != fFound.end();
  if (answers.size() > 65536)
    answers.clear();
  answers.emplace(key, allowed);
  return allowed;
}

int32 LineBreaker::LastBreak(int32 lineStart, int32 last)
{
  // The library reads a paragraph as a whole (what a line may begin with can depend on
  // text well before it): read once, for every line of the paragraph that asks.
  if (!fParagraphRead) {
    text_boundaries()->LineBreaks(fBytes, fEnd - fStart, &fParagraphBreaks);
    fParagraphRead = true;
  }
  auto after = std::upper_bound(fParagraphBreaks.begin(), fParagraphBreaks.end(), last - fStart);
  if (after == fParagraphBreaks.begin() || fStart + *(after - 1) <= lineStart)
    return -1;
  return fStart + *(after - 1);
}

float LineBreaker::XAt(int32 lineStart, int32 offset)
{
  float x = 0;
  for (int32 at = lineStart; at < offset;) {
    const Group group = GroupAt(at);
    if (offset <= group.inkEnd)
      return fMeasure.Advance(at, offset, x);
    x = fMeasure.Advance(at, group.inkEnd, x);
    if (offset <= group.end)
      return fMeasure.Advance(group.inkEnd, offset, x);
    x = fMeasure.Advance(group.inkEnd, group.end, x);
    at = group.end;
  }
  return x;
}
