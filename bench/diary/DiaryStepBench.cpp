// The week step and typing in the real week window (headless, through the kit's event
// path), with a 2 MB year of 20,000 style runs loaded:
// - week step: from the next-week (or previous-week) button's release until every
//   pane is painted, beside the year's load ("Revert to Saved") in the same run;
// - typing: from a key press to its pane repainted, in a pane of 5,000 characters,
//   beside the same key in a plain kit text view holding the same text.
// Prints the medians (targets: a step at most 16 ms, a key at most 4 ms) and ratios.
//
//   build/bench/diary/diary_step_bench
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <TestApp.h>
#include <TestInput.h>
#include <TestMenus.h>
#include <TextView.h>
#include <Window.h>

#include "app/PnApp.h"
#include "bench/diary/BenchYear.h"
#include "calendar/TodayClock.h"
#include "text/PnTextView.h"
#include "window/PnView.h"
#include "window/PnWindow.h"
#include "window/WindowGlobals.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSteps = 41;
constexpr int kKeys = 201;
constexpr int kLoads = 7;
constexpr int32 kPaneCharacters = 5000;

double Median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

template <typename F> double Seconds(F&& work)
{
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

BPoint CentreInWindow(const BView* view)
{
  const BRect bounds = view->Bounds();
  const BPoint centre((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
  return view->Window()->ConvertFromScreen(view->ConvertToScreen(centre));
}

// The caret at the text's end, where a person goes on writing.
void FocusAtEnd(BTextView* view)
{
  view->MakeFocus(true);
  view->Select(view->TextLength(), view->TextLength());
  TestApp::PumpUntilIdle();
}

double TypeKeys(BWindow* window, int count)
{
  std::vector<double> times;
  for (int i = 0; i < count; i++)
    times.push_back(Seconds([&] { TestInput::Type(window, i % 20 == 19 ? " " : "a"); }));
  return Median(times);
}

} // namespace

int main()
{
  char pattern[] = "/tmp/pn-step-XXXXXX";
  if (::mkdtemp(pattern) == nullptr)
    return 2;
  const fs::path home = pattern;
  fs::create_directories(home / ".config" / "Plenna");
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  // A Wednesday in June: steps either way stay in the year.
  FixTodayClock(2026, 6, 10);

  TestApp::Prepare(BRect(0, 0, 1023, 767));
  const BenchYear bench = MakeBenchYear(2026);
  if (!WriteBenchYear(bench, (home / ".config" / "Plenna").string(), 2026)) {
    std::printf("cannot write the year file\n");
    return 2;
  }
  auto* app = new PnApp();
  TestApp::StartApplication(app);
  TestApp::PumpUntilIdle();
  PnWindow* week = mainWindow;
  if (week == nullptr) {
    std::printf("no week window\n");
    return 2;
  }

  // The year's load: "Revert to Saved" reads the year file again and shows the week.
  std::vector<double> loads;
  for (int i = 0; i < kLoads; i++) {
    loads.push_back(Seconds([&] {
      week->PostMessage('revt');
      TestApp::PumpUntilIdle();
    }));
  }
  const double load = Median(loads);

  std::vector<double> steps;
  const char* buttons[] = {"nextWeekButton", "prevWeekButton"};
  for (int i = 0; i < kSteps; i++) {
    const BPoint where = CentreInWindow(week->FindView(buttons[i % 2]));
    TestInput::MouseDown(week, where);
    steps.push_back(Seconds([&] { TestInput::MouseUp(week, where); }));
  }
  const double step = Median(steps);

  // Wednesday's pane, cut to 5,000 characters of the year's text.
  PnTextView* pane = week->views[3]->textView;
  pane->Select(kPaneCharacters, pane->TextLength());
  pane->Delete();
  FocusAtEnd(pane);
  const double diaryKey = TypeKeys(week, kKeys);
  const int32 paneLength = pane->TextLength();

  // The peer: a plain text view of the same size and text in a plain window.
  const BRect frame = pane->Bounds();
  auto* window = new BWindow(BRect(100, 100, 100 + frame.Width(), 100 + frame.Height()), "Peer",
                             B_TITLED_WINDOW, 0);
  auto* plain =
      new BTextView(frame, "plain", frame.InsetByCopy(2, 2), B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
  plain->SetText(bench.text.data(), kPaneCharacters);
  window->AddChild(plain);
  window->Show();
  TestApp::PumpUntilIdle();
  window->Lock();
  FocusAtEnd(plain);
  window->Unlock();
  const double plainKey = TypeKeys(window, kKeys);
  const int32 plainLength = plain->TextLength();
  window->Lock();
  window->Quit();
  TestApp::PumpUntilIdle();

  std::printf("year file: %zu bytes of text, 20000 runs\n", bench.text.size());
  std::printf("year load (Revert to Saved)  %8.2f ms\n", load * 1e3);
  std::printf("week step, release to painted %7.2f ms (target <= 16)  ratio to the load %.3f\n",
              step * 1e3, step / load);
  std::printf("key in a pane of %d bytes    %8.3f ms (target <= 4)\n", paneLength, diaryKey * 1e3);
  std::printf("key in a plain text view of %d bytes %8.3f ms   ratio pane/plain %.2f\n",
              plainLength, plainKey * 1e3, diaryKey / plainKey);

  // Leave without saving: the year file is the benchmark's own.
  TestApp::Stop();
  ReleaseTodayClock();
  fs::remove_all(home);
  return 0;
}
