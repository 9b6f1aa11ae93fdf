// Replix: copies files with their data and every attribute, symbolic links and
// directory trees, and on request their times. See CommandLine.h and Copier.h.
#include "copytool/CommandLine.h"

int main(int argc, char** argv)
{
  return CommandLine::Run(argc, argv);
}
