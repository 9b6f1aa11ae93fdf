// Removes a directory with everything below it. Each folder is opened relative to its
// parent without following links, and its entries are unlinked relative to it, so a
// link inside the tree is removed as a link and never leads the removal elsewhere.
#pragma once

#include <SupportDefs.h>

class BDirectory;

class TreeRemover {
public:
  static status_t Remove(const BDirectory* parent, const char* name);
};
