#include "storage/YearFileName.h"

#include <cstdio>

std::string YearFileName(int32 year, bool japanese)
{
  // Wide enough for every 32-bit year with its sign, the suffix and the NUL.
  char name[32];
  std::snprintf(name, sizeof name, "%4d.pnj", static_cast<int>(year));
  std::string result(name);
  if (!japanese) {
    result.pop_back();
  }
  return result;
}
