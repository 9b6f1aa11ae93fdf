// Times Replix against GNU cp (and rsync -aX for the trees) side by side: for each data
// set they copy in alternating rounds from this one process, each into a fresh folder, and
// the figures printed are the median wall times and processor times (user and system, of
// the command and its threads), the ratios of Replix against each peer measured in the
// same run, and each one's peak memory.
// Cases: (1) one 512 MiB file, (2) a sparse file, (3) 20,000 small files with two
// attributes, (4) 2,000 files of 1 MiB, (5) one 512 MiB file on a loop-mounted XFS image
// with reflink, made here when the machine lets it (root, mkfs.xfs), against plain cp -p,
// which clones there too; skipped with a message otherwise.
// Usage: replix_bench REPLIX_PATH [ROUNDS] [CASES, e.g. 135]   (data lives in a temporary
// folder under $TMPDIR, else /tmp, and is removed afterwards)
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
  double cpuSeconds;
  long peakKiB;
};

double Seconds(const struct timeval& t)
{
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

Sample Run(const std::vector<std::string>& args, const std::string& folder)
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
  return {seconds, Seconds(usage.ru_utime) + Seconds(usage.ru_stime), usage.ru_maxrss};
}

double Median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void WriteFile(const std::string& path, off_t size, off_t dataAt, off_t dataSize)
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

// files files in folders of 500, each with two typed attributes; of size bytes, or small
// ones of up to 900 bytes when size is 0.
void MakeTree(const std::string& root, int files, size_t size)
{
  for (int i = 0; i < files; i++) {
    std::string dir = root + "/d" + std::to_string(i / 500);
    if (i % 500 == 0)
      fs::create_directories(dir);
    std::string path = dir + "/f" + std::to_string(i);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string text = size > 0 ? std::string(size, static_cast<char>('a' + i % 26))
                                : "entry " + std::to_string(i) + std::string(i % 900, 'x') + "\n";
    if (write(fd, text.data(), text.size()) < 0)
      perror("write");
    std::string styles = "RAWT" + std::string(48, static_cast<char>(i));
    std::string length = "LONG\x30\0\0\0";
    fsetxattr(fd, "user.be.styles", styles.data(), styles.size(), 0);
    fsetxattr(fd, "user.be.lenStyles", length.data(), 8, 0);
    close(fd);
  }
}

long BlocksOf(const std::string& path)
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

// One way to copy: its name, and the command that copies source into the folder into.
struct Copier {
  const char* name;
  std::vector<std::string> (*command)(const std::string& tool, const std::string& source,
                                      const std::string& into);
  std::string tool;
};

struct Figures {
  std::vector<double> seconds;
  std::vector<double> cpuSeconds;
  long peakKiB = 0;
  long blocks = 0;
};

// Targets for Replix against a peer: at most this ratio of its time and of its processor
// time (0: none).
struct Target {
  double time = 0;
  double cpu = 0;
};

void PrintRatio(const char* what, double ratio, double target)
{
  printf("  %s %5.2f", what, ratio);
  if (target > 0)
    printf(" (target <= %.2f %s)", target, ratio <= target ? "ok" : "MISSED");
}

// Runs every copier on source in alternating rounds (each round starts with the next one,
// so none always meets the warmest cache) and prints each one's medians and the ratios of
// the first against the others.
void Compare(const char* title, const std::string& base, const std::string& source, int rounds,
             const std::vector<Copier>& copiers, const std::vector<Target>& targets,
             bool blocksMatter = false)
{
  std::vector<Figures> figures(copiers.size());
  for (int round = 0; round < rounds; round++) {
    for (size_t turn = 0; turn < copiers.size(); turn++) {
      size_t who = (round + turn) % copiers.size();
      std::string into = base + "/out-" + std::to_string(who);
      fs::remove_all(into);
      fs::create_directory(into);
      sync();
      Sample s = Run(copiers[who].command(copiers[who].tool, source, into), base);
      figures[who].seconds.push_back(s.seconds);
      figures[who].cpuSeconds.push_back(s.cpuSeconds);
      figures[who].peakKiB = std::max(figures[who].peakKiB, s.peakKiB);
      figures[who].blocks = BlocksOf(into + "/" + fs::path(source).filename().string());
    }
  }
  for (size_t i = 0; i < copiers.size(); i++)
    fs::remove_all(base + "/out-" + std::to_string(i));
  printf("%s\n", title);
  for (size_t i = 0; i < copiers.size(); i++)
    printf("    %-24s %9.1f ms  cpu %9.1f ms  peak %6.1f MiB  blocks %ld\n", copiers[i].name,
           Median(figures[i].seconds) * 1000, Median(figures[i].cpuSeconds) * 1000,
           figures[i].peakKiB / 1024.0, figures[i].blocks);
  double ours = Median(figures[0].seconds);
  double oursCpu = Median(figures[0].cpuSeconds);
  for (size_t i = 1; i < copiers.size(); i++) {
    Target target = i - 1 < targets.size() ? targets[i - 1] : Target{};
    printf("    Replix / %-22s", copiers[i].name);
    PrintRatio("time", ours / Median(figures[i].seconds), target.time);
    double theirsCpu = Median(figures[i].cpuSeconds);
    if (theirsCpu > 0)
      PrintRatio("  cpu", oursCpu / theirsCpu, target.cpu);
    printf("\n");
  }
  printf("    peak memory of Replix %.1f MiB (target <= 32 MiB) %s\n", figures[0].peakKiB / 1024.0,
         figures[0].peakKiB <= 32 * 1024 ? "ok" : "MISSED");
  if (blocksMatter) {
    long sourceBlocks = BlocksOf(base + "/" + source);
    printf("    disk blocks source %ld, Replix's copy %ld %s\n", sourceBlocks, figures[0].blocks,
           figures[0].blocks <= sourceBlocks ? "(target: no more) ok" : "MISSED");
  }
}

