// Times Replix -a against GNU cp -a side by side: for each data set the two copy in
// alternating rounds from this one process, each into a fresh folder, and the figures
// printed are the median wall times, their ratio Replix/cp, and each one's peak memory.
// Usage: replix_bench REPLIX_PATH [ROUNDS] [CASES, e.g. 13]   (data lives in a temporary folder
// under $TMPDIR, else /tmp, and is removed afterwards)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Sample {
  double seconds;
  long peakKiB;
};

Sample run(const std::vector<std::string>& args, const std::string& folder)
{
  std::vector<char*> argv;
  std::vector<std::string> copies = args;
  for (std::string& arg : copies)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    if (chdir(folder.c_str()) == 0)
      execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  wait4(child, &status, 0, &usage);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "%s failed with status %d\n", args[0].c_str(), status);
    exit(2);
  }
  return {seconds, usage.ru_maxrss};
}

double median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void write_file(const std::string& path, off_t size, off_t dataAt, off_t dataSize)
{
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char> chunk(1 << 20);
  for (size_t i = 0; i < chunk.size(); i++)
    chunk[i] = static_cast<char>(i * 131 + 7);
  for (off_t at = dataAt; at < dataAt + dataSize; at += static_cast<off_t>(chunk.size()))
    if (pwrite(fd, chunk.data(), chunk.size(), at) < 0)
      perror("pwrite");
  if (ftruncate(fd, size) != 0)
    perror("ftruncate");
  close(fd);
}

void make_tree(const std::string& root, int files)
{
  for (int i = 0; i < files; i++) {
    std::string dir = root + "/d" + std::to_string(i / 500);
    if (i % 500 == 0)
      fs::create_directories(dir);
    std::string path = dir + "/f" + std::to_string(i);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string text = "entry " + std::to_string(i) + std::string(i % 900, 'x') + "\n";
    if (write(fd, text.data(), text.size()) < 0)
      perror("write");
    std::string styles = "RAWT" + std::string(48, static_cast<char>(i));
    std::string length = "LONG\x30\0\0\0";
    fsetxattr(fd, "user.be.styles", styles.data(), styles.size(), 0);
    fsetxattr(fd, "user.be.lenStyles", length.data(), 8, 0);
    close(fd);
  }
}

long blocks_of(const std::string& path)
{
  long total = 0;
  struct stat st;
  if (fs::is_regular_file(path)) {
    stat(path.c_str(), &st);
    return st.st_blocks;
  }
  for (const auto& entry : fs::recursive_directory_iterator(path))
    if (lstat(entry.path().c_str(), &st) == 0)
      total += st.st_blocks;
  return total;
}

void compare(const char* title, const std::string& replix, const std::string& base,
             const std::string& source, int rounds, double target, bool blocksMatter = false)
{
  std::vector<double> ours;
  std::vector<double> theirs;
  long ourPeak = 0;
  long theirPeak = 0;
  long ourBlocks = 0;
  for (int round = 0; round < rounds; round++) {
    for (int who = 0; who < 2; who++) {
      // Alternate which one goes first, so neither always meets the warmer cache.
      bool replixNow = (round + who) % 2 == 0;
      std::string into = base + (replixNow ? "/out-replix" : "/out-cp");
      fs::remove_all(into);
      fs::create_directory(into);
      sync();
      Sample s = replixNow ? run({replix, "-a", source, into}, base)
                           : run({"cp", "-a", source, into}, base);
      (replixNow ? ours : theirs).push_back(s.seconds);
      long& peak = replixNow ? ourPeak : theirPeak;
      peak = std::max(peak, s.peakKiB);
      if (replixNow)
        ourBlocks = blocks_of(into + "/" + fs::path(source).filename().string());
    }
  }
  fs::remove_all(base + "/out-replix");
  fs::remove_all(base + "/out-cp");
  double ratio = median(ours) / median(theirs);
  printf("%-34s Replix %8.1f ms  cp %8.1f ms  ratio %.2f (target <= %.1f) %s\n", title,
         median(ours) * 1000, median(theirs) * 1000, ratio, target,
         ratio <= target ? "ok" : "MISSED");
  printf("%-34s peak memory Replix %.1f MiB  cp %.1f MiB (target < 16 MiB) %s\n", "",
         ourPeak / 1024.0, theirPeak / 1024.0, ourPeak < 16 * 1024 ? "ok" : "MISSED");
  long sourceBlocks = blocks_of(base + "/" + source);
  printf("%-34s disk blocks source %ld  copy %ld%s\n", "", sourceBlocks, ourBlocks,
         !blocksMatter               ? ""
         : ourBlocks <= sourceBlocks ? " (target: no more) ok"
                                     : " MISSED");
}

} // namespace

int main(int argc, char** argv)
{
  if (argc < 2) {
    fprintf(stderr, "usage: %s REPLIX_PATH [ROUNDS]\n", argv[0]);
    return 2;
  }
  std::string replix = fs::absolute(argv[1]);
  int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
  std::string cases = argc > 3 ? argv[3] : "123";
  auto wanted = [&](char c) { return cases.find(c) != std::string::npos; };
  const char* tmp = getenv("TMPDIR");
  std::string base =
      std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/replix-bench-XXXXXX";
  if (mkdtemp(base.data()) == nullptr) {
    perror("mkdtemp");
    return 2;
  }
  struct statvfs vfs;
  statvfs(base.c_str(), &vfs);
  double freeGiB = static_cast<double>(vfs.f_bavail) * vfs.f_frsize / (1 << 30);
  if (freeGiB < 3) {
    fprintf(stderr, "need 3 GiB free in %s, have %.1f\n", base.c_str(), freeGiB);
    fs::remove_all(base);
    return 2;
  }
  printf("Replix -a against cp -a, median of %d alternating rounds, data in %s\n", rounds,
         base.c_str());

  if (wanted('1')) {
    write_file(base + "/big", off_t(512) << 20, 0, off_t(512) << 20);
    compare("(1) one 512 MiB file", replix, base, "big", rounds, 1.0);
    fs::remove(base + "/big");
  }
  if (wanted('2')) {
    write_file(base + "/sparse", off_t(1) << 30, off_t(300) << 20, off_t(1) << 20);
    // A copy of a few milliseconds: more rounds, so that the median stands still.
    compare("(2) 1 GiB sparse, 1 MiB of data", replix, base, "sparse", rounds * 6, 1.0, true);
    fs::remove(base + "/sparse");
  }
  if (wanted('3')) {
    make_tree(base + "/tree", 20000);
    compare("(3) 20,000 small files, 2 attrs", replix, base, "tree", rounds, 0.9);
  }

  fs::remove_all(base);
  return 0;
}
