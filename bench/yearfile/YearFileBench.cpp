// Times the year file's load and save beside a plain read and write of the same bytes
// in the same run, and prints the ratios. A 2 MB year text with 20,000 style runs.
//
//   yearfile_bench [folder]     (default: a new folder under /tmp)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <RunArrayFlattener.h>
#include <TestApp.h>

#include "bench/MedianTime.h"
#include "calendar/YYMMDD.h"
#include "storage/DaySlices.h"
#include "storage/YearFile.h"
#include "storage/YearSkeleton.h"
#include "text/PnTextView.h"
#include "window/StorageHost.h"
#include "window/YearViews.h"

namespace {

constexpr size_t kTextBytes = 2 * 1024 * 1024;
constexpr int32 kRuns = 20000;
constexpr int kRounds = 7;

template <typename F> double MedianSeconds(F&& work, int rounds = kRounds)
{
  return MedianSecondsOver(rounds, work);
}

// A year as a diligent writer leaves it: every day of the skeleton filled with lines.
std::string YearText()
{
  const std::string skeleton = YearSkeleton(2024, false);
  const size_t days = skeleton.size() / 16;
  const size_t perDay = (kTextBytes - skeleton.size()) / days;
  const std::string line = "Walked to the river; wrote letters; the plum tree is in bloom.\n";
  std::string text;
  text.reserve(kTextBytes + 4096);
  for (size_t d = 0; d < days; d++) {
    text.append(skeleton, d * 16, 15);
    for (size_t n = 0; n + line.size() <= perDay; n += line.size()) {
      text += line;
    }
  }
  return text;
}

text_run_array StyledRuns(int32 length)
{
  text_run_array runs(kRuns);
  BFont bold(be_plain_font);
  bold.SetSize(18);
  for (int32 i = 0; i < kRuns; i++) {
    text_run& run = runs.runs[static_cast<size_t>(i)];
    run.offset = static_cast<int32>(static_cast<int64>(length) * i / kRuns);
    run.font = i % 2 == 0 ? *be_plain_font : bold;
    run.color = {static_cast<uint8>(i % 3 == 0 ? 255 : 0), 0, 0, 255};
  }
  return runs;
}

// No windows around: locks always succeed, the save question is answered "Yes" and an
// alert is printed.
class BenchHost : public StorageHost {
public:
  bool LockYearWindow() override { return true; }
  void UnlockYearWindow() override {}
  void YearLoaded(const char*) override {}
  void WeekShown() override {}
  void WeekModeEntered() override {}
  bool AskSaveChanges() override { return true; }
  void Alert(const char* text, const char*) override
  {
    if (!alerted) {
      std::printf("alert: %s\n", text);
    }
    alerted = true;
  }
  bool alerted = false;
};

std::unique_ptr<PnTextView> MakeView(const char* name, int32 dayIndex)
{
  auto view = std::make_unique<PnTextView>(BRect(0, 0, 600, 400), name, BRect(2, 2, 596, 396),
                                           B_FOLLOW_ALL_SIDES, B_WILL_DRAW, dayIndex);
  view->SetStylable(true);
  return view;
}

bool PlainWrite(const std::string& path, const std::string& text, const std::vector<uint8>& runs)
{
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) {
    return false;
  }
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
            ::write(fd, runs.data(), runs.size()) == static_cast<ssize_t>(runs.size()) &&
            ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

size_t PlainRead(const std::string& path, std::vector<char>& into)
{
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) {
    return 0;
  }
  const off_t size = ::lseek(fd, 0, SEEK_END);
  into.resize(static_cast<size_t>(size));
  const ssize_t got = ::pread(fd, into.data(), into.size(), 0);
  ::close(fd);
  return got > 0 ? static_cast<size_t>(got) : 0;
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
  TestApp::Start();
  const std::string text = YearText();
  const text_run_array runs = StyledRuns(static_cast<int32>(text.size()));
  const std::vector<uint8> flat = RunArrayFlattener::Flatten(runs);
  std::printf("year text %zu bytes, %d runs, flattened runs %zu bytes, in %s\n", text.size(), kRuns,
              flat.size(), folder.c_str());

