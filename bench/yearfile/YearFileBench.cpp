// The year file at 2, 8 and 32 MB (the benchmark year, bench/diary/BenchYear.h): a save
// beside `dd conv=fsync` writing the same bytes (text and flattened runs) in the same
// rounds, taking turns; the load beside a plain read of the file; a week step of the
// storage alone (a changed pane written back and the week read again) beside the load.
// Prints the medians and the ratios (goal: a save at most 1.5 x dd at every size).
//
//   yearfile_bench [folder [MB ...]]     (default: a new folder under /tmp; 2 8 32)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <TestApp.h>

#include "bench/MedianTime.h"
#include "bench/TableRow.h"
#include "bench/diary/BenchYear.h"
#include "calendar/WeekLabels.h"
#include "calendar/YYMMDD.h"
#include "storage/DaySlices.h"
#include "storage/YearFile.h"
#include "storage/YearFileName.h"
#include "tests/support/FakeStorageHost.h"
#include "text/PnTextView.h"
#include "window/YearViews.h"

extern char** environ;

namespace {

constexpr int32 kYear = 2026;
constexpr int kRounds = 9;

// No windows around: locks always succeed, the save question is answered "Yes" and the
// first alert is printed.
class BenchHost : public FakeStorageHost {
public:
  BenchHost()
  {
    saveAnswer = SaveAnswer::kSave;
    recordAlerts = true;
  }
  void Alert(const char* text, const char* button) override
  {
    if (alerts.empty())
      std::printf("alert: %s\n", text);
    FakeStorageHost::Alert(text, button);
  }
};

std::unique_ptr<PnTextView> MakeView(const char* name, int32 dayIndex)
{
  auto view = std::make_unique<PnTextView>(BRect(0, 0, 600, 400), name, BRect(2, 2, 596, 396),
                                           B_FOLLOW_ALL_SIDES, B_WILL_DRAW, dayIndex);
  view->SetStylable(true);
  return view;
}

// Runs the command and waits for it; false when it did not exit with 0.
bool Run(std::vector<std::string> argv)
{
  std::vector<char*> pointers;
  for (std::string& argument : argv)
    pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawnp(&pid, pointers[0], nullptr, nullptr, pointers.data(), environ) != 0)
    return false;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

size_t PlainRead(const std::string& path, std::vector<char>& into)
{
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0)
    return 0;
  const off_t size = ::lseek(fd, 0, SEEK_END);
  into.resize(static_cast<size_t>(size));
  const ssize_t got = ::pread(fd, into.data(), into.size(), 0);
  ::close(fd);
  return got > 0 ? static_cast<size_t>(got) : 0;
}

