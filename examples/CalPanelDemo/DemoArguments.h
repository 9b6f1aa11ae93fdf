// The command line of calpanel-demo: nothing (today), or a date to take as today and
// optionally the panels' width. A date that does not exist is refused.
#pragma once

#include <string>

struct DemoArguments {
  bool fixedToday = false;
  int year = 0;
  int month = 0;
  int day = 0;
  float panelWidth = 0; // 0: the week window's own width
};

// False for anything but the forms in the usage line, or an impossible date.
bool ParseDemoArguments(int argc, const char* const* argv, DemoArguments* arguments);

// "usage: calpanel-demo [YEAR MONTH DAY [WIDTH]]" and what the numbers may be.
std::string DemoUsage();
