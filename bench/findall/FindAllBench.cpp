// Times the search of "Find in All Years" over twenty year files of 2 MB, as its
// thread runs it (every year file read, every match found with
// its day and line and packed into the messages that carry it to the window, up to
// the listed ones, and the rest counted), beside
// `grep -F -c` (with -i when case is ignored) over the same files in the same run, and
// prints the median times and their ratio (the aim: at most 1.5).
//
//   findall_bench

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <Message.h>

#include "bench/MedianTime.h"
#include "storage/YearFileName.h"
#include "yearwindow/AllYearsMessages.h"
#include "yearwindow/AllYearsSearch.h"
#include "yearwindow/YearMatches.h"

namespace {

constexpr size_t kFileBytes = 2 * 1024 * 1024;
constexpr int kYears = 20;
constexpr int kRounds = 9;

template <typename F> double MedianSeconds(F&& work)
{
  return MedianSecondsOver(kRounds, work);
}

// A year of English and Japanese days, with "old friends" in one day of 500.
std::string YearText(int seed)
{
  const char* lines[] = {
      "Walked to the river; wrote letters; the plum tree is in bloom.\n",
      "Rain in the afternoon. Read by the stove and mended the fence.\n",
      "\xe6\x9c\x9d\xe3\x81\x8b\xe3\x82\x89\xe9\x9b\xa8\xe3\x80\x82\xe5\x9b\xb3\xe6\x9b\xb8"
      "\xe9\xa4\xa8\xe3\x81\xa7\xe6\x9c\xac\xe3\x82\x92\xe5\x80\x9f\xe3\x82\x8a\xe3\x81\x9f\xe3"
      "\x80\x82\n",
  };
  const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::string text;
  text.reserve(kFileBytes + 256);
  for (int i = 0; text.size() < kFileBytes; i++) {
    char header[32];
    std::snprintf(header, sizeof header, "**%s %2d %s**\n", months[(i / 28) % 12], i % 28 + 1,
                  days[i % 7]);
    text += header;
    for (int j = 0; j < 5; j++)
      text += lines[(i + j + seed) % 3];
    if (i % 500 == 17)
      text += "Met Old Friends at the station, and old friends again.\n";
  }
  return text;
}

volatile size_t sSink = 0;

// grep's counts, read from a pipe: with its output on /dev/null grep stops at the
// first match, which is not the same work.
size_t RunGrep(const std::string& command)
{
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr)
    return 0;
  char buffer[4096];
  size_t bytes = 0;
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    bytes += got;
  ::pclose(pipe);
  return bytes;
}

// The search thread's work, without the thread: read, match, pack.
int64 SearchAll(const std::string& folder, const std::string& pattern, bool ignoreCase)
{
  int64 count = 0;
  int64 listed = 0;
  auto batch = std::make_unique<BMessage>(kMsgMatchesFound);
  std::vector<char> buffer;
  for (const int32 year : YearsWithFiles(folder.c_str(), false)) {
    size_t length = 0;
    if (ReadYearText(folder.c_str(), YearFileName(year, false).c_str(), &buffer, &length) != B_OK)
      continue;
    const std::string_view text(buffer.data(), length);
    count += FindInYearText(year, text, pattern, ignoreCase,
                            std::max<int64>(AllYearsSearch::kMaxListed - listed, 0),
                            [&](const YearMatch& match) {
                              AllYearsSearch::AddMatch(batch.get(), match);
                              if (++listed % 200 == 0)
                                batch = std::make_unique<BMessage>(kMsgMatchesFound);
                              return true;
                            });
    batch = std::make_unique<BMessage>(kMsgMatchesFound);
  }
  return count;
}

} // namespace

int main()
{
  std::string folder = (std::filesystem::temp_directory_path() / "pn-findall-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr)
    return 1;
  std::string files;
  for (int i = 0; i < kYears; i++) {
    const std::string name = YearFileName(2000 + i, false);
    std::ofstream(folder + "/" + name, std::ios::binary) << YearText(i);
    files += " '" + folder + "/" + name + "'";
  }
  struct Case {
    const char* label;
    const char* pattern;
    bool ignoreCase;
  } cases[] = {
      {"ignoring case, \"OLD FRIENDS\"", "OLD FRIENDS", true},
      {"with case, \"old friends\"", "old friends", false},
      {"with case, \"station\"", "station", false},
      {"ignoring case, \"nowhere at all\"", "nowhere at all", true},
      {"with case, \"stove\" (in one line of three)", "stove", false},
  };
  std::printf("twenty year files of 2 MB\n");
  for (const Case& c : cases) {
    const std::string grep =
        std::string("grep -F -c ") + (c.ignoreCase ? "-i " : "") + "'" + c.pattern + "'" + files;
    const double ours = MedianSeconds(
        [&] { sSink = sSink + static_cast<size_t>(SearchAll(folder, c.pattern, c.ignoreCase)); });
    const double peer = MedianSeconds([&] { sSink = sSink + RunGrep(grep); });
    std::printf("%-46s %8.2f ms   grep -F -c %8.2f ms   ratio %5.2f\n", c.label, ours * 1e3,
                peer * 1e3, ours / peer);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