  // The bytes: a save of text and runs beside a plain write of the same bytes.
  const std::string plainPath = folder + "/plain";
  bool plainOk = true;
  const double write =
      MedianSeconds([&] { plainOk = PlainWrite(plainPath, text, flat) && plainOk; });
  status_t saved = B_OK;
  const double save = MedianSeconds([&] {
    const status_t status =
        YearFile::Write(folder.c_str(), "2024.pn", text, flat.data(), flat.size());
    if (status != B_OK) {
      saved = status;
    }
  });
  std::vector<char> bytes;
  const double read = MedianSeconds([&] { PlainRead(plainPath, bytes); });
  std::printf("plain write + fsync %8.3f ms\n", write * 1e3);
  if (saved != B_OK) {
    std::printf("save                FAILED: %s (the file system refuses a \"styles\" "
                "attribute of %zu bytes)\n",
                status_text(saved), flat.size());
    // What a save costs beside the plain write when the runs are not the obstacle.
    text_run_array oneRun(1);
    oneRun.runs[0].font = *be_plain_font;
    const std::vector<uint8> one = RunArrayFlattener::Flatten(oneRun);
    const double plainSmall = MedianSeconds([&] { PlainWrite(plainPath, text, one); });
    const double saveSmall = MedianSeconds(
        [&] { saved = YearFile::Write(folder.c_str(), "2024.pn", text, one.data(), one.size()); });
    std::printf("save, one run       %8.3f ms   ratio to plain write %.2f (target <= 3)%s\n",
                saveSmall * 1e3, saveSmall / plainSmall, saved == B_OK ? "" : " FAILED");
  } else {
    std::printf("save                %8.3f ms   ratio to plain write %.2f (target <= 3)\n",
                save * 1e3, save / write);
  }

  // The week window's load and week step on a year text view and seven panes.
  BenchHost host;
  YearViews views(*be_plain_font);
  views.storage.SetDataFolder(folder.c_str());
  views.storage.SetYear(2024, dateJp);
  std::unique_ptr<PnTextView> fileText = MakeView("textFile", 0);
  std::unique_ptr<PnTextView> paneViews[7];
  PnTextView* panes[7];
  for (int i = 0; i < 7; i++) {
    paneViews[i] = MakeView("textday", i);
    panes[i] = paneViews[i].get();
  }
  const bool runsStored =
      YearFile::Write(folder.c_str(), "2024.pn", text, flat.data(), flat.size()) == B_OK;
  double load = 0;
  if (runsStored) {
    load = MedianSeconds([&] { views.GetFile(fileText.get(), host); });
    std::printf("load (GetFile)      %8.3f ms   ratio to plain read  %.2f\n", load * 1e3,
                load / read);
  } else {
    // What GetFile does, with the runs taken from memory instead of the attribute.
    load = MedianSeconds([&] {
      YearFileData data;
      YearFile::Read(folder.c_str(), "2024.pn", &data);
      text_run_array* back =
          BTextView::UnflattenRunArray(flat.data(), static_cast<int32>(flat.size()));
      fileText->SetText(data.text.data(), static_cast<int32>(data.text.size()), back);
      BTextView::FreeRunArray(back);
    });
    std::printf("load (read, runs from memory) %8.3f ms   ratio to plain read  %.2f\n", load * 1e3,
                load / read);
    views.GetFile(fileText.get(), host);
    fileText->SetText(text.data(), static_cast<int32>(text.size()), &runs);
  }
  std::unique_ptr<text_run_array> held(fileText->RunArray(0, fileText->TextLength()));
  std::printf("year text view holds %d runs\n", held != nullptr ? held->Count() : 0);

  year = 2024;
  month = 6;
  day = 12;
  getLabels(year, month, day);
  views.GetWeek(fileText.get(), panes, host);
  // The week step is short: more rounds steady its median.
  const double weekStep = MedianSeconds(
      [&] {
        panes[3]->Insert(panes[3]->TextLength(), "x", 1);
        views.PutWeek(fileText.get(), panes, host);
        views.GetWeek(fileText.get(), panes, host);
      },
      101);
  const double scan = MedianSeconds(
      [&] { LocateDaySlices(fileText->Text(), fileText->TextLength(), ShownWeekHeaders()); });
  const double getWeek = MedianSeconds([&] { views.GetWeek(fileText.get(), panes, host); });
  std::printf("  of which GetWeek  %8.3f ms, the header scan %8.3f ms\n", getWeek * 1e3,
              scan * 1e3);
  std::printf("week step           %8.3f ms   ratio to load        %.4f (target < 0.05)\n",
              weekStep * 1e3, weekStep / load);

  TestApp::Stop();
  if (argc <= 1) {
    std::string command = "rm -rf '" + folder + "'";
    if (std::system(command.c_str()) != 0) {
      std::perror("rm");
    }
  }
  return plainOk ? 0 : 1;
}
