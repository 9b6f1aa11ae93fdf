/*
 * Prints the shown week or the loaded year, and exports the year as HTML or Markdown. Both start
 * from TakeYear, which cuts the year's text and style runs into an ExportedYear, or beeps and
 * stops the work when the text cannot be had. Export runs in two halves: AskExport opens the save
 * panel, and the panel's message later brings the folder, name and format to ExportChosen, which
 * writes the file. Printing reports its end through a message too, which PrintDone reads.
 */
#include "window/YearOutput.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <utility>

#include <Alert.h>
#include <FilePanel.h>
#include <FindDirectory.h>
#include <Message.h>
#include <OS.h>
#include <Path.h>
#include <PrintJob.h>
#include <Translation.h>

#include "calendar/YYMMDD.h"
#include "calpanel/SpokenDates.h"
#include "prefs/PnPreference.h"
#include "storage/YearStorage.h"
#include "window/PnWindow.h"
#include "window/PrintedDays.h"
#include "window/WindowGlobals.h"

namespace {

// The texts the person reads, in one place.
const char* const kExportTitle = TranslatableText("Export");
const char* const kExportHtmlDialog = TranslatableText("Export Year as HTML");
const char* const kExportMarkdownDialog = TranslatableText("Export Year as Markdown");
// MayReplace fills in the file name first and the folder second.
const char* const kReplaceQuestion =
    TranslatableText("\"%s\" already exists in \"%s\". Replace it with the exported year?");
const char* const kReplace = TranslatableText("Replace");
const char* const kCancel = TranslatableText("Cancel");
const char* const kExportFailed = TranslatableText("Could not export the year to \"%s\": %s.");
const char* const kPrintTitle = TranslatableText("Print");
const char* const kPrintFailed = TranslatableText("The pages could not be printed: %s.");
const char* const kNoDialog = TranslatableText("There is no display to show the dialog on.");
const char* const kOK = TranslatableText("OK");

// Translates the title itself but shows the text as given, so callers pass an untranslated title
// constant and a text already translated.
void Tell(const char* title, const std::string& text)
{
  auto* alert = new BAlert(Translated(title), text.c_str(), Translated(kOK), nullptr, nullptr,
                           B_WIDTH_AS_USUAL, B_STOP_ALERT);
  alert->SetShortcut(0, B_ESCAPE);
  alert->Go();
}

// Whether the file at path may be written over: asked only when something is there.
// Cancel is the default and Escape's answer.
bool MayReplace(const std::string& folder, const std::string& name)
{
  const std::string text =
      FormattedText(Translated(kReplaceQuestion), name.c_str(), folder.c_str());
  auto* alert = new BAlert(Translated(kExportTitle), text.c_str(), Translated(kReplace),
                           Translated(kCancel), nullptr, B_WIDTH_AS_USUAL, B_WARNING_ALERT);
  alert->SetShortcut(1, B_ESCAPE);
  // Only Replace is button 0; Cancel and an alert closed without a button both mean no.
  return alert->Go() == 0;
}

bool Exists(const std::string& path)
{
  // lstat does not follow links, so a link whose target is gone still counts as something there. A
  // failure of any kind reads as nothing there.
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

const char* Extension(ExportFormat format)
{
  return format == ExportFormat::kHtml ? ".html" : ".md";
}

} // namespace

bool YearOutput::TakeYear(ExportedYear* year)
{
  StyledText merged;
  if (!fWindow.TakeYearAsSaved(&merged)) {
    beep();
    return false;
  }
  // CutYear takes the runs as a text_run_array, so they are moved out of merged, which keeps its
  // text. The count must be read from the vector that holds them after the move.
  text_run_array runs;
  runs.runs = std::move(merged.runs);
  runs.count = static_cast<int32>(runs.runs.size());
  *year = CutYear(fWindow.Storage().fileYear, dateJp, merged.text, &runs);
  // Set after CutYear, whose result overwrites the whole of *year.
  year->holidays = showHolidays;
  return true;
}

void YearOutput::PrintWeek()
{
  ExportedYear exported;
  // The whole year is taken even for one week; AddWeekToPrint gets the shown date to go by.
  if (!TakeYear(&exported))
    return;
  const CalendarDate shown{year, month, day};
  BPrintJob job(SpokenWeek(shown, dateJp).c_str());
  job.SetTabWidth(static_cast<float>(fWindow.prefs->tabWidth));
  AddWeekToPrint(&job, exported, shown, *fWindow.prefs->font);
  if (job.Show(&fWindow, BMessage(kMsgPrintDone)) != B_OK)
    Tell(kPrintTitle, Translated(kNoDialog));
}

void YearOutput::PrintYear()
{
  ExportedYear exported;
  if (!TakeYear(&exported))
    return;
  BPrintJob job(fWindow.Storage().fileName.c_str());
  job.SetTabWidth(static_cast<float>(fWindow.prefs->tabWidth));
  AddYearToPrint(&job, exported, *fWindow.prefs->font);
  if (job.Show(&fWindow, BMessage(kMsgPrintDone)) != B_OK)
    Tell(kPrintTitle, Translated(kNoDialog));
}

void YearOutput::PrintDone(BMessage* message)
{
  // A message without a status counts as success. A cancelled job is not reported, since the
  // person chose that.
  int32 status = B_OK;
  message->FindInt32("status", &status);
  if (status != B_OK && status != B_CANCELED)
    Tell(kPrintTitle, FormattedText(Translated(kPrintFailed), status_text(status)));
}

void YearOutput::AskExport(ExportFormat format)
{
  BPath home;
  // Without a home folder the panel opens at the root.
  const std::string folder =
      find_directory(B_USER_DIRECTORY, &home, false) == B_OK ? home.Path() : "/";
  // The panel sends this message back with the chosen folder and name added, so the format put in
  // here reaches ExportChosen with them.
  BMessage chosen(kMsgExportChosen);
  chosen.AddInt32("format", static_cast<int32>(format));
  BMessenger target(nullptr, &fWindow);
  BFilePanel panel(B_SAVE_PANEL, &target, nullptr, &chosen);
  panel.SetTitle(
      Translated(format == ExportFormat::kHtml ? kExportHtmlDialog : kExportMarkdownDialog));
  panel.SetPanelDirectory(folder.c_str());
  panel.SetSaveText(FreeExportName(folder, fWindow.Storage().fileName, Extension(format)).c_str());
  if (panel.Show() != B_OK)
    Tell(kExportTitle, Translated(kNoDialog));
}

void YearOutput::ExportChosen(BMessage* message)
{
  entry_ref directory;
  const char* name = nullptr;
  int32 format = 0;
  if (message->FindRef("directory", &directory) != B_OK ||
      message->FindString("name", &name) != B_OK || name == nullptr || name[0] == '\0' ||
      message->FindInt32("format", &format) != B_OK)
    return;
  const std::string folder = directory.path;
  // The root already ends in a slash: "/" gives "/a.md", while "/home" gives "/home/a.md".
  const std::string path = (folder == "/" ? folder : folder + "/") + name;
  if (Exists(path) && !MayReplace(folder, name))
    return;
  // Taken only after the choice, so the export holds the year as it stands now and not as it was
  // when the panel opened.
  ExportedYear exported;
  if (!TakeYear(&exported))
    return;
  const std::string page = FormatYear(exported, static_cast<ExportFormat>(format));
  std::string why;
  status_t status = WriteExportFile(path, page, &why);
  // Something took the free name meanwhile: it is replaced only when the person says so.
  if (status == B_FILE_EXISTS && MayReplace(folder, name))
    status = WriteExportFile(path, page, &why);
  else if (status == B_FILE_EXISTS)
    return;
  // The writer's own explanation is shown if there is one, else the system's text for the status.
  if (status != B_OK)
    Tell(kExportTitle, FormattedText(Translated(kExportFailed), path.c_str(),
                                     why.empty() ? status_text(status) : why.c_str()));
}
