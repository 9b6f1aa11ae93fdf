// Times Find Next in a 2 MB year text, for patterns near its end, beside memmem over
// the same bytes in the same run, and prints the median times and their ratio (the
// aim: at most 3, and well within one frame of 16 ms). The scan is timed alone and
// through the year text view after an edit, whose text it reads.
//
//   find_bench

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <TestApp.h>

#include "bench/MedianTime.h"
#include "text/PnTextView.h"
#include "yearwindow/FindMatching.h"

namespace {

constexpr size_t kTextBytes = 2 * 1024 * 1024;
constexpr int kRounds = 31;

template <typename F> double MedianSeconds(F&& work)
{
  return MedianSecondsOver(kRounds, work);
}

// A year of days written in English and Japanese, with the pattern once near the end.
std::string YearText(const std::string& needle)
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
  text.reserve(kTextBytes + 256);
  for (size_t i = 0; text.size() < kTextBytes - 4096; i++)
    text += lines[i % 4];
  text += "Met " + needle + " at the station.\n";
  while (text.size() < kTextBytes)
    text += lines[1];
  return text;
}

volatile size_t sSink = 0;

void Report(const char* what, double ours, double peer)
{
  std::printf("%-44s %8.3f ms   memmem %8.3f ms   ratio %5.2f\n", what, ours * 1e3, peer * 1e3,
              ours / peer);
}

} // namespace

int main()
{
  TestApp::Start();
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
  std::printf("Find Next from the start of a %zu-byte year text, median of %d rounds\n", kTextBytes,
              kRounds);
  for (const Case& c : cases) {
    const std::string text = YearText(c.inText);
    const auto length = static_cast<int32>(text.size());
    const auto m = static_cast<int32>(c.pattern.size());
    const auto at = static_cast<int32>(text.find(c.inText));
    if (FindPattern(text.data(), length, 0, c.pattern.data(), m, c.ignoreCase) != at) {
      std::printf("%s: wrong match\n", c.label);
      return 1;
    }
    const double peer = MedianSeconds([&] {
      sSink = sSink + reinterpret_cast<size_t>(
                          ::memmem(text.data(), text.size(), c.inText.data(), c.inText.size()));
    });
    const double scan = MedianSeconds([&] {
      sSink = sSink + static_cast<size_t>(
                          FindPattern(text.data(), length, 0, c.pattern.data(), m, c.ignoreCase));
    });
    view.SetText(text.data(), length);
    // Each round first edits the middle of the text, as a person between two searches
    // would, so that the view's buffer has a gap that reading its text must close.
    const double throughView = MedianSeconds([&] {
      view.Insert(length / 2, " ", 1);
      view.Delete(length / 2, length / 2 + 1);
      sSink = sSink + static_cast<size_t>(FindPattern(view.Text(), view.TextLength(), 0,
                                                      c.pattern.data(), m, c.ignoreCase));
    });
    const double peerThroughView = MedianSeconds([&] {
      view.Insert(length / 2, " ", 1);
      view.Delete(length / 2, length / 2 + 1);
      sSink = sSink + reinterpret_cast<size_t>(
                          ::memmem(view.Text(), text.size(), c.inText.data(), c.inText.size()));
    });
    Report(c.label, scan, peer);
    Report("  the same after an edit, from the view", throughView, peerThroughView);
  }
  TestApp::Stop();
  return 0;
}
