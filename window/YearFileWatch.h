// The week window's watch on the loaded year file and its folder, through the kit's
// node monitor: B_NODE_MONITOR messages reach the window whenever the file's data,
// times or attributes change, it is renamed or removed, or an entry of the folder is
// created, removed or renamed at its name (another program saving by renaming a new
// file over it). The messages only say that something happened; the window compares
// the file with what it loaded or saved (YearStorage::ChangedOnDisk), so its own saves
// are never taken for another program's.
#pragma once

#include <string>

#include <Messenger.h>

class BMessage;

class YearFileWatch {
public:
  explicit YearFileWatch(const BMessenger& target);
  ~YearFileWatch();
  YearFileWatch(const YearFileWatch&) = delete;
  YearFileWatch& operator=(const YearFileWatch&) = delete;

  // Watches folder/name and the folder; a year file that is a link, also the file it
  // points to and that file's folder. Called after every load and every event: the node
  // at the name may be a new one. A missing file leaves the folder watched.
  void Watch(const std::string& folder, const std::string& name);
  // Whether a B_NODE_MONITOR message is about the watched year file.
  bool Concerns(const BMessage* message) const;

  // Tests turn the monitor off to see the check before every save alone.
  static void SetEnabled(bool enabled);

private:
  BMessenger fTarget;
  // The year file's folder and name, and where a link there points (else empty).
  std::string fFolder;
  std::string fName;
  std::string fLinkedFolder;
  std::string fLinkedName;
};
