// Times one recovery record of the benchmark year (bench/diary/BenchYear.h) of 2, 8
// and 32 MB with a changed day pane: the UI thread's share (TakeRecoverySnapshot: a
// snapshot of the year text view, the changed pane copied) beside the whole write done
// on one thread (the same, then the record made from it on the writing thread: the
// week merged, the runs flattened; then the file written, synced and renamed),
// measured in the same run. The aim: the UI thread's share at most 2 ms at every size;
// the rest happens on the writing thread.
//
//   recovery_bench [MB ...]     (default 2 8 32)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <TestApp.h>

#include "bench/MedianTime.h"
#include "bench/TableRow.h"
#include "bench/diary/BenchYear.h"
#include "calendar/WeekLabels.h"
#include "calendar/YYMMDD.h"
#include "storage/RecoveryFile.h"
#include "tests/support/FakeStorageHost.h"
#include "text/PnTextView.h"
#include "window/RecoverySnapshot.h"
#include "window/RecoveryWriter.h"
#include "window/YearViews.h"

namespace {

constexpr int kRounds = 21;

template <typename F> double MedianSeconds(F&& work)
{
  return MedianSecondsOver(kRounds, work);
}

// No windows around: locks always succeed and alerts are kept quiet.
class BenchHost : public FakeStorageHost {
public:
  BenchHost() { recordAlerts = true; }
};

PnTextView* MakeView(int32 dayIndex)
{
  auto* view = new PnTextView(BRect(0, 0, 600, 400), "bench", BRect(2, 2, 596, 396),
                              B_FOLLOW_ALL_SIDES, B_WILL_DRAW, dayIndex);
  view->SetStylable(true);
  return view;
}

void MeasureYear(const std::filesystem::path& folder, size_t bytes)
{
  year = 2026;
  month = 12;
  day = 24;
  dateJp = false;
  getLabels(year, month, day);
  YearViews views(*be_plain_font);
  views.storage.SetDataFolder(folder.c_str());
  views.storage.SetYear(2026, dateJp);
  BenchHost host;
  std::unique_ptr<PnTextView> fileText(MakeView(-1));
  std::unique_ptr<PnTextView> paneViews[7];
  PnTextView* panes[7];
  for (int i = 0; i < 7; i++) {
    paneViews[i].reset(MakeView(i));
    panes[i] = paneViews[i].get();
  }

  const BenchYear bench = MakeBenchYear(2026, bytes);
  text_run_array* runs = BTextView::UnflattenRunArray(bench.flatRuns.data(),
                                                      static_cast<int32>(bench.flatRuns.size()));
  fileText->SetText(bench.text.data(), static_cast<int32>(bench.text.size()), runs);
  BTextView::FreeRunArray(runs);
  views.GetWeek(fileText.get(), panes, host);
  panes[4]->Insert(0, "Bought a tree. ", 15);

  const double share = MedianSeconds([&] {
    PendingRecord record;
    TakeRecoverySnapshot(views, fileText.get(), panes, host, &record);
  });
  const double make = MedianSeconds([&] {
    PendingRecord record;
    TakeRecoverySnapshot(views, fileText.get(), panes, host, &record);
    MakeRecoveryRecord(std::move(record));
  });
  const double whole = MedianSeconds([&] {
    PendingRecord all;
    TakeRecoverySnapshot(views, fileText.get(), panes, host, &all);
    RecoveryFile::Write(folder.c_str(), MakeRecoveryRecord(std::move(all)));
  });
  RecoveryWriter writer(folder.string());
  const double handOver = MedianSeconds([&] {
    PendingRecord next;
    TakeRecoverySnapshot(views, fileText.get(), panes, host, &next);
    writer.Submit(std::move(next));
  });
  writer.Flush();

  const std::string size = MegabytesLabel(bytes) + ", " + std::to_string(bench.runCount) + " runs";
  PrintRow({"recovery record: the window thread's share (take it)", size, Milliseconds(share),
            "the whole write " + Milliseconds(whole), RatioText(share, whole), "<= 2 ms",
            Verdict(share <= 0.002)});
  PrintRow({"  taking it and handing it to the writer", size, Milliseconds(handOver), "", "",
            "<= 2 ms", Verdict(handOver <= 0.002)});
  PrintRow({"  making it, on the writing thread (merge, flatten)", size, Milliseconds(make - share),
            "", "", "", ""});
}

} // namespace

int main(int argc, char** argv)
{
  std::vector<size_t> sizes;
  for (int i = 1; i < argc; i++)
    sizes.push_back(static_cast<size_t>(std::max(1, std::atoi(argv[i]))) * kMegabyte);
  if (sizes.empty())
    sizes = {2 * kMegabyte, 8 * kMegabyte, 32 * kMegabyte};
  TestApp::Start();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pn-recovery-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::printf("the recovery record of the benchmark year with a changed pane, medians of %d\n",
              kRounds);
  PrintTableHeader();
  for (size_t bytes : sizes)
    MeasureYear(folder, bytes);
  std::filesystem::remove_all(folder);
  TestApp::Stop();
  return 0;
}
