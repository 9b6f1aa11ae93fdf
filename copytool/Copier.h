// The copying of Replix: one entry at a time (copy), a directory's contents by handing
// each entry back to copy (recursiveCopy), depth first.
//
// How an entry is copied. The source is opened as a node without following a final
// link and examined once. The target is named relative to an open folder, and a tree
// walk opens every folder relative to its parent without following links (a link
// where a folder of the copy should go is refused, at the top too), so entries
// swapped for links during a copy cannot lead reads or writes out of the two trees,
// and no length of a whole path limits the walk.
// A regular file (or, without -d, what a link points to, when that is a regular file)
// is written with its data, every extended attribute and, with -p, its times to the
// nanosecond; it is open to its owner alone until it is complete. When a target
// already stands at the name, the new file is written under a temporary name beside
// it and renamed over it only once it is complete, so a failed copy leaves the old
// target as it was (moved to NAME.bak with -b only then); a folder that allows no new
// name has its target written in place. A failed or interrupted copy removes what it
// wrote. A link copied as a link is made the same way. Directories are made with mkdir
// and the source's permission bits, filled, and with -p given the source's times last;
// an attribute store met in the walk is left to the entries that refer to it.
//
// Every failure prints one message and makes the result 1; the walk goes on with the
// next entry and its failures reach the caller. An attribute that cannot be read, or
// times that cannot be set, fail the copy of the entry but leave the copy, with
// everything else, in place.
//
// The walk through a tree (TreeWalk.cpp) runs in this thread alone, or hands the
// entries that are no folders to a pool of workers, each copying with a Copier of its
// own; what is said and done comes out the same either way.
#pragma once

#include <memory>
#include <string>
#include <sys/stat.h>

#include <Directory.h>
#include <File.h>

#include "copytool/AttributeCopier.h"
#include "copytool/DataCopier.h"
#include "copytool/QuotedName.h"
#include "copytool/ReplixOptions.h"
#include "copytool/Report.h"
#include "copytool/ShownPath.h"
#include "copytool/WorkQueue.h"

class BNode;

class Copier {
public:
  // The transfer buffer: every chunk of file data that the kernel cannot move itself
  // passes through it.
  static constexpr size_t kDataBufSize = 1000000;

  // A copier for the process's own thread; the umask is read here.
  explicit Copier(const ReplixOptions& options);
  // A copier for a worker: the umask as the process's thread read it (reading it changes
  // it for a moment, which no other thread may see).
  Copier(const ReplixOptions& options, mode_t umask);

  // The process's umask, read on the only thread there is yet.
  static mode_t CurrentUmask();

  // From now on the entries of a tree that are no folders go to queue (its workers), and
  // what this copier says waits its turn there. Null: everything in this thread.
  void UseQueue(WorkQueue* queue);

  // Copies source to destination (a new name, or an existing directory to copy into).
  // 0 when the entry was copied or skipped by rule, 1 when it failed. With a queue,
  // every copy of the tree has ended and been told when this returns.
  int copy(const char* source, const char* destination);

  // A worker's part: copies an entry the walk listed, saying what it has to say to report.
  int CopyListed(WorkQueue::FileCopy& entry, Report& report);
  // True when the last CopyListed failed for want of room on the disk.
  bool RanOutOfRoom() const { return fOutOfRoom; }

  // The last occurrence of c in s, or null.
  static const char* rindex(const char* s, char c);

private:
  // A folder without a default access list: new entries are narrowed by the umask.
  static constexpr mode_t kByUmask = ~mode_t(0);

  // Where an entry is: its folder (null: the name is a path from the working folder),
  // its name there, and how messages show it.
  struct Place {
    const BDirectory* dir;
    std::string name;
    ShownPath::Ref shown;
    // The permission bits a new entry here may have when the folder has a default access
    // list (AccessLists.h), or kByUmask.
    mode_t listAllows = kByUmask;

    // How messages show it.
    std::string Shown() const { return QuotedName(shown->Text()); }
  };
  // A target and what stands at it: present sees a link itself, exists (with the
  // status in existing) sees what the link leads to, as stat does.
  struct Target {
    const Place& place;
    bool present;
    bool exists;
    const struct stat& existing;
    bool link = false; // what is present is a symbolic link
  };

  int CopyNode(BNode& node, const struct stat& st, const Place& source, const Place& target,
               bool topLevel);
  // The walk (TreeWalk.cpp).
  using Folder = std::shared_ptr<BDirectory>;
  int CopyEntryAt(const Folder& from, const struct dirent* record, const ShownPath::Ref& sourceName,
                  const Folder& into, const ShownPath::Ref& targetName, mode_t listAllows);
  int CopyDirectory(BNode& node, const struct stat& st, const Place& source, const Place& target,
                    bool exists, const struct stat& existing, bool topLevel);
  int recursiveCopy(const Folder& dir, const ShownPath::Ref& sourceName, const Folder& target,
                    const ShownPath::Ref& targetName, mode_t listAllows);
  // Runs step once everything handed out before it has ended: at once without a queue.
  int Then(WorkQueue::Step step);
  int CopyLink(BNode& node, const struct stat& st, const Place& source, const Target& where);
  int CopyFile(BNode& node, const struct stat& st, const Place& source, const Target& where);
  // Opens the existing target to be written where it stands.
  enum class InPlace { kOpened, kNotPossible, kMoreOpen };
  InPlace OpenInPlace(const Target& where, const struct stat& from, BFile* out);
  // Fills out (created at fresh, or the target itself in place) with data, attributes
  // and times, and puts it in place.
  int WriteFile(BNode& reading, const struct stat& from, const Place& source, const Target& where,
                BFile& out, const std::string& fresh, bool inPlace = false);

  bool IntoItself(const struct stat& source, const Place& target, bool exists,
                  const struct stat& existing) const;
  // True when the directory dir holds the source, at any depth.
  bool Holds(const struct stat& dir, const Place& source) const;
  // Puts the finished entry at fresh (a temporary name) in place of the target.
  int ReplaceTarget(const Place& target, const std::string& fresh);
  // Remembers a failure for want of room (errno ENOSPC or EDQUOT).
  void NoteFailure(int error);
  // False when the times could not be set.
  bool preserveTime(const struct stat& from, BNode* to);
  // The permission bits a copy of the source ends with at target.
  mode_t FinalMode(const struct stat& source, const Place& target) const;

  const ReplixOptions& fOptions;
  std::unique_ptr<char[]> dataBuf;
  DataCopier fData;
  AttributeCopier fAttributes;
  mode_t fUmask = 0;
  WorkQueue* fQueue = nullptr;
  bool fWorker = false; // copies for a worker of the walk
  bool fOutOfRoom = false;
  // Where messages go: standard output, or the queue, or the report of a worker's copy.
  Report fOwnReport;
  Report* fOut = &fOwnReport;
};
