// A named entry in a folder, which may or may not exist. The folder part of its path is
// resolved when the entry is set; the leaf is kept as given, so a link is the link
// itself unless traverse asks for what it points to.
#pragma once

#include <string>

#include <Statable.h>
#include <StorageDefs.h>

class BDirectory;
class BPath;
struct entry_ref;

class BEntry : public BStatable {
public:
  BEntry() = default;
  explicit BEntry(const entry_ref* ref, bool traverse = false);
  explicit BEntry(const char* path, bool traverse = false);
  BEntry(const BDirectory* dir, const char* path, bool traverse = false);

  status_t SetTo(const entry_ref* ref, bool traverse = false);
  status_t SetTo(const char* path, bool traverse = false);
  status_t SetTo(const BDirectory* dir, const char* path, bool traverse = false);
  void Unset();
  // B_OK once the entry's folder exists; the entry itself need not.
  status_t InitCheck() const;
  bool Exists() const;

  status_t GetStat(struct stat* st) const override;

  // The leaf name, with its NUL, into a buffer of B_FILE_NAME_LENGTH bytes.
  status_t GetName(char* buffer) const;
  status_t GetPath(BPath* path) const;
  status_t GetRef(entry_ref* ref) const;
  status_t GetParent(BEntry* parent) const;

  // Renames within the folder (a relative path) or to an absolute path; an existing
  // entry there is replaced only with clobber.
  status_t Rename(const char* path, bool clobber = false);
  status_t MoveTo(BDirectory* dir, const char* path = nullptr, bool clobber = false);
  // Unlinks a file or link, removes an empty folder.
  status_t Remove();

protected:
  status_t GetBirthTime(time_t* when) const override;
  status_t SetNodeTimes(const struct timespec times[2]) override;

private:
  status_t MoveToPath(const std::string& target, bool clobber);

  std::string fPath;
  status_t fInit = B_NO_INIT;
};
