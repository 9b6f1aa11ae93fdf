// The week step and typing as a person sees them: the real diary on an X display of its
// own (Xvfb with a session bus, no window manager), keys sent as the keyboard sends them
// (XTest), and the moment the changed pixels reach the screen taken from the server
// (XDamage on the window), beside a plain Qt program of seven QTextEdits holding the
// same week's days (bench/diary/PlainWeekWindow.cpp). For each size of year:
// - week step: from Control+Right (or Control+Left) sent until the last pixel of the new
//   week is on the screen (every pane drawn anew, then nothing more for 30 ms);
// - key: from a letter sent until the last pixel it changed is on the screen (nothing
//   more for 25 ms; a blinking caret does not count), one key every 60 ms at most, typed
//   into the day of the week nearest the year's mean length, where a click put the caret.
// The programs take turns, one round each at a time: ten steps forward and ten back,
// then 40 keys. Prints min / median / p90 / max of every step and key of all rounds,
// the slowest key and the ratios to the peer (goals: a step and the slowest key within
// a 60 Hz frame, 16.7 ms).
//
//   build/bench/diary/diary_step_bench [rounds [MB ...]]     (default: 9 rounds, 2 8 32)
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <TestApp.h>

#include "bench/Spread.h"
#include "bench/TableRow.h"
#include "bench/diary/BenchYear.h"
#include "bench/diary/DesktopProgram.h"
#include "bench/diary/ScreenWatch.h"
#include "bench/diary/VirtualDisplay.h"
#include "calendar/YYMMDD.h"

namespace {

using Clock = ScreenWatch::Clock;
using std::chrono::milliseconds;

constexpr int kStepsEachWay = 10;
constexpr int kKeys = 40;
constexpr auto kKeyPace = milliseconds(60);
constexpr auto kKeyQuiet = milliseconds(25);
constexpr auto kStepQuiet = milliseconds(30);
constexpr double kFrame = 1.0 / 60;
// Where the week window has its panes on a 1024 x 768 screen (window coordinates): the
// text of pane i begins at kPaneLeft and at kTitleBottom + i * kPaneHeight.
constexpr int kPaneLeft = 267;
constexpr double kTitleBottom = 50;
constexpr double kPaneHeight = (727 - 50) / 7.0;
// A point inside a pane's text, a few lines down.
constexpr int kClickRight = 200;
constexpr int kClickDown = 30;

struct Date {
  int32 year;
  int32 month;
  int32 day;
};

// The date the diary shows after month steps from today, as it steps (one month at a
// time, the date put right after each).
Date AfterMonthSteps(int32 steps)
{
  getToday();
  year = thisYear;
  month = thisMonth;
  day = thisDay;
  for (int32 i = 0; i < std::abs(steps); i++) {
    month += steps > 0 ? 1 : -1;
    normalizeYMD();
  }
  return {year, month, day};
}

Date AddDays(Date date, int32 days)
{
  year = date.year;
  month = date.month;
  day = date.day + days;
  normalizeYMD();
  return {year, month, day};
}

// The length of a day's text after its header line in the year text; 0 when absent.
size_t DayLength(const std::string& text, Date date)
{
  char header[32];
  std::snprintf(header, sizeof header, "**%s %2d %s**\n", monthList[date.month - 1], date.day,
                DowLabel[getDayOfWeek(date.year, date.month, date.day)]);
  const size_t at = text.find(header);
  if (at == std::string::npos)
    return 0;
  const size_t from = at + std::strlen(header);
  const size_t to = text.find("\n**", from);
  return (to == std::string::npos ? text.size() : to + 1) - from;
}

// The pane of the week of `date` whose day is nearest the mean length of a written day.
int TypingPane(const std::string& text, Date date, size_t* length)
{
  const Date sunday = AddDays(date, -getDayOfWeek(date.year, date.month, date.day));
  const double mean = static_cast<double>(text.size()) / 340;
  int best = 3;
  double bestDistance = 1e30;
  for (int i = 0; i < 7; i++) {
    const size_t bytes = DayLength(text, AddDays(sunday, i));
    const double distance = std::abs(static_cast<double>(bytes) - mean);
    if (bytes > 0 && distance < bestDistance) {
      best = i;
      bestDistance = distance;
      *length = bytes;
    }
  }
  return best;
}

// A point in the middle of each pane's text: a step has drawn the new week once all
// seven have changed.
std::vector<XPoint> PaneCentres()
{
  std::vector<XPoint> centres;
  for (int i = 0; i < 7; i++) {
    centres.push_back({static_cast<short>(kPaneLeft + 290),
                       static_cast<short>(kTitleBottom + (i + 0.5) * kPaneHeight)});
  }
  return centres;
}

struct Figures {
  std::vector<double> steps;
  std::vector<double> keys;
  int unseen = 0; // inputs that changed nothing on the screen within their patience
};

// One of the two programs on the display, with its window watched.
class WeekProgram {
public:
  WeekProgram(const VirtualDisplay& display, const char* title)
      : fDisplay(display), fTitle(title), fProgram(display)
  {
  }