std::vector<std::string> ReplixTree(const std::string& tool, const std::string& source,
                                    const std::string& into)
{
  return {tool, "-a", source, into};
}

std::vector<std::string> ReplixFile(const std::string& tool, const std::string& source,
                                    const std::string& into)
{
  return {tool, "-p", source, into};
}

std::vector<std::string> CpTree(const std::string&, const std::string& source,
                                const std::string& into)
{
  return {"cp", "-a", source, into};
}

std::vector<std::string> CpFile(const std::string&, const std::string& source,
                                const std::string& into)
{
  return {"cp", "-p", source, into};
}

std::vector<std::string> RsyncTree(const std::string&, const std::string& source,
                                   const std::string& into)
{
  return {"rsync", "-aX", source, into + "/"};
}

bool Have(const char* program)
{
  std::string probe = std::string("command -v ") + program + " >/dev/null 2>&1";
  return system(probe.c_str()) == 0;
}

// Copies of a file on an XFS image with reflink, loop-mounted at mount; false (and why,
// on standard error) when this machine cannot make one.
bool MountXfs(const std::string& image, const std::string& mount)
{
  if (geteuid() != 0 || !Have("mkfs.xfs")) {
    fprintf(stderr, "skipped: the XFS case needs root and mkfs.xfs (xfsprogs)\n");
    return false;
  }
  fs::create_directory(mount);
  std::string make = "truncate -s 2G '" + image + "' && mkfs.xfs -q -m reflink=1 '" + image +
                     "' && mount -o loop '" + image + "' '" + mount + "'";
  if (system(make.c_str()) != 0) {
    fprintf(stderr, "skipped: no loop-mounted XFS image here (mkfs.xfs or mount -o loop failed)\n");
    fs::remove(image);
    return false;
  }
  return true;
}

} // namespace

int main(int argc, char** argv)
{
  if (argc < 2) {
    fprintf(stderr, "usage: %s REPLIX_PATH [ROUNDS] [CASES]\n", argv[0]);
    return 2;
  }
  // Each case's figures are printed as it ends, also into a pipe or a file.
  setvbuf(stdout, nullptr, _IOLBF, 0);
  std::string replix = fs::absolute(argv[1]);
  int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
  std::string cases = argc > 3 ? argv[3] : "12345";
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
  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  printf("Replix against cp and rsync, median of %d alternating rounds, data in %s\n"
         "load average before: %.2f %.2f %.2f on %ld processors\n",
         rounds, base.c_str(), load[0], load[1], load[2], sysconf(_SC_NPROCESSORS_ONLN));

  std::vector<Copier> trees = {{"Replix -a", ReplixTree, replix}, {"cp -a", CpTree, ""}};
  if (Have("rsync"))
    trees.push_back({"rsync -aX", RsyncTree, ""});
  else
    fprintf(stderr, "rsync is not installed: the trees are timed against cp only\n");
  std::vector<Copier> files = {{"Replix -p", ReplixFile, replix}, {"cp -p", CpFile, ""}};
  // A tree within 0.3 of cp -a's time at no more than 1.3 of its processor time; no
  // target against rsync, shown beside it.
  const std::vector<Target> kTreeTargets = {{0.3, 1.3}};

  if (wanted('1')) {
    WriteFile(base + "/big", off_t(512) << 20, 0, off_t(512) << 20);
    Compare("(1) one 512 MiB file", base, "big", rounds, files, {{1.0, 0}});
    fs::remove(base + "/big");
  }
  if (wanted('2')) {
    WriteFile(base + "/sparse", off_t(1) << 30, off_t(300) << 20, off_t(1) << 20);
    // A copy of a few milliseconds: more rounds, so that the median stands still.
    Compare("(2) 1 GiB sparse, 1 MiB of data", base, "sparse", rounds * 6, files, {{1.0, 0}}, true);
    fs::remove(base + "/sparse");
  }
  if (wanted('3')) {
    MakeTree(base + "/tree", 20000, 0);
    Compare("(3) 20,000 small files, 2 attributes each", base, "tree", rounds, trees, kTreeTargets);
    fs::remove_all(base + "/tree");
  }
  if (wanted('4')) {
    MakeTree(base + "/mib", 2000, 1 << 20);
    Compare("(4) 2,000 files of 1 MiB", base, "mib", rounds, trees, kTreeTargets);
    fs::remove_all(base + "/mib");
  }
  if (wanted('5')) {
    std::string mount = base + "/xfs";
    if (MountXfs(base + "/xfs.img", mount)) {
      WriteFile(mount + "/big", off_t(512) << 20, 0, off_t(512) << 20);
      Compare("(5) one 512 MiB file on XFS with reflink", mount, "big", rounds, files, {{1.0, 0}});
      std::string unmount = "umount '" + mount + "'";
      if (system(unmount.c_str()) != 0)
        fprintf(stderr, "could not unmount %s\n", mount.c_str());
      fs::remove(base + "/xfs.img");
    }
  }

  getloadavg(load, 3);
  printf("load average after: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
  fs::remove_all(base);
  return 0;
}
