#include "export/YearExport.h"

#include <memory>

#include <AtomicFile.h>
#include <Directory.h>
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

// The new private file holding content, for Commit or CommitAsNew to put in place.
status_t WriteBeside(AtomicFile* file, std::string_view content)
{
  status_t status = file->Open();
  if (status == B_OK)
    status = file->Write(content.data(), content.size());
  return status;
}

} // namespace

status_t ReadYearForExport(const char* dataFolder, int32 year, bool japanese, ExportedYear* out,
                           std::string* path)
{
  const std::string name = YearFileName(year, japanese);
  *path = JoinPath(dataFolder, name);
  YearFileData data;
  const status_t status = YearFile::Read(dataFolder, name.c_str(), &data);
  if (status != B_OK)
    return status;
  std::unique_ptr<text_run_array> runs;
  if (!data.styles.empty())
    runs = RunArrayFlattener::Unflatten(data.styles.data(), data.styles.size());
  *out = CutYear(year, japanese, data.text, runs.get());
  return B_OK;
}

std::string FormatYear(const ExportedYear& year, ExportFormat format)
{
  return format == ExportFormat::kHtml ? YearAsHtml(year) : YearAsMarkdown(year);
}

status_t WriteExportFileBeside(const std::string& folder, const std::string& base,
                               const std::string& extension, std::string_view content,
                               std::string* written)
{
  const BDirectory dir(folder.c_str());
  AtomicFile file(dir, base + extension);
  status_t status = WriteBeside(&file, content);
  for (int number = 1; number < 1000 && status == B_OK; number++) {
    const std::string name =
        number == 1 ? base + extension : base + "-" + std::to_string(number) + extension;
    // Only a name that nothing (a file, a link, anything) holds.
    status = file.CommitAsNew(name);
    if (file.Committed()) {
      *written = JoinPath(folder, name);
      return B_OK;
    }
    if (status == B_FILE_EXISTS)
      status = B_OK;
    else
      return status;
  }
  return status == B_OK ? B_FILE_EXISTS : status;
}
