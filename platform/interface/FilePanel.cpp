/*
 * Collects the settings of a save dialog and hands them to the desktop's dialog backend, whose
 * callback splits the chosen path and sends the parts to the target. Show gives the callback its
 * own copies of target and message, so changing or destroying the panel does not disturb a dialog
 * already open.
 */
#include "FilePanel.h"

#include <cstdlib>

#include "AppDefs.h"
#include "DesktopDialogs.h"
#include "Looper.h"
#include "Window.h"

BFilePanel::BFilePanel(file_panel_mode, BMessenger* target, const entry_ref* directory,
                       BMessage* message)
    : fMessage(message != nullptr ? *message : BMessage(B_SAVE_REQUESTED))
{
  if (target != nullptr)
    fTarget = *target;
  if (directory != nullptr && directory->IsValid()) {
    fDirectory = directory->path;
  } else {
    const char* home = std::getenv("HOME");
    fDirectory = home != nullptr && home[0] != '\0' ? home : "/";
  }
}

void BFilePanel::SetMessage(BMessage* message)
{
  fMessage = message != nullptr ? *message : BMessage(B_SAVE_REQUESTED);
}

void BFilePanel::SetPanelDirectory(const char* path)
{
  // Null or an empty path leaves the current folder as it is.
  if (path != nullptr && path[0] != '\0')
    fDirectory = path;
}

void BFilePanel::SetSaveText(const char* text)
{
  fSaveText = text != nullptr ? text : "";
}

status_t BFilePanel::Show()
{
  DialogBackend* backend = dialog_backend();
  if (backend == nullptr)
    return B_NO_INIT;
  BLooper* looper = nullptr;
  fTarget.Target(&looper);
  // A target whose looper is not a window gives null here, and the dialog is then asked for
  // without a host window.
  auto* window = dynamic_cast<BWindow*>(looper);
  save_dialog_request request;
  request.title = fTitle;
  request.directory = fDirectory;
  request.name = fSaveText;
  const BMessenger target = fTarget;
  const BMessage message = fMessage;
  backend->AskSavePath(window != nullptr ? window->_Host() : nullptr, request,
                       [target, message](const std::string& path) {
                         // An empty path means the dialog was cancelled.
                         if (path.empty())
                           return;
                         const size_t slash = path.rfind('/');
                         BMessage chosen(message);
                         // "/docs/a.txt" gives the folder "/docs" and the name "a.txt". For
                         // "/a.txt" the slash is at 0 and the part before it would be empty, so
                         // the root is named outright.
                         const entry_ref folder(slash == 0 ? "/" : path.substr(0, slash));
                         chosen.AddRef("directory", &folder);
                         chosen.AddString("name", path.substr(slash + 1).c_str());
                         target.SendMessage(&chosen);
                       });
  return B_OK;
}
