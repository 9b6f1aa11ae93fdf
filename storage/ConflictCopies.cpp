/*
 * Recognises by name the copies that file syncing leaves after a conflict, and moves such a copy
 * into a subfolder. FindConflictCopies runs each visible entry of a folder through ConflictCopyOf,
 * which also works out the original's name. That match looks at the name alone; IsOwnRegularFile
 * tells whether an entry is a plain file of this user. KeepConflictCopy renames within the folder,
 * so no contents are copied.
 */
#include "storage/ConflictCopies.h"

#include <algorithm>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <Errors.h>

const char kKeptCopiesFolder[] = "kept-copies";

namespace {

constexpr std::string_view kSyncthing = ".sync-conflict-";
constexpr std::string_view kConflicted = "conflicted copy";

bool IsDigits(std::string_view text, size_t count)
{
  return text.size() == count &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "<date>-<time>-<id>" then ".<ext>" or nothing: the original's extension.
bool SyncthingTail(std::string_view tail, std::string* extension)
{
  // The fixed part takes 16 characters (8 + 1 + 6 + 1), so the length test comes before the
  // indexing. Only digits are asked for, not a real date or time.
  if (tail.size() < 16 || !IsDigits(tail.substr(0, 8), 8) || tail[8] != '-' ||
      !IsDigits(tail.substr(9, 6), 6) || tail[15] != '-')
    return false;
  const std::string_view rest = tail.substr(16);
  const size_t dot = rest.find('.');
  // Cut at the first dot, so "AB7.tar.gz" gives the id "AB7" and the extension ".tar.gz".
  const std::string_view id = rest.substr(0, dot);
  if (id.empty() || !std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      }))
    return false;
  *extension = dot == std::string_view::npos ? "" : std::string(rest.substr(dot));
  return true;
}

} // namespace

bool ConflictCopyOf(std::string_view name, std::string* original)
{
  // The marker must follow at least one character, or no original name would be left. A tail that
  // does not fit falls through to the other form.
  if (const size_t at = name.find(kSyncthing); at != std::string_view::npos && at > 0) {
    std::string extension;
    if (SyncthingTail(name.substr(at + kSyncthing.size()), &extension)) {
      *original = std::string(name.substr(0, at)) + extension;
      return true;
    }
  }
  // " (... conflicted copy ...)" before the extension.
  for (size_t open = name.find(" ("); open != std::string_view::npos && open > 0;
       open = name.find(" (", open + 1)) {
    const size_t close = name.find(')', open);
    if (close == std::string_view::npos)
      return false;
    // "plan (Ann conflicted copy).txt" has open at 4 and ".txt" after the bracket, which gives
    // "plan.txt". A bracket without the phrase, as in "plan (old) (conflicted copy).txt", passes
    // the search on to the next one.
    const std::string_view inside = name.substr(open + 2, close - open - 2);
    const std::string_view after = name.substr(close + 1);
    if (inside.find(kConflicted) == std::string_view::npos ||
        (!after.empty() && after[0] != '.') || after.find(' ') != std::string_view::npos)
      continue;
    *original = std::string(name.substr(0, open)) + std::string(after);
    return true;
  }
  return false;
}

std::vector<ConflictCopy> FindConflictCopies(const std::string& folder)
{
  std::vector<ConflictCopy> copies;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr)
    return copies;
  while (const dirent* entry = ::readdir(dir)) {
    std::string original;
    if (entry->d_name[0] != '.' && ConflictCopyOf(entry->d_name, &original))
      copies.push_back({entry->d_name, original});
  }
  ::closedir(dir);
  // readdir promises no order, so sorting keeps the result steady.
  std::sort(copies.begin(), copies.end(),
            [](const ConflictCopy& a, const ConflictCopy& b) { return a.name < b.name; });
  return copies;
}

bool IsOwnRegularFile(const std::string& folder, const std::string& name)
{
  struct stat info {};
  // lstat does not follow links, so a symbolic link fails the regular file test whatever it points
  // to.
  return ::lstat((folder + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         info.st_uid == ::geteuid();
}

status_t KeepConflictCopy(const std::string& folder, const std::string& name,
                          std::string* keptAs)
{
  const std::string kept = folder + "/" + kKeptCopiesFolder;
  // A folder that already exists is fine here; the checks below decide whether it may be used.
  if (::mkdir(kept.c_str(), 0700) != 0 && errno != EEXIST)
    return status_from_errno(errno);
  struct stat info {};
  if (::lstat(kept.c_str(), &info) != 0)
    return status_from_errno(errno);
  // Refuses a link, another user's folder, or one that group or others can write to: mode 0755
  // passes, 0775 does not.
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 022) != 0)
    return B_NOT_ALLOWED;
  const size_t dot = name.rfind('.');
  // The last dot splits the name, and a leading dot does not count: "a.b.txt" becomes "a.b" and
  // ".txt", while ".txt" stays whole.
  const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  const std::string extension = stem.size() == name.size() ? "" : name.substr(dot);
  for (int n = 1; n < 1000; n++) {
    // The first try keeps the name; later ones give "a.b-2.txt" up to "a.b-999.txt".
    const std::string target = n == 1 ? name : stem + "-" + std::to_string(n) + extension;
    // Never over a copy kept before.
    if (::renameat2(AT_FDCWD, (folder + "/" + name).c_str(), AT_FDCWD,
                    (kept + "/" + target).c_str(), RENAME_NOREPLACE) == 0) {
      *keptAs = std::string(kKeptCopiesFolder) + "/" + target;
      return B_OK;
    }
    // Only a taken name leads to the next number; any other error ends the attempt with the copy
    // still in place.
    if (errno != EEXIST)
      return status_from_errno(errno);
  }
  return B_FILE_EXISTS;
}
