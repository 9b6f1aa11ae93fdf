#include "CommandLine.h"

#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "copytool/Copier.h"
#include "copytool/InterruptCleanup.h"
#include "copytool/ReplixOptions.h"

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
  Copier copier(options);
  int result = 0;
  for (int i = optind; i < argc - 1; i++)
    result |= copier.copy(argv[i], destination);
  return result;
}
