/*
 * Reads a year file into an ExportedYear, formats it as HTML or Markdown, and writes the result to
 * disk. Both writers first put the whole content into a synced temporary file in the destination
 * folder, then give it its final name. WriteExportFile does that with a rename, which replaces
 * what is there; WriteExportFileBeside uses a hard link, which fails if the name is taken. The
 * folder is synced last, because the new name is an entry in it.
 */
#include "export/YearExport.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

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

// The folder of path and its last name.
void SplitPath(const std::string& path, std::string* folder, std::string* leaf)
{
  // "/a" gives "/" and "a", "b/c" gives "b" and "c", and a bare name gets "." as its folder. A
  // path ending in a slash gives an empty leaf.
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    *folder = ".";
    *leaf = path;
  } else {
    *folder = slash == 0 ? "/" : path.substr(0, slash);
    *leaf = path.substr(slash + 1);
  }
}

// Failures here are ignored: the file already has its name by then, and the callers still report
// success.
void SyncFolder(const std::string& folder)
{
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// A new private file in folder holding content, synced; its path in *temporary.
status_t WriteTemporary(const std::string& folder, const std::string& leaf,
                        std::string_view content, std::string* temporary)
{
  // The temporary file must share the destination's folder, because neither rename nor link works
  // across file systems. mkostemp overwrites the X characters in place, so name then holds the
  // real path.
  std::string name = JoinPath(folder, "." + leaf + ".XXXXXX");
  // mkostemp creates the name anew (O_EXCL): nothing planted there is opened.
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0)
    return status_from_errno(errno);
  status_t status = ::fchmod(fd, 0600) == 0 ? B_OK : status_from_errno(errno);
  size_t done = 0;
  // write may take only part of the content, so the loop continues from done; an interrupted call
  // is simply tried again.
  while (status == B_OK && done < content.size()) {
    const ssize_t wrote = ::write(fd, content.data() + done, content.size() - done);
    if (wrote < 0 && errno == EINTR)
      continue;
    if (wrote <= 0)
      status = wrote < 0 ? status_from_errno(errno) : B_IO_ERROR;
    else
      done += static_cast<size_t>(wrote);
  }
  if (status == B_OK && ::fsync(fd) != 0)
    status = status_from_errno(errno);
  // The descriptor is closed on every path, but a close error counts only when nothing failed
  // earlier, so the first cause is reported.
  if (::close(fd) != 0 && status == B_OK)
    status = status_from_errno(errno);
  if (status != B_OK) {
    ::unlink(name.c_str());
    return status;
  }
  *temporary = name;
  return B_OK;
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
  // Stays null for a year without styles, which CutYear takes as unstyled text. The pieces copy
  // font and colour, so the runs may go when this function returns.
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

status_t WriteExportFile(const std::string& path, std::string_view content)
{
  std::string folder;
  std::string leaf;
  SplitPath(path, &folder, &leaf);
  if (leaf.empty())
    return B_IS_A_DIRECTORY;
  struct stat st;
  // lstat does not follow links, so a link to a directory passes this test and is itself replaced.
  if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    return B_IS_A_DIRECTORY;
  std::string temporary;
  const status_t status = WriteTemporary(folder, leaf, content, &temporary);
  if (status != B_OK)
    return status;
  // rename replaces a link at path itself; what it pointed to stays untouched.
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    // Saved before unlink, which can overwrite errno.
    const status_t why = status_from_errno(errno);
    ::unlink(temporary.c_str());
    return why;
  }
  SyncFolder(folder);
  return B_OK;
}

status_t WriteExportFileBeside(const std::string& folder, const std::string& base,
                               const std::string& extension, std::string_view content,
                               std::string* written)
{
  std::string temporary;
  status_t status = WriteTemporary(folder, base + extension, content, &temporary);
  if (status != B_OK)
    return status;
  status = B_FILE_EXISTS;
  // B_FILE_EXISTS doubles as the signal to go on. The names tried are base, base-2 and so on up to
  // base-999; if all are taken, that status is returned.
  for (int number = 1; number < 1000 && status == B_FILE_EXISTS; number++) {
    const std::string candidate = JoinPath(
        folder, number == 1 ? base + extension : base + "-" + std::to_string(number) + extension);
    // A hard link takes the name only when nothing (a file, a link, anything) holds it.
    if (::link(temporary.c_str(), candidate.c_str()) == 0) {
      *written = candidate;
      status = B_OK;
    } else if (errno != EEXIST) {
      // Any error other than a taken name ends the loop, since another number would not help.
      status = status_from_errno(errno);
    }
  }
  ::unlink(temporary.c_str());
  // The temporary name is gone by now whatever the outcome; after a successful link the data lives
  // on under the other name.
  if (status == B_OK)
    SyncFolder(folder);
  return status;
}
