/*
 * Exports one year in a single pass: the arguments are checked, the settings read, the year
 * loaded, formatted into one string and written. Nothing goes to the output before the whole page
 * exists in memory. A failure at any step ends the run through Fail, whose result is the exit
 * status. The settings give the data folder and date language needed for loading, and the holiday
 * flag, which is set on the loaded year before it is formatted.
 */
#include "app/ExportCommand.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <Errors.h>
#include <FindDirectory.h>
#include <Path.h>

#include "export/YearExport.h"
#include "prefs/PnPreference.h"

namespace {

constexpr int kExportFailed = 2;
const char kUsage[] = "usage: PlennaDiary --export YEAR [--html | --markdown] [FILE]\n";

// Returns the exit status, so that a caller can report and leave in one statement.
int Fail(const std::string& message, bool usage = false)
{
  std::fprintf(stderr, "PlennaDiary: %s\n", message.c_str());
  if (usage)
    std::fputs(kUsage, stderr);
  return kExportFailed;
}

// Any year the diary can reach: an optional minus sign and up to five digits.
bool ParseYear(const char* text, int32* year)
{
  // The sign is not counted: "-44" has two digits, while "-" alone has none and is refused. Five
  // digits end at 99999, so the conversion below cannot overflow an int32.
  const char* digits = text[0] == '-' ? text + 1 : text;
  const size_t count = std::strlen(digits);
  if (count == 0 || count > 5)
    return false;
  for (size_t i = 0; i < count; i++) {
    if (digits[i] < '0' || digits[i] > '9')
      return false;
  }
  *year = static_cast<int32>(std::strtol(text, nullptr, 10));
  return true;
}

struct Settings {
  std::string dataFolder;
  bool japanese = false;
  bool holidays = false;
};

// The date language and holiday marking of the settings, read without creating a
// settings file.
Settings ReadSettings()
{
  Settings settings;
  BPath path;
  // The false argument keeps the folder from being created. On failure dataFolder stays empty,
  // which RunExportCommand takes as having no settings folder.
  if (find_directory(B_USER_SETTINGS_DIRECTORY, &path, false) != B_OK)
    return settings;
  settings.dataFolder = std::string(path.Path()) + "/Plenna";
  struct stat st;
  const std::string record = std::string(path.Path()) + "/Pn-Settings";
  // The preferences are opened only when their record exists; otherwise both flags stay false.
  if (::stat(record.c_str(), &st) == 0) {
    const PnPreference prefs(path.Path());
    settings.japanese = prefs.dateJp;
    settings.holidays = prefs.showHolidays;
  }
  return settings;
}

status_t WriteAll(FILE* stream, const std::string& content)
{
  // The flush brings out errors that buffering would hide, such as a full disk. EIO stands in when
  // errno is 0, so a failed write cannot be returned as success.
  if (std::fwrite(content.data(), 1, content.size(), stream) != content.size() ||
      std::fflush(stream) != 0)
    return status_from_errno(errno != 0 ? errno : EIO);
  return B_OK;
}

} // namespace

bool IsExportCommand(int argc, char** argv)
{
  return argc > 1 && std::strcmp(argv[1], "--export") == 0;
}

int RunExportCommand(int argc, char** argv)
{
  if (argc < 3)
    return Fail("--export needs the year to export.", true);
  int32 year = 0;
  if (!ParseYear(argv[2], &year))
    return Fail(std::string("\"") + argv[2] + "\" is not a year.", true);
  ExportFormat format = ExportFormat::kHtml;
  bool formatGiven = false;
  const char* file = nullptr;
  for (int i = 3; i < argc; i++) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--html") == 0 || std::strcmp(arg, "--markdown") == 0) {
      // Any second format is refused, even the same one twice.
      if (formatGiven)
        return Fail("give one of --html and --markdown.", true);
      format = arg[2] == 'h' ? ExportFormat::kHtml : ExportFormat::kMarkdown;
      formatGiven = true;
    } else if (arg[0] == '-' && arg[1] != '\0') {
      // A lone "-" does not come here; it is taken as the file name.
      return Fail(std::string("unknown option \"") + arg + "\".", true);
    } else if (file == nullptr) {
      file = arg;
    } else {
      return Fail(std::string("one file to write to, not also \"") + arg + "\".", true);
    }
  }

  const Settings settings = ReadSettings();
  if (settings.dataFolder.empty())
    return Fail("there is no settings folder to find the diary in.");
  ExportedYear exported;
  std::string yearPath;
  const status_t read =
      ReadYearForExport(settings.dataFolder.c_str(), year, settings.japanese, &exported, &yearPath);
  if (read == B_ENTRY_NOT_FOUND)
    return Fail("the diary has no file for " + std::to_string(year) + " (\"" + yearPath + "\").");
  if (read != B_OK)
    return Fail("could not read \"" + yearPath + "\": " + status_text(read) + ".");

  exported.holidays = settings.holidays;
  const std::string page = FormatYear(exported, format);
  std::string why;
  const status_t wrote =
      file == nullptr ? WriteAll(stdout, page) : WriteExportFile(file, page, &why);
  if (wrote != B_OK) {
    // Only WriteExportFile can fill why; for standard output the status text is the reason.
    return Fail(std::string("could not write ") +
                (file == nullptr ? std::string("the export") : "\"" + std::string(file) + "\"") +
                ": " + (why.empty() ? std::string(status_text(wrote)) : why) + ".");
  }
  return 0;
}
