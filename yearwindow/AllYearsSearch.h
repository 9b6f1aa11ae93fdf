// The search behind "Find in All Years...": on a thread of its own it reads every
// year file of one date language, newest first, and posts the matches it finds to a
// window in batches as it goes, then says it is done. Starting a new search or
// destroying this stops the one running.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include <Messenger.h>
#include <SupportDefs.h>

class BMessage;
struct YearMatch;

class AllYearsSearch {
public:
  // The matches listed at most: past them a search only counts. Nobody reads further
  // down a list than this, and building it would take longer than the search.
  static constexpr int64 kMaxListed = 5000;

  AllYearsSearch() = default;
  ~AllYearsSearch();
  AllYearsSearch(const AllYearsSearch&) = delete;
  AllYearsSearch& operator=(const AllYearsSearch&) = delete;

  // Results go to target with this generation, so that a window can tell a
  // stopped search's late messages from the new one's.
  void Start(const std::string& folder, bool japanese, const std::string& pattern, bool ignoreCase,
             const BMessenger& target, int32 generation);
  void Stop();

  // The search's work on the calling thread: every year file read and searched, the
  // listed matches packed into kMsgMatchesFound messages for send (a batch at a time),
  // and *done filled as kMsgSearchDone carries it (the count, the files too large to
  // search). False when stop was set before the end.
  static bool SearchFolder(const std::string& folder, bool japanese, const std::string& pattern,
                           bool ignoreCase, const std::function<void(BMessage*)>& send,
                           const std::atomic<bool>& stop, BMessage* done);

  // The fields of one match as kMsgMatchesFound carries it, and back.
  static void AddMatch(BMessage* message, const YearMatch& match);
  static bool MatchAt(const BMessage& message, int32 index, YearMatch* match);

private:
  void Run(std::string folder, bool japanese, std::string pattern, bool ignoreCase,
           BMessenger target, int32 generation);

  std::thread fThread;
  std::atomic<bool> fStop{false};
};
