// Times one recovery record of a 2 MB year with a few thousand style runs and a changed
// day pane: the window thread's share (TakeRecoverySnapshot: copying the texts and
// runs, flattening the runs) beside the whole write done on one thread (the same,
// then the file written, synced and renamed), measured in the same run. The aim: the
// window thread's share at most 2 ms; the rest happens on the writing thread.
//
//   recovery_bench

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <TestApp.h>

#include "bench/MedianTime.h"
#include "calendar/WeekLabels.h"
#include "calendar/YYMMDD.h"
#include "storage/RecoveryFile.h"
#include "storage/YearSkeleton.h"
#include "text/PnTextView.h"
#include "window/RecoverySnapshot.h"
#include "window/RecoveryWriter.h"
#include "window/StorageHost.h"
#include "window/YearViews.h"

namespace {

constexpr size_t kTextBytes = 2 * 1024 * 1024;
constexpr int kRounds = 21;

template <typename F> double MedianSeconds(F&& work)
{
  return MedianSecondsOver(kRounds, work);
}

class BenchHost : public StorageHost {
public:
  bool LockYearWindow() override { return true; }
  void UnlockYearWindow() override {}
  void YearLoaded(const char*) override {}
  void WeekShown() override {}
  void WeekModeEntered() override {}
  void Alert(const char*, const char*) override {}
};

PnTextView* MakeView(int32 dayIndex)
{
  auto* view = new PnTextView(BRect(0, 0, 600, 400), "bench", BRect(2, 2, 596, 396),
                              B_FOLLOW_ALL_SIDES, B_WILL_DRAW, dayIndex);
  view->SetStylable(true);
  return view;
}

// The skeleton of 2026 with every day written full, to 2 MB.
std::string FullYear()
{
  const std::string skeleton = YearSkeleton(2026, false);
  const std::string line = "Walked to the river; wrote letters; the plum tree is in bloom.\n";
  const size_t perDay = kTextBytes / 372 / line.size() + 1;
  std::string text;
  size_t from = 0;
  while (from < skeleton.size()) {
    size_t end = skeleton.find('\n', from);
    end = end == std::string::npos ? skeleton.size() : end + 1;
    text.append(skeleton, from, end - from);
    if (skeleton.compare(from, 2, "**") == 0) {
      for (size_t i = 0; i < perDay; i++)
        text += line;
    }
    from = end;
  }
  return text;
}

} // namespace

int main()
{
  TestApp::Start();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pn-recovery-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);

  year = 2026;
  month = 12;
  day = 24;
  dateJp = false;
  getLabels(year, month, day);
  YearViews views(*be_plain_font);
  views.storage.SetDataFolder(folder.c_str());
  views.storage.SetYear(2026, dateJp);
  BenchHost host;
  PnTextView* fileText = MakeView(-1);
  PnTextView* panes[7];
  for (int i = 0; i < 7; i++)
    panes[i] = MakeView(i);

  const std::string text = FullYear();
  // A styled year: a red word in every 600 bytes or so, 3,500 runs.
  text_run_array runs(1);
  runs.runs[0].font = *be_plain_font;
  runs.runs[0].color = {0, 0, 0, 0};
  for (int32 at = 300; at + 8 < static_cast<int32>(text.size()); at += 600) {
    text_run red = runs.runs[0];
    red.offset = at;
    red.color = {255, 0, 0, 0};
    text_run black = runs.runs[0];
    black.offset = at + 8;
    runs.runs.push_back(red);
    runs.runs.push_back(black);
  }
  runs.count = static_cast<int32>(runs.runs.size());
  fileText->SetText(text.data(), static_cast<int32>(text.size()), &runs);
  views.GetWeek(fileText, panes, host);
  panes[4]->Insert(0, "Bought a tree. ", 15);

  RecoveryRecord record;
  const double share = MedianSeconds([&] {
    record = RecoveryRecord();
    TakeRecoverySnapshot(views, fileText, panes, host, &record);
  });
  const double whole = MedianSeconds([&] {
    RecoveryRecord all;
    TakeRecoverySnapshot(views, fileText, panes, host, &all);
    RecoveryFile::Write(folder.c_str(), all);
  });
  RecoveryWriter writer(folder.string());
  const double handOver = MedianSeconds([&] {
    RecoveryRecord next;
    TakeRecoverySnapshot(views, fileText, panes, host, &next);
    writer.Submit(std::move(next));
  });
  writer.Flush();

  std::printf("year text %zu bytes, %d runs, record %zu bytes\n", record.text.size(), runs.count,
              record.text.size() + record.styles.size());
  std::printf("window thread's share (take the record)        %8.3f ms\n", share * 1e3);
  std::printf("window thread's share (take it and hand it over) %6.3f ms\n", handOver * 1e3);
  std::printf("whole write on one thread (take, write, sync)  %8.3f ms\n", whole * 1e3);
  std::printf("share / whole write                             %8.3f  (aim: share <= 2 ms)\n",
              share / whole);
  for (int i = 0; i < 7; i++)
    delete panes[i];
  delete fileText;
  std::filesystem::remove_all(folder);
  TestApp::Stop();
  return 0;
}
