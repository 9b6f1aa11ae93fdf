// Start: from exec to the first painted week window, with a 2 MB year file of 20,000
// style runs in a fresh home, on an X display of its own (Xvfb, no window manager),
// beside a bare Qt window program built and started the same way. A window counts as
// painted when the calendar's green shows at its top left on the screen. Prints the
// medians, the ratio diary/bare (target: at most 1.5) and the diary's peak memory
// (target: at most 45 MB).
//
//   build/bench/diary/diary_start_bench [rounds]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <TestApp.h>

#include "bench/diary/BenchYear.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr unsigned long kCalendarGreen = 0x80ff80;
// A point of the first calendar's header strip left of its text, inside the window.
constexpr int kProbeX = 8;
constexpr int kProbeY = 60;

// A default Sample stands for a failed start: `seconds` stays at -1 unless the window was seen
// painted, and callers test for a negative value. `peakKb` is in kB, as the kernel reports it.
struct Sample {
  double seconds = -1;
  long peakKb = 0;
};

// The measured programs get an environment built from nothing, so the search path has to be handed
// on explicitly, with a plain default when it is unset.
const char* SearchPath()
{
  const char* path = std::getenv("PATH");
  return path != nullptr ? path : "/usr/bin:/bin";
}

// Starts `program`, a path that is not searched for, with exactly the given environment and
// nothing inherited from the caller's. Returns -1 on failure; otherwise the caller must reap the
// child.
pid_t Spawn(const std::string& program, const std::vector<std::string>& environment)
{
  // These pointers lead into the strings of `environment`, which must stay unchanged until the
  // spawn returns. The list ends with a null pointer, as exec expects.
  std::vector<char*> env;
  for (const std::string& entry : environment)
    env.push_back(const_cast<char*>(entry.c_str()));
  env.push_back(nullptr);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output and error go to /dev/null, so that the child's messages do not mix with the
  // printed results.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, env.data()) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The top-level window of that title, mapped, and where it is on the screen.
bool FindWindow(Display* display, const char* title, int* x, int* y)
{
  // Only direct children of the root are looked at. That suffices without a window manager, which
  // could put the window inside a frame, and it makes the attributes' x and y screen coordinates.
  Window root = DefaultRootWindow(display);
  Window parent;
  Window* children = nullptr;
  unsigned int count = 0;
  bool found = false;
  if (XQueryTree(display, root, &root, &parent, &children, &count) == 0)
    return false;
  for (unsigned int i = 0; i < count && !found; i++) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
      XWindowAttributes attributes;
      // The title must match exactly, and a window that exists but is not yet viewable does not
      // count, so the caller goes on polling.
      if (std::strcmp(name, title) == 0 &&
          XGetWindowAttributes(display, children[i], &attributes) &&
          attributes.map_state == IsViewable) {
        *x = attributes.x;
        *y = attributes.y;
        found = true;
      }
      XFree(name);
    }
  }
  if (children != nullptr)
    XFree(children);
  return found;
}

bool ShowsGreen(Display* display, int x, int y)
{
  // Reads one pixel from the root at screen coordinates, so what counts is what the screen shows
  // there.
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr)
    return false;
  // The mask keeps the 24 colour bits and drops anything above them.
  const bool green = (XGetPixel(image, 0, 0) & 0xffffff) == kCalendarGreen;
  XDestroyImage(image);
  return green;
}

// Peak resident memory in kB, or 0 when the line is not found. The process must still be alive,
// since an exited one no longer reports it.
long PeakKb(pid_t pid)
{
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  // "VmHWM:" has six characters, so parsing starts right after it: "VmHWM:   45000 kB" gives
  // 45000, with strtol skipping the blanks and stopping at the unit.
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0)
      return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

