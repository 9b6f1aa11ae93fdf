/*
 * Builds diary text of about a chosen size, lays style runs over it and writes both as a year
 * file. The skeleton's day headers each get a weight, and the weight decides how many bytes of
 * sentences follow the header. Weights and sentences draw from one generator seeded with the year
 * number, so the result is repeatable, and adding or moving a draw changes whatever is drawn after
 * it. Runs are placed by byte offset, so the text must be finished first.
 */
#include "bench/diary/BenchYear.h"

#include <Font.h>
#include <RunArrayFlattener.h>
#include <TextView.h>
#include <Utf8.h>

#include <algorithm>

#include "storage/YearFile.h"
#include "storage/YearFileName.h"
#include "storage/YearSkeleton.h"

namespace {

// Sets the number of runs: a text of exactly 2 MB, 2,097,152 bytes, gets 19,972 of them.
constexpr size_t kBytesPerRun = 105;

// Every sentence holds the common word.
const char* const kSentences[] = {
    "Walked to the river and back before breakfast.",
    "Wrote letters in the morning; the post came late.",
    "The plum tree is in bloom by the gate.",
    "Rain all afternoon, so I read by the stove.",
    "Mended the fence with Father; the wood is old.",
    "Bought bread and apples at the market.",
    "A long day at the office, the trains were full.",
    "Cooked the beans slowly, as Grandmother did.",
    "The children played in the snow until dark.",
    "Called the doctor about my knee; better now.",
    "Cleaned the windows and aired the futons.",
    "Read the newspaper twice and slept early.",
    // Japanese with an English word or two, as people write.
    "\xe5\x9b\xb3\xe6\x9b\xb8\xe9\xa4\xa8\xe3\x81\xa7"
    " the Pillow Book "
    "\xe3\x82\x92\xe5\x80\x9f\xe3\x82\x8a\xe3\x81\x9f\xe3\x80\x82\xe9\x9b\xa8\xe3\x81\xae\xe4\xb8"
    "\x80\xe6\x97\xa5\xe3\x80\x82",
    "\xe6\x9c\x9d\xe3\x81\x8b\xe3\x82\x89\xe9\x9b\xaa\xe3\x80\x82"
    "the stove "
    "\xe3\x81\xae\xe5\x89\x8d\xe3\x81\xa7\xe6\x89\x8b\xe7\xb4\x99\xe3\x82\x92\xe6\x9b\xb8\xe3\x81"
    "\x84\xe3\x81\x9f\xe3\x80\x82",
};
constexpr size_t kSentenceCount = sizeof kSentences / sizeof kSentences[0];

// A fixed sequence, the same for every run of every benchmark.
class Sequence {
public:
  explicit Sequence(uint32 seed) : fState(seed) {}
  uint32 Next()
  {
    // The uint32 product is meant to wrap. The low bits of such a linear congruential state repeat
    // after short periods, so the upper 16 are handed out, giving 0 to 65535.
    fState = fState * 1103515245u + 12345u;
    return fState >> 16;
  }
  // Uniform in [0, 1).
  double Unit() { return Next() / 65536.0; }

private:
  uint32 fState;
};

// The skeleton's day headers, each with its line end.
std::vector<std::string> DayHeaders(int32 year)
{
  const std::string skeleton = YearSkeleton(year, false);
  std::vector<std::string> headers;
  size_t from = 0;
  while (from < skeleton.size()) {
    size_t end = skeleton.find('\n', from);
    // Steps past the line feed so that it stays with its line; a last line without one runs to the
    // end of the skeleton.
    end = end == std::string::npos ? skeleton.size() : end + 1;
    if (skeleton.compare(from, 2, "**") == 0)
      headers.push_back(skeleton.substr(from, end - from));
    from = end;
  }
  return headers;
}

// How long each day is beside the others: one in ten empty, now and then a long one.
std::vector<double> DayWeights(size_t days, Sequence& sequence)
{
  std::vector<double> weights(days);
  for (size_t d = 0; d < days; d++) {
    // Days 3, 13, 23 and so on, counted from 0, weigh nothing and take no draw. The others take
    // two: about one in fifteen lands between 2.5 and 3.5, the rest between 0.35 and 1.65.
    if (d % 10 == 3)
      weights[d] = 0;
    else if (sequence.Next() % 15 == 0)
      weights[d] = 2.5 + sequence.Unit();
    else
      weights[d] = 0.35 + 1.3 * sequence.Unit();
  }
  return weights;
}

void AppendLine(std::string* text, Sequence& sequence)
{
  const uint32 sentences = 1 + sequence.Next() % 3;
  for (uint32 s = 0; s < sentences; s++) {
    if (s > 0)
      *text += ' ';
    *text += kSentences[sequence.Next() % kSentenceCount];
  }
  *text += '\n';
}

} // namespace

