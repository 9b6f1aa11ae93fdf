// A reference to a directory entry, as dropped files carry it in the field "refs"
// of a message. On Linux an entry is named by its absolute path.
#pragma once

#include <string>

struct entry_ref {
  entry_ref() = default;
  explicit entry_ref(std::string absolutePath);

  // The leaf name (the part after the last slash).
  std::string Name() const;
  bool IsValid() const { return !path.empty(); }

  bool operator==(const entry_ref& other) const = default;

  std::string path;
};
