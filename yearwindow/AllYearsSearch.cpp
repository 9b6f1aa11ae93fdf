#include "yearwindow/AllYearsSearch.h"

#include <algorithm>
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

} // namespace

AllYearsSearch::~AllYearsSearch()
{
  Stop();
}

void AllYearsSearch::Start(const std::string& folder, bool japanese, const std::string& pattern,
                           bool ignoreCase, const BMessenger& target, int32 generation)
{
  Stop();
  fStop = false;
  fThread = std::thread(&AllYearsSearch::Run, this, folder, japanese, pattern, ignoreCase, target,
                        generation);
}

void AllYearsSearch::Stop()
{
  fStop = true;
  if (fThread.joinable())
    fThread.join();
}

void AllYearsSearch::AddMatch(BMessage* message, const YearMatch& match)
{
  message->AddInt32("fileYear", match.fileYear);
  message->AddInt32("year", match.year);
  message->AddInt32("month", match.month);
  message->AddInt32("day", match.day);
  message->AddInt32("offset", match.dayOffset);
  message->AddInt32("length", match.length);
  message->AddInt32("markStart", match.lineMatchStart);
  message->AddInt32("markLength", match.lineMatchLength);
  message->AddString("header", match.header);
  message->AddString("line", match.line);
}

bool AllYearsSearch::MatchAt(const BMessage& message, int32 index, YearMatch* match)
{
  return message.FindInt32("fileYear", index, &match->fileYear) == B_OK &&
         message.FindInt32("year", index, &match->year) == B_OK &&
         message.FindInt32("month", index, &match->month) == B_OK &&
         message.FindInt32("day", index, &match->day) == B_OK &&
         message.FindInt32("offset", index, &match->dayOffset) == B_OK &&
         message.FindInt32("length", index, &match->length) == B_OK &&
         message.FindInt32("markStart", index, &match->lineMatchStart) == B_OK &&
         message.FindInt32("markLength", index, &match->lineMatchLength) == B_OK &&
         message.FindString("header", index, &match->header) == B_OK &&
         message.FindString("line", index, &match->line) == B_OK;
}

void AllYearsSearch::Run(std::string folder, bool japanese, std::string pattern, bool ignoreCase,
                         BMessenger target, int32 generation)
{
  int64 count = 0;
  auto batch = std::make_unique<BMessage>(kMsgMatchesFound);
  int32 inBatch = 0;
  auto send = [&] {
    if (inBatch == 0)
      return;
    batch->AddInt32("generation", generation);
    target.SendMessage(batch.get());
    batch = std::make_unique<BMessage>(kMsgMatchesFound);
    inBatch = 0;
  };
  std::vector<char> buffer;
  std::vector<std::string> skipped;
  for (const int32 year : YearsWithFiles(folder.c_str(), japanese)) {
    if (fStop)
      return;
    size_t length = 0;
    const std::string name = YearFileName(year, japanese);
    const status_t read = ReadYearText(folder.c_str(), name.c_str(), &buffer, &length);
    if (read == B_NO_MEMORY)
      skipped.push_back(name);
    if (read != B_OK)
      continue;
    const std::string_view text(buffer.data(), length);
    // A day around New Year stands in two years' files: a match is taken where it lies
    // in the day as shown, and once, from its owner's copy where the copies agree.
    BorrowedDays borrowed(folder, japanese, year, text);
    count += FindInYearText(
        year, text, pattern, ignoreCase, std::max<int64>(kMaxListed - count, 0),
        [&](const YearMatch& match) {
          AddMatch(batch.get(), match);
          if (++inBatch == kBatchSize)
            send();
          return !fStop.load();
        },
        [&](size_t offset) { return borrowed.PlaceOf(offset); });
    send();
  }
  if (fStop)
    return;
  BMessage done(kMsgSearchDone);
  done.AddInt32("generation", generation);
  done.AddInt64("count", count);
  for (const std::string& name : skipped)
    done.AddString("skipped", name.c_str());
  target.SendMessage(&done);
}