// Runs one start in a temporary home of its own and removes it afterwards. With a null `bench` the
// home has no year file.
Sample Measure(Display* display, const std::string& program, const char* title,
               const std::string& displayName, const BenchYear* bench, int32 year)
{
  char pattern[] = "/tmp/pn-start-XXXXXX";
  if (::mkdtemp(pattern) == nullptr)
    return {};
  const fs::path home = pattern;
  fs::create_directories(home / ".config" / "Plenna");
  fs::create_directories(home / "run");
  // The runtime directory is expected to be accessible to its owner alone.
  fs::permissions(home / "run", fs::perms::owner_all);
  fs::permissions(home / ".config" / "Plenna", fs::perms::owner_all);
  if (bench != nullptr)
    WriteBenchYear(*bench, (home / ".config" / "Plenna").string(), year);
  ::sync();

  Sample sample;
  // The clock starts after the files are written and synced, but before the spawn, so process
  // creation is part of the time.
  const auto start = Clock::now();
  const pid_t pid = Spawn(program, {"DISPLAY=" + displayName, "HOME=" + home.string(),
                                    "XDG_CONFIG_HOME=" + (home / ".config").string(),
                                    "XDG_RUNTIME_DIR=" + (home / "run").string(),
                                    std::string("PATH=") + SearchPath()});
  int x = 0;
  int y = 0;
  // Polls about every half millisecond, which bounds how finely a start is timed, and gives up
  // after 20 seconds, leaving `seconds` at -1. A failed spawn skips the loop.
  while (pid > 0 && Clock::now() - start < std::chrono::seconds(20)) {
    if (FindWindow(display, title, &x, &y) && ShowsGreen(display, x + kProbeX, y + kProbeY)) {
      sample.seconds = std::chrono::duration<double>(Clock::now() - start).count();
      break;
    }
    ::usleep(500);
  }
  if (pid > 0) {
    // The diary's peak includes what it took to load and show; it is not quit, so
    // nothing is saved.
    ::usleep(200000);
    sample.peakKb = PeakKb(pid);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  // The child has been killed and reaped by now, so it can no longer write into the home.
  fs::remove_all(home);
  return sample;
}

// Takes the upper middle value for an even count: of 4 values the third, of 9 the fifth. No values
// give -1.
double Median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
  // Text that is not a number reads as 0 and becomes one round.
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  // Fonts for the runs come from the kit.
  TestApp::Start();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // `tm_year` counts from 1900, so 126 means 2026.
  const int32 year = local.tm_year + 1900;
  const BenchYear bench = MakeBenchYear(year);

  int pipeFds[2];
  if (::pipe(pipeFds) != 0)
    return 2;
  // The pipe's descriptors stay open across exec under the same numbers, so Xvfb can be told the
  // write end as text. It picks a free display and writes its number there.
  const std::string fd = std::to_string(pipeFds[1]);
  char* xvfbArgv[] = {const_cast<char*>("Xvfb"),
                      const_cast<char*>("-displayfd"),
                      const_cast<char*>(fd.c_str()),
                      const_cast<char*>("-screen"),
                      const_cast<char*>("0"),
                      const_cast<char*>("1024x768x24"),
                      const_cast<char*>("-nolisten"),
                      const_cast<char*>("tcp"),
                      nullptr};
  extern char** environ;
  pid_t xvfb = -1;
  if (::posix_spawnp(&xvfb, "Xvfb", nullptr, nullptr, xvfbArgv, environ) != 0) {
    std::printf("SKIPPED: Xvfb is not installed\n");
    // A missing Xvfb counts as a skip, not a failure, hence exit status 0.
    return 0;
  }
  ::close(pipeFds[1]);
  char number[16] = {};
  // Blocks until Xvfb reports its display. With this process's write end closed, an Xvfb that dies
  // first gives end of file, 0 bytes, instead of a hang.
  const ssize_t got = ::read(pipeFds[0], number, sizeof number - 1);
  ::close(pipeFds[0]);
  if (got <= 0) {
    std::printf("Xvfb did not start\n");
    return 2;
  }
  // Cuts at the newline: "99\n" becomes ":99".
  const std::string displayName = ":" + std::string(number, std::strcspn(number, "\n"));
  Display* display = XOpenDisplay(displayName.c_str());
  if (display == nullptr) {
    std::printf("cannot open %s\n", displayName.c_str());
    return 2;
  }

  std::vector<double> bare;
  std::vector<double> diary;
  std::vector<double> empty;
  long peakKb = 0;
  long barePeakKb = 0;
  for (int r = 0; r < rounds; r++) {
    // The bare program gets the same year file in its home, so both starts follow the same
    // preparation. Alternating the programs within a round spreads changes in machine load over
    // both.
    const Sample b = Measure(display, PN_BARE_PROGRAM, "Bare Qt Window", displayName, &bench, year);
    const Sample d = Measure(display, PN_DIARY_PROGRAM, "Plenna Diary", displayName, &bench, year);
    // Where the time goes: the same start without a year file.
    const Sample e = Measure(display, PN_DIARY_PROGRAM, "Plenna Diary", displayName, nullptr, year);
    if (e.seconds >= 0)
      empty.push_back(e.seconds);
    // A round counts only when both windows showed, so the two medians cover the same rounds. The
    // start without a year file is kept independently of this.
    if (b.seconds < 0 || d.seconds < 0) {
      std::printf("round %d: a window did not show (bare %.3f s, diary %.3f s)\n", r, b.seconds,
                  d.seconds);
      continue;
    }
    bare.push_back(b.seconds);
    diary.push_back(d.seconds);
    // Memory is reported as the worst round, not the median.
    peakKb = std::max(peakKb, d.peakKb);
    barePeakKb = std::max(barePeakKb, b.peakKb);
  }
  // The connection is closed while its server still runs; only then is Xvfb stopped.
  XCloseDisplay(display);
  ::kill(xvfb, SIGTERM);
  ::waitpid(xvfb, nullptr, 0);

  const double bareMedian = Median(bare);
  const double diaryMedian = Median(diary);
  // The round count printed is that of the completed pairs, which can be lower than the number
  // asked for.
  std::printf("year file: %zu bytes of text, %zu bytes of runs; %zu rounds\n", bench.text.size(),
              bench.flatRuns.size(), diary.size());
  std::printf("bare Qt window  %8.1f ms  peak %6.1f MB\n", bareMedian * 1e3, barePeakKb / 1024.0);
  std::printf("PlennaDiary     %8.1f ms  peak %6.1f MB (target <= 45)\n", diaryMedian * 1e3,
              peakKb / 1024.0);
  std::printf("  without a year file %8.1f ms\n", Median(empty) * 1e3);
  std::printf("start ratio diary/bare %.2f (target <= 1.5)\n", diaryMedian / bareMedian);
  TestApp::Stop();
  return 0;
}
