// The desktop's save dialog and print dialog for the kit's file panel and print job:
// a file dialog that asks where a new file goes, and a print preview whose Print button
// opens the print dialog (a printer, or a PDF file). Both are modal for the window
// they are shown over and answer when they close.
#pragma once

#include "DesktopDialogs.h"

class QtDesktopDialogs : public DialogBackend {
public:
  void AskSavePath(HostWindow* over, const save_dialog_request& request,
                   std::function<void(const std::string& path)> done) override;
  void ShowPrintDialog(HostWindow* over, const print_document& document,
                       std::function<void(status_t status)> done) override;
  status_t PrintToPdf(const print_document& document, const std::string& path) override;
};
