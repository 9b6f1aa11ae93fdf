/*
 * Hands the collected document to the dialog backend, either for a print dialog or straight into a
 * PDF; without a backend both give B_NO_INIT.
 */
#include "PrintJob.h"

#include "DesktopDialogs.h"
#include "Messenger.h"
#include "Window.h"

BPrintJob::BPrintJob(const char* documentName)
{
  fDocument.title = documentName != nullptr ? documentName : "";
}

status_t BPrintJob::Show(BWindow* window, const BMessage& done) const
{
  DialogBackend* backend = dialog_backend();
  if (backend == nullptr)
    return B_NO_INIT;
  const BMessenger target(nullptr, window);
  backend->ShowPrintDialog(window != nullptr ? window->_Host() : nullptr, fDocument,
                           [target, done](status_t status) {
                             // The captured message is const inside the lambda, so the status goes
                             // into a copy. Capturing by value lets the callback run after Show
                             // has returned.
                             BMessage message(done);
                             message.AddInt32("status", status);
                             target.SendMessage(&message);
                           });
  return B_OK;
}

status_t BPrintJob::WritePdf(const char* path) const
{
  DialogBackend* backend = dialog_backend();
  if (backend == nullptr)
    return B_NO_INIT;
  return backend->PrintToPdf(fDocument, path);
}