  DesktopProgram& Program() { return fProgram; }

  // Waits until its window is on the screen and has stopped drawing.
  bool Shown()
  {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
    Window window = 0;
    while ((window = fDisplay.FindWindow(fTitle)) == 0 && Clock::now() < deadline)
      std::this_thread::sleep_for(milliseconds(2));
    if (window == 0)
      return false;
    fWatch = std::make_unique<ScreenWatch>(fDisplay.Connection(), window);
    Settle();
    return fWatch->Usable();
  }

  void Settle() { fWatch->LastChange(milliseconds(150), milliseconds(600)); }

  // Seconds from the input to its last pixel on the screen; negative when nothing
  // changed within the patience.
  double StepWeek(bool forward)
  {
    const Clock::time_point sent = fWatch->Key(forward ? XK_Right : XK_Left, true);
    return Since(sent,
                 fWatch->LastChangeCovering(PaneCentres(), kStepQuiet, std::chrono::seconds(5)));
  }

  void Focus()
  {
    fWatch->Focus();
    Settle();
  }

  void StepMonth(bool forward)
  {
    fWatch->Key(forward ? XK_Up : XK_Down, true);
    fWatch->LastChange(milliseconds(150), std::chrono::seconds(5));
  }

  void Round(int pane, Figures* figures)
  {
    Focus();
    for (int i = 0; i < 2 * kStepsEachWay; i++)
      Keep(StepWeek(i < kStepsEachWay), &figures->steps, figures);
    fWatch->Click(kPaneLeft + kClickRight,
                  static_cast<int>(kTitleBottom + pane * kPaneHeight) + kClickDown);
    Settle();
    Clock::time_point next = Clock::now();
    for (int i = 0; i < kKeys; i++) {
      std::this_thread::sleep_until(next);
      const Clock::time_point sent = fWatch->Key(i % 8 == 7 ? XK_space : XK_a);
      next = sent + kKeyPace;
      Keep(Since(sent, fWatch->LastChange(kKeyQuiet, std::chrono::seconds(2))), &figures->keys,
           figures);
    }
  }

private:
  static double Since(Clock::time_point sent, std::optional<Clock::time_point> shown)
  {
    return shown ? std::chrono::duration<double>(*shown - sent).count() : -1;
  }

  static void Keep(double seconds, std::vector<double>* into, Figures* figures)
  {
    if (seconds < 0)
      figures->unseen++;
    else
      into->push_back(seconds);
  }

