// A symbolic link seen as a link (never followed), and its target text.
#pragma once

#include <Node.h>

class BSymLink : public BNode {
public:
  BSymLink() = default;
  explicit BSymLink(const entry_ref* ref) : BNode(ref) {}
  explicit BSymLink(const BEntry* entry) : BNode(entry) {}
  explicit BSymLink(const char* path) : BNode(path) {}
  BSymLink(const BDirectory* dir, const char* path) : BNode(dir, path) {}

  // Copies the link's text with a NUL into buffer. A text that does not fit whole is
  // refused (B_BUFFER_OVERFLOW) rather than cut; a node that is no link gives B_BAD_VALUE.
  ssize_t ReadLink(char* buffer, size_t size) const;
};
