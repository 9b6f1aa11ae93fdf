/*
 * Joins the stages of an export: a year file is read and cut into days, the cut year becomes the
 * text of a page, and a name is looked up for the file to write. ReadYearForExport fills the
 * ExportedYear that FormatYear takes.
 */
#include "export/YearExport.h"

#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include <Errors.h>
#include <RunArrayFlattener.h>

#include "export/YearHtml.h"
#include "export/YearMarkdown.h"
#include "storage/YearFile.h"
#include "storage/YearFileName.h"

namespace {

std::string JoinPath(const std::string& folder, const std::string& leaf)
{
  if (folder.empty())
    return leaf;
  return folder.back() == '/' ? folder + leaf : folder + "/" + leaf;
}

} // namespace

status_t ReadYearForExport(const char* dataFolder, int32 year, bool japanese, ExportedYear* out,
                           std::string* path)
{
  // The path is set before the read, so that a failure can still name the file; *out stays
  // untouched then.
  const std::string name = YearFileName(year, japanese);
  *path = JoinPath(dataFolder, name);
  YearFileData data;
  const status_t status = YearFile::Read(dataFolder, name.c_str(), &data);
  if (status != B_OK)
    return status;
  std::unique_ptr<text_run_array> runs;
  // Without style data runs stays null, which CutYear takes as unstyled text.
  if (!data.styles.empty())
    runs = RunArrayFlattener::Unflatten(data.styles.data(), data.styles.size());
  *out = CutYear(year, japanese, data.text, runs.get());
  return B_OK;
}

std::string FormatYear(const ExportedYear& year, ExportFormat format)
{
  return format == ExportFormat::kHtml ? YearAsHtml(year) : YearAsMarkdown(year);
}

std::string FreeExportName(const std::string& folder, const std::string& base,
                           const std::string& extension)
{
  std::string name = base + extension;
  for (int number = 2; number < 1000; number++) {
    struct stat st {};
    // lstat does not follow links, so a dangling link counts as taken. With "2024.html" present,
    // "2024-2.html" is tried next.
    if (::lstat(JoinPath(folder, name).c_str(), &st) != 0 && errno == ENOENT)
      return name;
    name = base + "-" + std::to_string(number) + extension;
  }
  return base + extension;
}
