/*
 * Searches the year files of one date language on a worker thread and delivers the matches as
 * messages. Start launches Run, which gives SearchFolder a callback that stamps each batch and
 * posts it to the target. SearchFolder walks the years, asks BorrowedDays about days that another
 * year owns, and packs matches with AddMatch; MatchAt is the reverse. The worker and its owner
 * share only fStop: Stop sets it and waits, and the search looks at it between files and after a
 * listed match.
 */
#include "yearwindow/AllYearsSearch.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <Message.h>

#include "storage/YearFileName.h"
#include "yearwindow/AllYearsMessages.h"
#include "yearwindow/BorrowedDays.h"
#include "yearwindow/YearMatches.h"

namespace {

// Matches travel in batches: few messages, and the list still fills as they come.
constexpr int32 kBatchSize = 200;
// The numbers of a packed match, the header's length last.
constexpr size_t kMatchNumbers = 9;

} // namespace

AllYearsSearch::~AllYearsSearch()
{
  // A std::thread destroyed while joinable ends the program, and the worker reads fStop in this
  // object, so it is joined before the members go.
  Stop();
}

void AllYearsSearch::Start(const std::string& folder, bool japanese, const std::string& pattern,
                           bool ignoreCase, const BMessenger& target, int32 generation)
{
  Stop();
  // Cleared only after the old worker is joined: any earlier, that worker could miss the stop and
  // run to its end while Stop waits.
  fStop = false;
  fThread = std::thread(&AllYearsSearch::Run, this, folder, japanese, pattern, ignoreCase, target,
                        generation);
}

void AllYearsSearch::Stop()
{
  fStop = true;
  // Not joinable before the first Start or after an earlier join, so Stop may be called
  // repeatedly.
  if (fThread.joinable())
    fThread.join();
}

void AllYearsSearch::AddMatch(BMessage* message, const YearMatch& match)
{
  // One item a match: a search that lists thousands of them allocates once for each.
  const int32 numbers[kMatchNumbers] = {match.fileYear,
                                        match.year,
                                        match.month,
                                        match.day,
                                        match.dayOffset,
                                        match.length,
                                        match.lineMatchStart,
                                        match.lineMatchLength,
                                        static_cast<int32>(match.header.size())};
  // The nine numbers take 36 bytes in the machine's byte order; header and line follow without
  // terminators. A 10-byte header and a 20-byte line make an item of 66 bytes, and the line's
  // length is what the total leaves.
  std::string packed(reinterpret_cast<const char*>(numbers), sizeof numbers);
  packed += match.header;
  packed += match.line;
  message->AddData("match", B_RAW_TYPE, packed.data(), static_cast<ssize_t>(packed.size()), false);
}

bool AllYearsSearch::MatchAt(const BMessage& message, int32 index, YearMatch* match)
{
  const void* data = nullptr;
  ssize_t size = 0;
  int32 numbers[kMatchNumbers];
  if (message.FindData("match", B_RAW_TYPE, index, &data, &size) != B_OK ||
      size < static_cast<ssize_t>(sizeof numbers))
    return false;
  std::memcpy(numbers, data, sizeof numbers);
  const std::string_view text(static_cast<const char*>(data) + sizeof numbers,
                              static_cast<size_t>(size) - sizeof numbers);
  // Tested before match is touched: a negative length would become a huge size_t, and one past the
  // end would make the second substr throw.
  if (numbers[8] < 0 || static_cast<size_t>(numbers[8]) > text.size())
    return false;
  match->fileYear = numbers[0];
  match->year = numbers[1];
  match->month = numbers[2];
  match->day = numbers[3];
  match->dayOffset = numbers[4];
  match->length = numbers[5];
  match->lineMatchStart = numbers[6];
  match->lineMatchLength = numbers[7];
  match->header.assign(text.substr(0, static_cast<size_t>(numbers[8])));
  match->line.assign(text.substr(static_cast<size_t>(numbers[8])));
  return true;
}

bool AllYearsSearch::SearchFolder(const std::string& folder, bool japanese,
                                  const std::string& pattern, bool ignoreCase,
                                  const std::function<void(BMessage*)>& send,
                                  const std::atomic<bool>& stop, BMessage* done)
{
  int64 count = 0;
  auto batch = std::make_unique<BMessage>(kMsgMatchesFound);
  int32 inBatch = 0;
  auto sendBatch = [&] {
    if (inBatch == 0)
      return;
    send(batch.get());
    batch = std::make_unique<BMessage>(kMsgMatchesFound);
    inBatch = 0;
  };
  std::vector<char> buffer;
  std::vector<std::string> skipped;
  for (const int32 year : YearsWithFiles(folder.c_str(), japanese)) {
    if (stop)
      return false;
    const std::string name = YearFileName(year, japanese);
    // A day around New Year stands in two years' files: a match is taken where it lies
    // in the day as shown, and once, from its owner's copy where the copies agree.
    BorrowedDays borrowed(folder, japanese, year);
    // With 4990 matches counted so far this year may list 10; from 5000 on the limit stays at 0.
    YearTextSearch search(
        year, pattern, ignoreCase, std::max<int64>(kMaxListed - count, 0),
        [&](const YearMatch& match) {
          AddMatch(batch.get(), match);
          if (++inBatch == kBatchSize)
            sendBatch();
          return !stop.load();
        },
        [&](const DayHeader& day) { return borrowed.PlaceOf(day.year, day.month, day.day); });
    const status_t read = SearchYearFile(folder.c_str(), name.c_str(), &search, &buffer);
    if (read == B_NO_MEMORY)
      skipped.push_back(name);
    count += search.Count();
    // Sends the year's remainder, so no batch mixes two files: 450 listed matches go as 200, 200
    // and 50.
    sendBatch();
  }
  // The match callback may have cut the last file short, which the test at the head of the loop no
  // longer sees; the count would be too low.
  if (stop)
    return false;
  done->AddInt64("count", count);
  for (const std::string& name : skipped)
    done->AddString("skipped", name.c_str());
  return true;
}

void AllYearsSearch::Run(std::string folder, bool japanese, std::string pattern, bool ignoreCase,
                         BMessenger target, int32 generation)
{
  BMessage done(kMsgSearchDone);
  const bool finished = SearchFolder(
      folder, japanese, pattern, ignoreCase,
      [&](BMessage* batch) {
        batch->AddInt32("generation", generation);
        target.SendMessage(batch);
      },
      fStop, &done);
  if (!finished)
    return;
  done.AddInt32("generation", generation);
  target.SendMessage(&done);
}
