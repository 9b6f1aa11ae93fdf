// What the kit's file panel and print job ask of the display layer: the desktop's save
// dialog and print dialog, each shown over a window and answered later, on the UI
// thread with no looper locked. The Qt layer installs its dialogs when the application
// starts; without them no dialog opens.
#pragma once

#include <functional>
#include <string>

#include "PrintJob.h"
#include "SupportDefs.h"

class HostWindow;

struct save_dialog_request {
  // The dialog's title: what is being saved.
  std::string title;
  // The folder shown first and the name proposed in it.
  std::string directory;
  std::string name;
};

class DialogBackend {
public:
  virtual ~DialogBackend() = default;
  // Asks where a new file goes; done gets the chosen path, or an empty one when the
  // dialog was cancelled. over may be null.
  virtual void AskSavePath(HostWindow* over, const save_dialog_request& request,
                           std::function<void(const std::string& path)> done) = 0;
  // The print dialog with a preview of the document's pages; done gets B_OK when they
  // were printed, B_CANCELED, or why they could not be.
  virtual void ShowPrintDialog(HostWindow* over, const print_document& document,
                               std::function<void(status_t status)> done) = 0;
  // The document's pages as the dialog prints them, into a PDF file.
  virtual status_t PrintToPdf(const print_document& document, const std::string& path) = 0;
};

// The dialogs in use, or null. The caller keeps ownership of what it installs.
DialogBackend* dialog_backend();
void set_dialog_backend(DialogBackend* backend);
