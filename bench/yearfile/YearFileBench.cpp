// Times the year file's load and save beside a plain read and write of the same bytes
// in the same run, and prints the ratios. A 2 MB year text with 20,000 style runs.
//
//   yearfile_bench [folder]     (default: a new folder under /tmp)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include <RunArrayFlattener.h>

#include "calendar/YYMMDD.h"
#include "storage/YearFile.h"
#include "storage/YearSkeleton.h"

namespace {

constexpr size_t kTextBytes = 2 * 1024 * 1024;
constexpr int32 kRuns = 20000;
constexpr int kRounds = 7;

using Clock = std::chrono::steady_clock;

template <typename F> double medianSeconds(F&& work)
{
  std::vector<double> times;
  for (int i = 0; i < kRounds; i++) {
    const auto start = Clock::now();
    work();
    times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// A year as a diligent writer leaves it: every day of the skeleton filled with lines.
std::string yearText()
{
  const std::string skeleton = yearSkeleton(2024, false);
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

text_run_array styledRuns(int32 length)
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

bool plainWrite(const std::string& path, const std::string& text, const std::vector<uint8>& runs)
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

size_t plainRead(const std::string& path, std::vector<char>& into)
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
  const std::string text = yearText();
  const text_run_array runs = styledRuns(static_cast<int32>(text.size()));
  const std::vector<uint8> flat = RunArrayFlattener::Flatten(runs);
  std::printf("year text %zu bytes, %d runs, flattened runs %zu bytes, in %s\n", text.size(), kRuns,
              flat.size(), folder.c_str());

  const std::string plainPath = folder + "/plain";
  bool plainOk = true;
  const double write =
      medianSeconds([&] { plainOk = plainWrite(plainPath, text, flat) && plainOk; });
  status_t saved = B_OK;
  const double save = medianSeconds([&] {
    const status_t status =
        YearFile::Write(folder.c_str(), "2024.pn", text, flat.data(), flat.size());
    if (status != B_OK) {
      saved = status;
    }
  });
  std::vector<char> bytes;
  const double read = medianSeconds([&] { plainRead(plainPath, bytes); });
  size_t unflattened = 0;
  const double load = medianSeconds([&] {
    YearFileData data;
    YearFile::Read(folder.c_str(), "2024.pn", &data);
    std::unique_ptr<text_run_array> back =
        RunArrayFlattener::Unflatten(data.styles.data(), data.styles.size());
    unflattened = back != nullptr ? static_cast<size_t>(back->Count()) : 0;
  });

  std::printf("plain write + fsync %8.3f ms\n", write * 1e3);
  if (saved != B_OK) {
    std::printf("save                FAILED: %s\n", status_text(saved));
  } else {
    std::printf("save                %8.3f ms   ratio to plain write %.2f (target <= 3)\n",
                save * 1e3, save / write);
  }
  std::printf("plain read          %8.3f ms\n", read * 1e3);
  std::printf("load                %8.3f ms   ratio to plain read  %.2f (%zu runs back)\n",
              load * 1e3, load / read, unflattened);
  if (argc <= 1) {
    std::string command = "rm -rf '" + folder + "'";
    if (std::system(command.c_str()) != 0) {
      std::perror("rm");
    }
  }
  return plainOk && saved == B_OK ? 0 : 1;
}
