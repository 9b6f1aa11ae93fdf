// Start: from exec to the first painted week window, on an X display of its own (Xvfb
// with a session bus started for the run, as a desktop has; no window manager), each
// program in a fresh home. The diary starts with a 2 MB year, a 32 MB year and no year
// file; beside it, built and started the same way, a bare Qt window (it draws no text,
// so it never loads a font) and the same window drawing a line of text. A window counts
// as painted when the calendar's green shows at its top left on the screen. Every round
// starts each program once, in an order turned by one from the round before. Prints
// min / median / max, the ratios of the medians, the processor time and the peak
// memory (goals: with 2 MB at most 1.3 x the bare window; with 32 MB at most 1.5 x the
// 2 MB start and at most 80 MB).
//
//   build/bench/diary/diary_start_bench [rounds]     (default 9)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include <TestApp.h>

#include "bench/Spread.h"
#include "bench/TableRow.h"
#include "bench/diary/BenchYear.h"
#include "bench/diary/DesktopProgram.h"
#include "bench/diary/VirtualDisplay.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned long kCalendarGreen = 0x80ff80;
// A point of the first calendar's header strip left of its text, inside the window.
constexpr int kProbeX = 8;
constexpr int kProbeY = 60;

struct Contender {
  const char* label;
  const char* program;
  const char* title;
  const BenchYear* year; // the diary's year file; none for the peers and the empty start
  std::vector<double> seconds;
  std::vector<double> cpu;
  std::vector<double> peakMb;
  int failed = 0;
};

void StartOnce(const VirtualDisplay& display, Contender* contender, int32 yearNumber)
{
  DesktopProgram program(display);
  if (contender->year != nullptr)
    WriteBenchYear(*contender->year, program.DiaryFolder(), yearNumber);
  ::sync();
  if (!program.Start(contender->program)) {
    contender->failed++;
    return;
  }
  int x = 0;
  int y = 0;
  while (Clock::now() - program.Started() < std::chrono::seconds(20)) {
    if (display.FindWindow(contender->title, &x, &y) != 0 &&
        display.PixelAt(x + kProbeX, y + kProbeY) == kCalendarGreen) {
      contender->seconds.push_back(
          std::chrono::duration<double>(Clock::now() - program.Started()).count());
      // The peak includes what it took to load and show; it is killed, not quit, so
      // nothing is saved.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      contender->peakMb.push_back(static_cast<double>(program.PeakKb()) / 1024);
      program.Kill();
      contender->cpu.push_back(program.CpuSeconds());
      return;
    }
    ::usleep(500);
  }
  contender->failed++;
}

std::string Times(const Contender& contender)
{
  const Spread spread = SpreadOf(contender.seconds);
  char text[96];
  std::snprintf(text, sizeof text, "%.1f / %.1f / %.1f ms", spread.min * 1e3, spread.median * 1e3,
                spread.max * 1e3);
  std::string cell = text;
  if (contender.failed > 0)
    cell += " (" + std::to_string(contender.failed) + " never shown)";
  return cell;
}

std::string Cpu(const Contender& contender)
{
  char text[48];
  std::snprintf(text, sizeof text, "%.0f ms of CPU", SpreadOf(contender.cpu).median * 1e3);
  return text;
}

std::string Memory(const Contender& contender)
{
  char text[48];
  std::snprintf(text, sizeof text, "%.1f MB", SpreadOf(contender.peakMb).max);
  return text;
}

double Median(const std::vector<double>& samples)
{
  return SpreadOf(samples).median;
}

} // namespace

int main(int argc, char** argv)
{
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  // Fonts for the runs come from the kit.
  TestApp::Start();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  const int32 yearNumber = local.tm_year + 1900;
  const BenchYear small = MakeBenchYear(yearNumber, 2 * kMegabyte);
  const BenchYear large = MakeBenchYear(yearNumber, 32 * kMegabyte);

  VirtualDisplay display;
  if (!display.Start(1024, 768))
    return 0;
  Contender contenders[] = {
      {"bare Qt window", PN_BARE_PROGRAM, "Bare Qt Window", nullptr, {}, {}, {}, 0},
      {"window with a line of text",
       PN_TEXT_LINE_PROGRAM,
       "Text Line Window",
       nullptr,
       {},
       {},
       {},
       0},
      {"diary, 2 MB year", PN_DIARY_PROGRAM, "Plenna Diary", &small, {}, {}, {}, 0},
      {"diary, 32 MB year", PN_DIARY_PROGRAM, "Plenna Diary", &large, {}, {}, {}, 0},
      {"diary, no year file", PN_DIARY_PROGRAM, "Plenna Diary", nullptr, {}, {}, {}, 0},
  };
  const int count = static_cast<int>(std::size(contenders));
  for (int r = 0; r < rounds; r++) {
    for (int i = 0; i < count; i++)
      StartOnce(display, &contenders[(i + r) % count], yearNumber);
  }
  TestApp::Stop();

  const Contender& bare = contenders[0];
  const Contender& textLine = contenders[1];
  const Contender& diary = contenders[2];
  const Contender& diaryLarge = contenders[3];
  const Contender& empty = contenders[4];
  std::printf("start to the painted week window on %s, %d rounds, order turned each round; "
              "min / median / max\n",
              display.Name().c_str(), rounds);
  PrintTableHeader();
  const double ratio = Median(diary.seconds) / Median(bare.seconds);
  PrintRow({"start", "2 MB", Times(diary), "bare Qt window " + Times(bare),
            RatioText(Median(diary.seconds), Median(bare.seconds)), "<= 1.3 x the bare window",
            Verdict(ratio <= 1.3)});
  PrintRow({"start", "2 MB", Times(diary), "line of text " + Times(textLine),
            RatioText(Median(diary.seconds), Median(textLine.seconds)), "", ""});
  const double growth = Median(diaryLarge.seconds) / Median(diary.seconds);
  PrintRow({"start", "32 MB", Times(diaryLarge), "the 2 MB start",
            RatioText(Median(diaryLarge.seconds), Median(diary.seconds)), "<= 1.5 x the 2 MB start",
            Verdict(growth <= 1.5)});
  PrintRow({"start", "no year file", Times(empty), "bare Qt window",
            RatioText(Median(empty.seconds), Median(bare.seconds)), "", ""});
  PrintRow({"start, processor time", "2 MB", Cpu(diary),
            "bare " + Cpu(bare) + ", line of text " + Cpu(textLine),
            RatioText(Median(diary.cpu), Median(bare.cpu)), "", ""});
  PrintRow({"start, processor time", "32 MB", Cpu(diaryLarge), "", "", "", ""});
  PrintRow({"start, peak memory", "2 MB", Memory(diary),
            "bare " + Memory(bare) + ", line of text " + Memory(textLine),
            RatioText(SpreadOf(diary.peakMb).max, SpreadOf(bare.peakMb).max), "", ""});
  PrintRow({"start, peak memory", "32 MB", Memory(diaryLarge), "", "", "<= 80 MB",
            Verdict(SpreadOf(diaryLarge.peakMb).max <= 80)});
  return 0;
}
