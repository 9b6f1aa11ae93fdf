// An absolute path held as text. A relative folder given to SetTo is taken from the
// current working folder. Path() is null while the path is not initialised.
#pragma once

#include <string>

#include <SupportDefs.h>

class BDirectory;
class BEntry;
struct entry_ref;

class BPath {
public:
  BPath() = default;
  explicit BPath(const char* dir, const char* leaf = nullptr, bool normalize = false);
  BPath(const BDirectory* dir, const char* leaf, bool normalize = false);
  explicit BPath(const BEntry* entry);
  explicit BPath(const entry_ref* ref);

  status_t SetTo(const char* dir, const char* leaf = nullptr, bool normalize = false);
  status_t SetTo(const BDirectory* dir, const char* leaf, bool normalize = false);
  status_t SetTo(const BEntry* entry);
  status_t SetTo(const entry_ref* ref);
  void Unset();
  status_t InitCheck() const;

  // Adds a relative path behind the current one (an absolute one is B_BAD_VALUE).
  status_t Append(const char* path, bool normalize = false);

  const char* Path() const;
  // The last component; "" for the root.
  const char* Leaf() const;
  status_t GetParent(BPath* parent) const;

  bool operator==(const BPath& other) const;
  bool operator==(const char* path) const;

private:
  status_t Assign(std::string path, bool normalize);

  std::string fPath;
  status_t fInit = B_NO_INIT;
};
