// Find in the year text, two ways:
// - the find window in the real diary (headless, through the kit's event path) with
//   the benchmark year of 2, 8 and 32 MB (bench/diary/BenchYear.h): "Find" of a word
//   that stands only in the year's last weeks, from the button's message until every
//   window is drawn, first right after the start loaded the year, then again (later
//   Finds), then right after "Revert to Saved" loaded it anew, beside memmem over the
//   same bytes (goals: the first Find at most 16 ms at 8 MB and at most 50 ms at 32 MB);
// - the scan alone (FindPattern) in a 2 MB text, for patterns near its end, beside
//   memmem, alone and through the year text view after an edit, whose text it reads
//   (aim: at most 3 x memmem).
//
//   find_bench [MB ...]     (default 2 8 32)
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <TestApp.h>

#include "app/PnApp.h"
#include "bench/MedianTime.h"
#include "bench/Spread.h"
#include "bench/TableRow.h"
#include "bench/diary/BenchYear.h"
#include "calendar/TodayClock.h"
#include "text/PnTextView.h"
#include "window/PnWindow.h"
#include "window/WindowGlobals.h"
#include "yearwindow/FindMatching.h"
#include "yearwindow/PnFindWindow.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kScanBytes = 2 * kMegabyte;
constexpr int kScanRounds = 31;
constexpr int kStarts = 9;
constexpr int kLaterFinds = 5;
constexpr int32 kYear = 2026;

volatile size_t sSink = 0;

template <typename F> double Seconds(F&& work)
{
  return MedianSecondsOver(1, work);
}

// A year of days written in English and Japanese, with the pattern once near the end.
std::string ScanText(const std::string& needle)
{
  const char* lines[] = {
      "**Mar 14 Sat**\n",
      "Walked to the river; wrote letters; the plum tree is in bloom.\n",
      "Rain in the afternoon. Read by the stove and mended the fence.\n",
      "\xe6\x9c\x9d\xe3\x81\x8b\xe3\x82\x89\xe9\x9b\xa8\xe3\x80\x82\xe5\x9b\xb3\xe6\x9b\xb8"
      "\xe9\xa4\xa8\xe3\x81\xa7\xe6\x9c\xac\xe3\x82\x92\xe5\x80\x9f\xe3\x82\x8a\xe3\x81\x9f\xe3"
      "\x80\x82\n",
  };
  std::string text;
  text.reserve(kScanBytes + 256);
  for (size_t i = 0; text.size() < kScanBytes - 4096; i++)
    text += lines[i % 4];
  text += "Met " + needle + " at the station.\n";
  while (text.size() < kScanBytes)
    text += lines[1];
  return text;
}

bool ScanRows()
{
  struct Case {
    const char* label;
    std::string pattern;
    std::string inText;
    bool ignoreCase;
  } cases[] = {
      {"ignoring case, \"old friends\" (typed \"OLD FRIENDS\")", "OLD FRIENDS", "old friends",
       true},
      {"ignoring case, \"Kiyoshi\"", "kiyoshi", "Kiyoshi", true},
      {"exact case, \"Kiyoshi\"", "Kiyoshi", "Kiyoshi", false},
      {"Japanese, ignoring case", "\xe9\x9b\xaa\xe5\xb1\xb1", "\xe9\x9b\xaa\xe5\xb1\xb1", true},
      {"one letter, ignoring case", "Q", "q", true},
  };
  PnTextView view(BRect(0, 0, 600, 400), "textFile", BRect(2, 2, 596, 396), B_FOLLOW_ALL_SIDES,
                  B_WILL_DRAW, 0);
  for (const Case& c : cases) {
    const std::string text = ScanText(c.inText);
    const auto length = static_cast<int32>(text.size());
    const auto m = static_cast<int32>(c.pattern.size());
    const auto at = static_cast<int32>(text.find(c.inText));
    if (FindPattern(text.data(), length, 0, c.pattern.data(), m, c.ignoreCase) != at) {
      std::printf("%s: wrong match\n", c.label);
      return false;
    }
    const double peer = MedianSecondsOver(kScanRounds, [&] {
      sSink = sSink + reinterpret_cast<size_t>(
                          ::memmem(text.data(), text.size(), c.inText.data(), c.inText.size()));
    });
    const double scan = MedianSecondsOver(kScanRounds, [&] {
      sSink = sSink + static_cast<size_t>(
                          FindPattern(text.data(), length, 0, c.pattern.data(), m, c.ignoreCase));
    });
    view.SetText(text.data(), length);
    // Each round first edits the middle of the text, as a person between two searches
    // would, so that the view's buffer has a gap that reading its text must close.
    const double throughView = MedianSecondsOver(kScanRounds, [&] {
      view.Insert(length / 2, " ", 1);
      view.Delete(length / 2, length / 2 + 1);
      sSink = sSink + static_cast<size_t>(FindPattern(view.Text(), view.TextLength(), 0,
                                                      c.pattern.data(), m, c.ignoreCase));
    });
    const double peerThroughView = MedianSecondsOver(kScanRounds, [&] {
      view.Insert(length / 2, " ", 1);
      view.Delete(length / 2, length / 2 + 1);
      sSink = sSink + reinterpret_cast<size_t>(
                          ::memmem(view.Text(), text.size(), c.inText.data(), c.inText.size()));
    });
    PrintRow({std::string("Find Next scan, ") + c.label, "2 MB", Milliseconds(scan),
              "memmem " + Milliseconds(peer), RatioText(scan, peer), "<= 3 x memmem",
              Verdict(scan <= 3 * peer)});
    PrintRow({"  the same after an edit, from the view", "2 MB", Milliseconds(throughView),
              "memmem " + Milliseconds(peerThroughView), RatioText(throughView, peerThroughView),
              "<= 3 x memmem", Verdict(throughView <= 3 * peerThroughView)});
  }
  return true;
}

