// The desktop's file dialog, for choosing where a new file goes (a save panel). It is
// shown over the window it serves and returns at once; the choice arrives later as a
// message to the target: a copy of the panel's message (B_SAVE_REQUESTED unless given)
// with "directory" (entry_ref, the chosen folder) and "name" (the file's name). A
// cancelled panel sends nothing. The dialog does not ask before an existing file is
// chosen: the target decides whether to replace it.
#pragma once

#include <string>

#include "EntryRef.h"
#include "Message.h"
#include "Messenger.h"

enum file_panel_mode { B_SAVE_PANEL = 1 };

class BFilePanel {
public:
  // target: where the choice goes (the window the panel is shown over, when it is one);
  // directory: the folder shown first (null: the home folder); message: what is sent
  // (null: B_SAVE_REQUESTED). The panel keeps copies of what it is given.
  BFilePanel(file_panel_mode mode, BMessenger* target, const entry_ref* directory,
             BMessage* message = nullptr);

  void SetTarget(BMessenger target) { fTarget = target; }
  void SetMessage(BMessage* message);
  void SetPanelDirectory(const char* path);
  // The dialog's title: what is being saved.
  void SetTitle(const char* title) { fTitle = title != nullptr ? title : ""; }
  // The name proposed for the new file.
  void SetSaveText(const char* text);
  const std::string& PanelDirectory() const { return fDirectory; }
  const std::string& SaveText() const { return fSaveText; }

  // B_NO_INIT when there is no display to show the dialog on.
  status_t Show();

private:
  BMessenger fTarget;
  BMessage fMessage;
  std::string fTitle;
  std::string fDirectory;
  std::string fSaveText;
};