double Median(std::vector<double> samples)
{
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

template <typename F> double Seconds(F&& work)
{
  return MedianSecondsOver(1, work);
}

bool MeasureYear(const std::string& folder, size_t bytes)
{
  const BenchYear bench = MakeBenchYear(kYear, bytes);
  const std::string size = MegabytesLabel(bytes);
  const std::string name = YearFileName(kYear, false);
  const std::string source = folder + "/bytes";
  {
    std::ofstream out(source, std::ios::binary);
    out << bench.text;
    out.write(reinterpret_cast<const char*>(bench.flatRuns.data()),
              static_cast<std::streamsize>(bench.flatRuns.size()));
  }

  // The year text view holds the year as the diary holds it after a load.
  BenchHost host;
  YearViews views(*be_plain_font);
  views.storage.SetDataFolder(folder.c_str());
  views.storage.SetYear(kYear, dateJp);
  std::unique_ptr<PnTextView> fileText = MakeView("textFile", 0);
  if (YearFile::Write(folder.c_str(), name.c_str(), bench.text, bench.flatRuns.data(),
                      bench.flatRuns.size()) != B_OK) {
    std::printf("%s: the year file cannot be written here\n", size.c_str());
    return false;
  }
  views.GetFile(fileText.get(), host);

  // Saves and dd take turns, round by round, so that the disk treats them alike.
  std::vector<double> dd;
  std::vector<double> write;
  std::vector<double> save;
  bool ok = true;
  for (int r = 0; r < kRounds; r++) {
    dd.push_back(Seconds([&] {
      ok = Run({"dd", "if=" + source, "of=" + folder + "/dd", "bs=1M", "conv=fsync",
                "status=none"}) &&
           ok;
    }));
    // Beside the diary's own file, which another writer would make an outside change.
    write.push_back(Seconds([&] {
      ok = YearFile::Write(folder.c_str(), "write.pn", bench.text, bench.flatRuns.data(),
                           bench.flatRuns.size()) == B_OK &&
           ok;
    }));
    save.push_back(Seconds([&] { ok = views.SaveYear(fileText.get(), host) && ok; }));
  }
  std::vector<double> read;
  std::vector<double> load;
  std::vector<char> buffer;
  for (int r = 0; r < kRounds; r++) {
    read.push_back(Seconds([&] { PlainRead(folder + "/" + name, buffer); }));
    load.push_back(Seconds([&] { views.GetFile(fileText.get(), host); }));
  }

  // The week step of the storage: a pane changed, the week written back and read anew.
  std::unique_ptr<PnTextView> paneViews[7];
  PnTextView* panes[7];
  for (int i = 0; i < 7; i++) {
    paneViews[i] = MakeView("textday", i);
    panes[i] = paneViews[i].get();
  }
  year = kYear;
  month = 6;
  day = 10;
  getLabels(year, month, day);
  views.GetWeek(fileText.get(), panes, host);
  const double step = MedianSecondsOver(31, [&] {
    panes[3]->Insert(panes[3]->TextLength(), "x", 1);
    views.PutWeek(fileText.get(), panes, host);
    views.GetWeek(fileText.get(), panes, host);
  });
  const double scan = MedianSecondsOver(kRounds, [&] {
    LocateDaySlices(fileText->Text(), fileText->TextLength(), ShownWeekHeaders());
  });

  if (!ok)
    std::printf("%s: a save or dd failed\n", size.c_str());
  const std::string runs = size + ", " + std::to_string(bench.runCount) + " runs";
  const double ddMedian = Median(dd);
  PrintRow({"save (SaveYear, from the year text view)", runs, Milliseconds(Median(save)),
            "dd conv=fsync " + Milliseconds(ddMedian), RatioText(Median(save), ddMedian),
            "<= 1.5 x dd", Verdict(Median(save) <= 1.5 * ddMedian)});
  PrintRow({"year file write alone (YearFile::Write)", size, Milliseconds(Median(write)),
            "dd conv=fsync " + Milliseconds(ddMedian), RatioText(Median(write), ddMedian), "", ""});
  PrintRow({"load (GetFile)", size, Milliseconds(Median(load)),
            "plain read " + Milliseconds(Median(read)), RatioText(Median(load), Median(read)), "",
            ""});
  PrintRow({"week step, storage alone (PutWeek + GetWeek)", size, Milliseconds(step),
            "the load " + Milliseconds(Median(load)), RatioText(step, Median(load)), "", ""});
  PrintRow({"  of which the header scan", size, Milliseconds(scan), "", "", "", ""});
  return ok;
}

} // namespace

int main(int argc, char** argv)
{
  std::string folder;
  if (argc > 1) {
    folder = argv[1];
  } else {
    char pattern[] = "/tmp/pnbench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
      std::perror("mkdtemp");
      return 2;
    }
    folder = pattern;
  }
  std::vector<size_t> sizes;
  for (int i = 2; i < argc; i++)
    sizes.push_back(static_cast<size_t>(std::max(1, std::atoi(argv[i]))) * kMegabyte);
  if (sizes.empty())
    sizes = {2 * kMegabyte, 8 * kMegabyte, 32 * kMegabyte};
  TestApp::Start();
  std::printf("the year file in %s, medians of %d rounds\n", folder.c_str(), kRounds);
  PrintTableHeader();
  bool ok = true;
  for (size_t bytes : sizes)
    ok = MeasureYear(folder, bytes) && ok;
  TestApp::Stop();
  if (argc <= 1)
    std::filesystem::remove_all(folder);
  return ok ? 0 : 1;
}
