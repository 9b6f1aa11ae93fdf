// The Replix command line: options through getopt, the operand rules, the usage text.
// Usage errors exit with 1 and asking for help with 0; otherwise each source is copied
// in command-line order and the exit status is 1 when any copy failed.
#pragma once

class CommandLine {
public:
  static int Run(int argc, char** argv);
  static void usage();
};