  const VirtualDisplay& fDisplay;
  const char* fTitle;
  DesktopProgram fProgram;
  std::unique_ptr<ScreenWatch> fWatch;
};

std::string SpreadCell(const char* who, const Figures& figures, const std::vector<double>& samples)
{
  std::string cell = std::string(who) + SpreadText(SpreadOf(samples));
  if (figures.unseen > 0)
    cell += " (" + std::to_string(figures.unseen) + " inputs never drawn)";
  return cell;
}

bool MeasureYear(const VirtualDisplay& display, size_t bytes, int rounds)
{
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  const int32 thisYearNow = local.tm_year + 1900;
  const BenchYear bench = MakeBenchYear(thisYearNow, bytes);
  // Into June, where ten weeks either way stay inside the year.
  const int32 monthSteps = 6 - (local.tm_mon + 1);
  const Date shown = AfterMonthSteps(monthSteps);
  if (shown.year != thisYearNow) {
    std::printf("the diary's date after its month steps is not in this year\n");
    return false;
  }
  size_t paneBytes = 0;
  const int pane = TypingPane(bench.text, shown, &paneBytes);

  WeekProgram diary(display, "Plenna Diary");
  WeekProgram peer(display, "Plain Week");
  if (!WriteBenchYear(bench, diary.Program().DiaryFolder(), thisYearNow)) {
    std::printf("cannot write the year file\n");
    return false;
  }
  const std::string peerText = diary.Program().DiaryFolder() + "/../year.txt";
  std::ofstream(peerText, std::ios::binary) << bench.text;
  ::sync();
  if (!diary.Program().Start(PN_DIARY_PROGRAM) || !diary.Shown()) {
    std::printf("the diary's week window did not show\n");
    return false;
  }
  if (!peer.Program().Start(PN_PLAIN_WEEK_PROGRAM,
                            {peerText, std::to_string(shown.year), std::to_string(shown.month),
                             std::to_string(shown.day)}) ||
      !peer.Shown()) {
    std::printf("the plain week window did not show\n");
    return false;
  }
  diary.Focus();
  for (int32 i = 0; i < std::abs(monthSteps); i++)
    diary.StepMonth(monthSteps > 0);

  Figures ours;
  Figures plain;
  for (int r = 0; r < rounds; r++) {
    if (r % 2 == 0) {
      diary.Round(pane, &ours);
      peer.Round(pane, &plain);
    } else {
      peer.Round(pane, &plain);
      diary.Round(pane, &ours);
    }
  }

  const std::string size = MegabytesLabel(bytes);
  const Spread step = SpreadOf(ours.steps);
  const Spread peerStep = SpreadOf(plain.steps);
  PrintRow(
      {"week step to the screen, min / median / p90 / max", size, SpreadCell("", ours, ours.steps),
       SpreadCell("7 QTextEdits ", plain, plain.steps),
       RatioText(step.median, peerStep.median) + " (p90 " + RatioText(step.p90, peerStep.p90) + ")",
       "median and p90 <= 16.7 ms", Verdict(step.median <= kFrame && step.p90 <= kFrame)});
  const Spread key = SpreadOf(ours.keys);
  const Spread peerKey = SpreadOf(plain.keys);
  const std::string paneLabel =
      size + ", " + DowLabel[pane] + " of " + std::to_string(paneBytes / 1024) + " KB";
  PrintRow(
      {"key to the screen, min / median / p90 / max", paneLabel, SpreadCell("", ours, ours.keys),
       SpreadCell("QTextEdit ", plain, plain.keys),
       RatioText(key.median, peerKey.median) + " (p90 " + RatioText(key.p90, peerKey.p90) + ")", "",
       ""});
  PrintRow({"slowest of " + std::to_string(key.count) + " keys", size, Milliseconds(key.max),
            "QTextEdit " + Milliseconds(peerKey.max), RatioText(key.max, peerKey.max), "<= 16.7 ms",
            Verdict(key.max <= kFrame)});
  return true;
}

} // namespace

int main(int argc, char** argv)
{
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  std::vector<size_t> sizes;
  for (int i = 2; i < argc; i++)
    sizes.push_back(static_cast<size_t>(std::max(1, std::atoi(argv[i]))) * kMegabyte);
  if (sizes.empty())
    sizes = {2 * kMegabyte, 8 * kMegabyte, 32 * kMegabyte};
  // Fonts for the runs come from the kit.
  TestApp::Start();
  VirtualDisplay display;
  if (!display.Start(1024, 768))
    return 0;
  std::printf("week step and typing on %s, %d rounds, the programs taking turns\n",
              display.Name().c_str(), rounds);
  PrintTableHeader();
  bool measured = true;
  for (size_t bytes : sizes)
    measured = MeasureYear(display, bytes, rounds) && measured;
  TestApp::Stop();
  return measured ? 0 : 1;
}
