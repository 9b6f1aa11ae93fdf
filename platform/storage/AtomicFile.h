// A file replaced whole or not at all, in the shape of a save file: the new content is
// written beside the old file under a temporary name, reaches the disk, is renamed over
// the old name, and the folder reaches the disk after it. A crash at any moment leaves
// the old file or the new one, each whole with its typed attributes (they live in the
// file's inode and move with it).
//
// The temporary file is made private: mode 0600 whatever the umask, created anew under
// a name nothing holds (O_EXCL: a link planted there is never followed). A file that is
// not committed is removed when the object goes. A typed value the new file spilled
// into the folder's attribute store stays there until collect_attribute_store: callers
// that write such attributes collect after Commit and after a failure.
//
//   AtomicFile file(folder, "2026.pn", ".2026.pn.saving");
//   status_t status = file.Open();
//   if (status == B_OK)
//     status = file.Write(text.data(), text.size());
//   if (status == B_OK)
//     status = file.Commit();
#pragma once

#include <string>
#include <sys/types.h>

#include <Directory.h>
#include <File.h>
#include <SupportDefs.h>

class AtomicFile {
public:
  // Replaces name in folder. temporaryName is the fixed name the new file is written
  // under (what a save cut short left there is removed first); empty for a fresh name
  // of its own, "." + name + "." and six letters.
  AtomicFile(const BDirectory& folder, std::string name, std::string temporaryName = "");
  ~AtomicFile();

  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file, private, open for reading and writing.
  status_t Open();
  // The new file: its data and typed attributes are written here.
  BFile& File() { return fFile; }
  // Writes all size bytes at the file's position; a write that stops short is an error.
  status_t Write(const void* data, size_t size);
  // The mode the new file has from now on, instead of 0600 (the old file's, say).
  status_t SetPermissions(mode_t mode);

  // The new file reaches the disk and is closed (a failing close counts), takes the
  // name, then the folder reaches the disk. B_OK, or why not: when the new file could
  // not take the name, nothing changed and it is removed; when only the folder's sync
  // failed, Committed() says that the new file is in place all the same.
  status_t Commit();
  // The same onto newName, which must be free: a hard link takes it only when nothing
  // (a file, a link, anything) holds it, and never replaces what is there. B_FILE_EXISTS
  // when something does; the new file then waits for another name.
  status_t CommitAsNew(const std::string& newName);
  bool Committed() const { return fCommitted; }
  // Removes the new file; the old one stays as it was.
  void Cancel();

  // Tests stop a save between its steps: the probe is called after "created",
  // "synced" and "renamed".
  using StepProbe = void (*)(const char* step);
  static void SetStepProbe(StepProbe probe);

private:
  status_t CreateTemporary();
  status_t SyncData();
  // After the rename (or link) that gave renamed: the folder's sync, or the failure.
  status_t Finish(int renamed);

  const BDirectory& fFolder;
  std::string fName;
  std::string fTemporary;
  bool fFixedName;
  BFile fFile;
  bool fSynced = false;
  bool fCommitted = false;
};
