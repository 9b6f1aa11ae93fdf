#include "CommandLine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PnVersion.h"
#include "copytool/Copier.h"
#include "copytool/InterruptCleanup.h"
#include "copytool/ReplixOptions.h"
#include "copytool/WorkQueue.h"
#include "copytool/WorkerPool.h"

namespace {

// The queue between the walk and the workers: enough jobs to keep every worker busy
// behind a slow one, few enough bytes to keep the whole command within a few MiB. Each
// job holds two descriptors (its node and that node's folder) and may hold two folders
// open; a fifth of what the process may open is one job's share, so that the walk's
// folders and the workers' files always find descriptors.
constexpr size_t kQueueJobs = 4096;
constexpr size_t kQueueBytes = 4 << 20;

size_t QueueJobs()
{
  struct rlimit files;
  if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY)
    return kQueueJobs;
  return std::clamp<size_t>(files.rlim_cur / 5, 4, kQueueJobs);
}

// True when one of the sources is a folder itself (not a link to one), so that there is a
// tree to walk: copies of single files start no workers.
bool NamesAFolder(char** first, char** end)
{
  for (char** source = first; source != end; source++) {
    struct stat st;
    if (lstat(*source, &st) == 0 && S_ISDIR(st.st_mode))
      return true;
  }
  return false;
}

} // namespace

void CommandLine::usage()
{
  static const char* const lines[] = {
      "Usage: Replix [OPTION]... SOURCE DEST\n",
      "   or  Replix [OPTION]... SOURCE... DIRECTORY\n\n",
      "   -a  archive:    same as -dpr\n",
      "   -b  backup:     backup existing destinations.\n",
      "   -d  dereference:preserve links\n",
      "   -f  force:      remove existing destinations. no prompt\n",
      "   -h  help:       print this message\n",
      "   -p  preserve:   preserve creation time etc\n",
      "   -r  recursive:  copy recursively, non-directories as files\n",
      "   -u  update:     copy only older or brand new files\n",
      "   -v  verbose:    explain what is being done\n",
      "   --help          print this message\n",
  };
  for (const char* line : lines)
    fputs(line, stdout);
}

int CommandLine::Run(int argc, char** argv)
{
  if (argc < 3) {
    if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
      usage();
      return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
      fputs("Replix " PN_VERSION "\n", stdout);
      return 0;
    }
    fputs("insufficient arguments\n", stdout);
    usage();
    return 1;
  }

  ReplixOptions options;
  // Everything the command says goes to standard output, getopt's complaints included.
  opterr = 0;
  int letter;
  while ((letter = getopt(argc, argv, "abdfhpruv")) != -1) {
    switch (letter) {
    case 'a':
      options.linkAsLink = options.preserve = options.recursive = true;
      break;
    case 'b':
      options.backup = true;
      break;
    case 'd':
      options.linkAsLink = true;
      break;
    case 'f':
      options.force = true;
      break;
    case 'h':
      usage();
      return 0;
    case 'p':
      options.preserve = true;
      break;
    case 'r':
      options.recursive = true;
      break;
    case 'u':
      options.update = true;
      break;
    case 'v':
      options.verbose = true;
      break;
    default:
      fputs("that option is not acceptable\n", stdout);
      usage();
      return 1;
    }
  }

  int operands = argc - optind;
  if (operands < 2) {
    usage();
    return 1;
  }
  const char* destination = argv[argc - 1];
  if (operands > 2 || options.recursive) {
    struct stat st;
    if (stat(destination, &st) != 0 || !S_ISDIR(st.st_mode)) {
      fputs("the last argument must be a directory\n", stdout);
      usage();
      return 1;
    }
  }

  // A deep tree holds two descriptors per level: allow as many as the system lets us.
  struct rlimit files;
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }

  InterruptCleanup::Install();
  // Read while this is the only thread: reading the umask changes it for a moment.
  const mode_t umask = Copier::CurrentUmask();
  Copier copier(options, umask);
  // Trees are copied by a pool of workers; the walk in one thread stays for the tests
  // that compare the two, chosen by REPLIX_WALK=serial in the environment.
  std::unique_ptr<WorkQueue> queue;
  std::unique_ptr<WorkerPool> workers;
  const char* walk = getenv("REPLIX_WALK");
  if (options.recursive && (walk == nullptr || std::strcmp(walk, "serial") != 0) &&
      NamesAFolder(argv + optind, argv + argc - 1)) {
    queue = std::make_unique<WorkQueue>(QueueJobs(), kQueueBytes);
    workers = std::make_unique<WorkerPool>(*queue, options, umask, WorkerPool::DefaultCount());
    // Without a single worker the walk copies everything itself.
    copier.UseQueue(workers->Count() > 0 ? queue.get() : nullptr);
  }
  int result = 0;
  for (int i = optind; i < argc - 1; i++)
    result |= copier.copy(argv[i], destination);
  return result;
}