struct FindTimes {
  std::vector<double> afterStart;
  std::vector<double> afterRevert;
  std::vector<double> later;
  std::vector<double> reverts;
  bool found = true;
};

// One start of the diary: the first Find right after its load, later Finds, then the
// same after "Revert to Saved" loaded the year again.
bool FindOnce(const BenchYear& bench, FindTimes* times)
{
  auto* app = new PnApp();
  TestApp::StartApplication(app);
  TestApp::PumpUntilIdle();
  PnWindow* week = mainWindow;
  PnFindWindow* find = app->findWindow;
  if (week == nullptr || find == nullptr) {
    std::printf("no week window or find window\n");
    return false;
  }
  // Opened as the Search menu opens it, the word typed into its field.
  find->Lock();
  find->Show();
  static_cast<PnTextView*>(find->FindView("findview"))->SetText(kBenchLastWeekWord);
  find->Unlock();
  TestApp::PumpUntilIdle();
  const auto press = [&] {
    find->PostMessage(PnFindWindow::kMsgFindButton);
    TestApp::PumpUntilIdle();
  };
  times->afterStart.push_back(Seconds(press));
  for (int i = 0; i < kLaterFinds; i++)
    times->later.push_back(Seconds(press));
  times->reverts.push_back(Seconds([&] {
    week->PostMessage(kMsgRevert);
    TestApp::PumpUntilIdle();
  }));
  times->afterRevert.push_back(Seconds(press));
  int32 start = 0;
  int32 end = 0;
  week->fileText->GetSelection(&start, &end);
  times->found =
      times->found && bench.text.compare(static_cast<size_t>(start),
                                         static_cast<size_t>(end - start), kBenchLastWeekWord) == 0;
  delete app;
  TestApp::PumpUntilIdle();
  return true;
}

bool FindInDiary(size_t bytes)
{
  char pattern[] = "/tmp/pn-find-XXXXXX";
  if (::mkdtemp(pattern) == nullptr)
    return false;
  const fs::path home = pattern;
  fs::create_directories(home / ".config" / "Plenna");
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  const BenchYear bench = MakeBenchYear(kYear, bytes);
  if (!WriteBenchYear(bench, (home / ".config" / "Plenna").string(), kYear)) {
    std::printf("cannot write the year file\n");
    return false;
  }
  FindTimes times;
  bool ok = true;
  for (int r = 0; r < kStarts && ok; r++)
    ok = FindOnce(bench, &times);
  fs::remove_all(home);
  if (!ok)
    return false;
  const double memmem = MedianSecondsOver(kScanRounds, [&] {
    sSink = sSink +
            reinterpret_cast<size_t>(::memmem(bench.text.data(), bench.text.size(),
                                              kBenchLastWeekWord, std::strlen(kBenchLastWeekWord)));
  });

  const std::string size = MegabytesLabel(bytes);
  const double first = SpreadOf(times.afterStart).median;
  const double goal = bytes <= 2 * kMegabyte ? 0 : bytes <= 8 * kMegabyte ? 0.016 : 0.050;
  PrintRow({std::string("first Find after the start's load, \"") + kBenchLastWeekWord +
                "\" in December" + (times.found ? "" : " (NOT FOUND)"),
            size, Milliseconds(first), "memmem " + Milliseconds(memmem), RatioText(first, memmem),
            goal > 0 ? "<= " + Milliseconds(goal) : std::string(),
            goal > 0 ? Verdict(first <= goal) : std::string()});
  const double afterRevert = SpreadOf(times.afterRevert).median;
  PrintRow({"first Find after Revert to Saved (which laid the year text out)", size,
            Milliseconds(afterRevert), "memmem " + Milliseconds(memmem),
            RatioText(afterRevert, memmem), goal > 0 ? "<= " + Milliseconds(goal) : std::string(),
            goal > 0 ? Verdict(afterRevert <= goal) : std::string()});
  const double later = SpreadOf(times.later).median;
  PrintRow({"later Finds", size, Milliseconds(later), "memmem " + Milliseconds(memmem),
            RatioText(later, memmem), "", ""});
  PrintRow({"  Revert to Saved itself, before that Find", size,
            Milliseconds(SpreadOf(times.reverts).median), "", "", "", ""});
  return times.found;
}

} // namespace

int main(int argc, char** argv)
{
  std::vector<size_t> sizes;
  for (int i = 1; i < argc; i++)
    sizes.push_back(static_cast<size_t>(std::max(1, std::atoi(argv[i]))) * kMegabyte);
  if (sizes.empty())
    sizes = {2 * kMegabyte, 8 * kMegabyte, 32 * kMegabyte};
  // A Wednesday in June; the diary opens its year.
  FixTodayClock(kYear, 6, 10);
  TestApp::Prepare(BRect(0, 0, 1023, 767));
  std::printf("Find: medians; the diary's find window over %d starts, %d later Finds each\n",
              kStarts, kLaterFinds);
  PrintTableHeader();
  bool ok = true;
  for (size_t bytes : sizes)
    ok = FindInDiary(bytes) && ok;
  ok = ScanRows() && ok;
  TestApp::Stop();
  ReleaseTodayClock();
  return ok ? 0 : 1;
}