std::string MakeBenchYearText(int32 year, size_t bytes)
{
  const std::vector<std::string> headers = DayHeaders(year);
  const size_t days = headers.size();
  Sequence sequence(static_cast<uint32>(year));
  const std::vector<double> weights = DayWeights(days, sequence);
  double total = 0;
  for (double weight : weights)
    total += weight;
  // Sixteen bytes a day are set aside for the headers: with 365 of them, 2 MB leaves 2,091,312
  // bytes to share out. The comparison comes first because the unsigned subtraction would wrap for
  // a small size, which gets 0 instead.
  const double written = bytes > days * 16 ? static_cast<double>(bytes - days * 16) : 0;
  const size_t rareDays[] = {12, 120, 230, days - 20};
  const size_t lastWeekDay = days - 12;

  std::string text;
  text.reserve(bytes + 4096);
  for (size_t d = 0; d < days; d++) {
    text += headers[d];
    // Taken after the header, so a fixed line added below counts toward the day's share and the
    // header does not.
    const size_t dayStart = text.size();
    if (weights[d] == 0) {
      text += '\n';
      continue;
    }
    for (size_t rare : rareDays) {
      if (d == rare)
        text += "Met Kiyoshi at the station; we talked of old friends.\n";
    }
    if (d == lastWeekDay)
      text += "Took the train to Hakone with the whole family.\n";
    // With 2,091,312 bytes and a total weight of 350, a day of weight 1 gets 5,975. Lines are
    // added whole, so a day can end somewhat past its share.
    const auto target = static_cast<size_t>(written * weights[d] / total);
    while (text.size() - dayStart < target)
      AppendLine(&text, sequence);
  }
  return text;
}

BenchYear MakeBenchYear(int32 year, size_t bytes)
{
  BenchYear bench;
  bench.text = MakeBenchYearText(year, bytes);
  const size_t length = bench.text.size();
  bench.runCount = static_cast<int32>(std::max<size_t>(length / kBytesPerRun, 1));
  text_run_array runs(bench.runCount);
  BFont large(be_plain_font);
  large.SetSize(18);
  for (int32 i = 0; i < bench.runCount; i++) {
    // Multiplying before dividing keeps rounding errors from adding up over the runs. An offset
    // that falls inside a multibyte character then moves back to its first byte, so that no run
    // splits one.
    size_t offset = length * static_cast<size_t>(i) / static_cast<size_t>(bench.runCount);
    while (offset > 0 && utf8::IsContinuation(bench.text[offset]))
      offset--;
    text_run& run = runs.runs[static_cast<size_t>(i)];
    run.offset = static_cast<int32>(offset);
    // Size alternates and red comes every third run, so the styles repeat after six.
    run.font = i % 2 == 0 ? *be_plain_font : large;
    run.color = {static_cast<uint8>(i % 3 == 0 ? 255 : 0), 0, 0, 255};
  }
  bench.flatRuns = RunArrayFlattener::Flatten(runs);
  return bench;
}

bool WriteBenchYear(const BenchYear& bench, const std::string& folder, int32 year)
{
  const std::string name = YearFileName(year, false);
  return YearFile::Write(folder.c_str(), name.c_str(), bench.text, bench.flatRuns.data(),
                         bench.flatRuns.size()) == B_OK;
}

std::string MegabytesLabel(size_t bytes)
{
  // Adding half a megabyte rounds to the nearest: 1.5 MB gives "2 MB", anything under half gives
  // "0 MB".
  return std::to_string((bytes + kMegabyte / 2) / kMegabyte) + " MB";
}
