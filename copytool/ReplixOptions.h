// The option flags of one Replix run, set only while the command line is parsed.
#pragma once

struct ReplixOptions {
  bool backup = false;     // -b: an existing target becomes NAME.bak instead of being removed
  bool linkAsLink = false; // -d, -a: a symbolic link is copied as a link
  bool force = false;      // -f: accepted; replacing never asks anyway
  bool preserve = false;   // -p, -a: creation, modification and access times go along
  bool recursive = false;  // -r, -a: directories are copied with their contents
  bool update = false;     // -u: an existing target is replaced only by a newer source
  bool verbose = false;    // -v: every action is reported
};
