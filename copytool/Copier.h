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
// next entry and its failures reach the caller. An attribute that cannot be read fails
// the copy of its file but leaves the copy, with everything else, in place.
#pragma once

#include <memory>
#include <string>
#include <sys/stat.h>

#include <Directory.h>
#include <File.h>

#include "copytool/AttributeCopier.h"
#include "copytool/DataCopier.h"
#include "copytool/ReplixOptions.h"

class BNode;

class Copier {
public:
  // The transfer buffer: every chunk of file data that the kernel cannot move itself
  // passes through it.
  static constexpr size_t kDataBufSize = 1000000;

  explicit Copier(const ReplixOptions& options);

  // Copies source to destination (a new name, or an existing directory to copy into).
  // 0 when the entry was copied or skipped by rule, 1 when it failed.
  int copy(const char* source, const char* destination);

  // The last occurrence of c in s, or null.
  static const char* rindex(const char* s, char c);

private:
  // Where an entry is: its folder (null: the name is a path from the working folder),
  // its name there, and how messages show it.
  struct Place {
    const BDirectory* dir;
    std::string name;
    std::string shown;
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

  int copyNode(BNode& node, const struct stat& st, const Place& source, const Place& target,
               bool topLevel);
  int copyEntryAt(const BDirectory& from, const struct dirent* record,
                  const std::string& sourceName, const BDirectory& into,
                  const std::string& targetName);
  int copyDirectory(BNode& node, const struct stat& st, const Place& source, const Place& target,
                    bool exists, const struct stat& existing, bool topLevel);
  int recursiveCopy(const BDirectory& dir, const std::string& sourceName, const BDirectory& target,
                    const std::string& targetName);
  int copyLink(BNode& node, const struct stat& st, const Target& where);
  int copyFile(BNode& node, const struct stat& st, const Place& source, const Target& where);
  // Opens the existing target to be written where it stands.
  status_t openInPlace(const Target& where, const struct stat& from, BFile* out);
  // Fills out (created at fresh, or the target itself in place) with data, attributes
  // and times, and puts it in place.
  int writeFile(BNode& reading, const struct stat& from, const Place& source, const Target& where,
                BFile& out, const std::string& fresh, bool inPlace = false);

  bool intoItself(const struct stat& source, const Place& target, bool exists,
                  const struct stat& existing) const;
  // Puts the finished entry at fresh (a temporary name) in place of the target.
  int replaceTarget(const Place& target, const std::string& fresh);
  void preserveTime(const struct stat& from, BNode* to);
  // The permission bits a copy of the source ends with.
  mode_t FinalMode(const struct stat& source) const;

  const ReplixOptions& fOptions;
  std::unique_ptr<char[]> dataBuf;
  DataCopier fData;
  AttributeCopier fAttributes;
  mode_t fUmask = 0;
};
