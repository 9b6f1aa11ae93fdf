/*
 * Puts the kit's save and print requests on Qt's dialogs and hands the answer back through a
 * callback. Both dialog calls return once the dialog is open; the callback runs later, from the
 * dialog's own signals, which also schedule the dialog's deletion. What has to last until then
 * sits in shared pointers held by the connections. The PDF path shows no dialog and has painted
 * its pages by the time it returns.
 */
#include "QtDesktopDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <memory>

#include "QtHostWindow.h"
#include "QtPrintedPages.h"

namespace {

// Room around the text on paper; the print dialog may change it.
void SetMargins(QPrinter* printer)
{
  printer->setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
}

QWidget* ParentOf(HostWindow* over)
{
  // Null for a null host as well as for one that is not a Qt window; the dialog then has no
  // parent.
  return dynamic_cast<QtHostWindow*>(over);
}

void MakeModalFor(QDialog* dialog, QWidget* parent)
{
  // With no parent there is no window to be modal for, so the dialog blocks the whole program
  // instead.
  dialog->setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
}

} // namespace

void QtDesktopDialogs::AskSavePath(HostWindow* over, const save_dialog_request& request,
                                   std::function<void(const std::string& path)> done)
{
  QWidget* parent = ParentOf(over);
  auto* dialog = new QFileDialog(parent, QString::fromUtf8(request.title.c_str()),
                                 QString::fromUtf8(request.directory.c_str()));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  // The kit's caller asks before it replaces a file, in the program's own words.
  dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog->selectFile(QString::fromUtf8(request.name.c_str()));
  MakeModalFor(dialog, parent);
  // Shared by both connections so that done runs once: fileSelected comes before finished, and
  // finished answers with an empty path just when no file was chosen.
  auto answered = std::make_shared<bool>(false);
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                   [done, answered](const QString& file) {
                     *answered = true;
                     done(QDir::cleanPath(file).toStdString());
                   });
  QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done, answered](int) {
    if (!*answered)
      done(std::string());
    // The dialog is still inside its own signal here, so its deletion waits for the event loop.
    dialog->deleteLater();
  });
  dialog->open();
}

void QtDesktopDialogs::ShowPrintDialog(HostWindow* over, const print_document& document,
                                       std::function<void(status_t status)> done)
{
  struct Job {
    print_document document;
    QPrinter printer{QPrinter::HighResolution};
    status_t painted = B_OK;
  };
  // The printer outlives the dialog: the job goes with the dialog's last connection.
  auto job = std::make_shared<Job>();
  // A copy, because the pages are painted after this call has returned.
  job->document = document;
  job->printer.setDocName(QString::fromUtf8(document.title.c_str()));
  SetMargins(&job->printer);
  QWidget* parent = ParentOf(over);
  auto* dialog = new QPrintPreviewDialog(&job->printer, parent);
  dialog->setWindowTitle(QString::fromUtf8(document.title.c_str()));
  MakeModalFor(dialog, parent);
  // The preview and the print itself both paint the pages; what the print's painting
  // says is the answer.
  QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, [job](QPrinter* printer) {
    // Each painting overwrites the status, so the one read at closing is that of the last
    // painting.
    job->painted = paint_print_document(job->document, printer);
  });
  QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done, job](int result) {
    done(result == QDialog::Accepted ? job->painted : B_CANCELED);
    dialog->deleteLater();
  });
  dialog->open();
}

status_t QtDesktopDialogs::PrintToPdf(const print_document& document, const std::string& path)
{
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromUtf8(path.c_str()));
  printer.setDocName(QString::fromUtf8(document.title.c_str()));
  SetMargins(&printer);
  return paint_print_document(document, &printer);
}
