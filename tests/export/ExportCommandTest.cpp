// The real program's command line: what --export writes where, its errors as a table,
// and the arguments the diary does not take.
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "export/YearExport.h"
#include "tests/export/ExportFixture.h"
#include "tests/platform/storage/TempFolder.h"

namespace {

// What one run of the program left behind. status stays -1 when the pipes cannot be made or a
// signal ended the program, and no real exit code, 0 to 255, can equal that.
struct DiaryRun {
  std::string out;
  std::string err;
  int status = -1;
};

// Reads until the last writing end of the pipe is closed or a read fails, then closes fd itself,
// so the caller must not use it again.
std::string Drain(int fd)
{
  std::string text;
  char buffer[4096];
  ssize_t count;
  while ((count = ::read(fd, buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<size_t>(count));
  ::close(fd);
  return text;
}

// The program with HOME and XDG_CONFIG_HOME in home and no display at all, unless one
// is named in display.
DiaryRun RunDiary(const std::string& home, const std::vector<std::string>& args,
                  const std::string& display = std::string())
{
  // argv will point into these strings, so the list must be complete before the loop below takes
  // the pointers: a later insertion could move the strings and leave them dangling.
  std::vector<std::string> words = {PLENNA_PATH};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::string homeVar = "HOME=" + home;
  const std::string configVar = "XDG_CONFIG_HOME=" + home + "/.config";
  const std::string displayVar = "DISPLAY=" + display;
  // The environment is built from nothing instead of inherited, so the settings and display of
  // whoever runs the tests cannot change a result. The pointers stay good because the strings they
  // come from live until the function returns.
  std::vector<char*> env = {const_cast<char*>(homeVar.c_str()),
                            const_cast<char*>(configVar.c_str())};
  if (!display.empty())
    env.push_back(const_cast<char*>(displayVar.c_str()));
  env.push_back(nullptr);
  int out[2];
  int err[2];
  DiaryRun run;
  if (::pipe(out) != 0 || ::pipe(err) != 0)
    return run;
  const pid_t child = ::fork();
  // An alarm outlasts execve, so a program that hangs gets SIGALRM after 60 seconds, which ends it
  // unless it handles the signal, and status is then -1.
  if (child == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::close(out[0]);
    ::close(err[0]);
    ::alarm(60);
    // Relative names such as "year.md" land in the temporary home because of this chdir. A
    // relative PLENNA_PATH would be looked up from there too.
    if (::chdir(home.c_str()) == 0)
      ::execve(argv[0], argv.data(), env.data());
    // Reached only when chdir or execve failed. _exit leaves the stdio buffers copied from the
    // parent unwritten, and 127 is neither 0 nor 2, the statuses the tests expect.
    _exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  // The parent closed its own writing ends just above; with them open, these reads would never see
  // the end. Reading comes before waitpid, since a page larger than the pipe's buffer would keep
  // the child from ever finishing.
  run.out = Drain(out[0]);
  run.err = Drain(err[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A file that cannot be opened gives an empty string, so comparing with a page that is not empty
// also shows that the file is there.
std::string ContentOf(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets a home of its own with the fixture in the diary's data folder, and the two pages
// that the export functions make from the same data. The tests compare the program's output with
// these, so they check the command line and not the look of a page.
class ExportCommandTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_FALSE(fHome.Path().empty());
    std::filesystem::create_directories(fHome / ".config/Plenna");
    ASSERT_EQ(WriteExportFixture(fHome / ".config/Plenna"), B_OK);
    const ExportFixture fixture = MakeExportFixture();
    // Cut straight from memory, so the expected pages do not pass through the year file that the
    // program has to read.
    const ExportedYear year = CutYear(2024, false, fixture.text, &fixture.runs);
    fHtml = FormatYear(year, ExportFormat::kHtml);
    fMarkdown = FormatYear(year, ExportFormat::kMarkdown);
  }

  TempFolder fHome;
  std::string fHtml;
  std::string fMarkdown;
};

TEST_F(ExportCommandTest, WritesTheYearToStandardOutputOrAPrivateFile)
{
  DiaryRun run = RunDiary(fHome.Path(), {"--export", "2024"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, fHtml);
  EXPECT_EQ(run.err, "");

  run = RunDiary(fHome.Path(), {"--export", "2024", "--markdown"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, fMarkdown);

  // The file name may stand before the format option.
  run = RunDiary(fHome.Path(), {"--export", "2024", "year.md", "--markdown"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ContentOf(fHome / "year.md"), fMarkdown);
  struct stat st;
  ASSERT_EQ(::stat((fHome / "year.md").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // No window was started, so no settings file was made either.
  EXPECT_FALSE(std::filesystem::exists(fHome / ".config/Pn-Settings"));
}

TEST_F(ExportCommandTest, ErrorsSayWhatIsWrongWithStatusTwo)
{
  // message is only the beginning of what is expected on standard error, so the last two rows can
  // stop before the end of their line.
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--export"}, "PlennaDiary: --export needs the year to export.\n"},
      {{"--export", "twenty"}, "PlennaDiary: \"twenty\" is not a year.\n"},
      {{"--export", "2024x"}, "PlennaDiary: \"2024x\" is not a year.\n"},
      {{"--export", "2024", "--pdf"}, "PlennaDiary: unknown option \"--pdf\".\n"},
      {{"--export", "2024", "--html", "--markdown"},
       "PlennaDiary: give one of --html and --markdown.\n"},
      {{"--export", "2024", "a.html", "b.html"},
       "PlennaDiary: one file to write to, not also \"b.html\".\n"},
      {{"--export", "1999"}, "PlennaDiary: the diary has no file for 1999"},
      {{"--export", "2024", "missing/year.html"},
       "PlennaDiary: could not write \"missing/year.html\""},
  };
  for (const Case& c : cases) {
    const DiaryRun run = RunDiary(fHome.Path(), c.args);
    const std::string what = c.args.back();
    EXPECT_EQ(run.status, 2) << what;
    EXPECT_EQ(run.out, "") << what;
    // With position 0, rfind can match only at the very start: it gives 0 when the error begins
    // with the message and npos otherwise.
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << what << ": " << run.err;
  }
  // The row with two file names must fail before the first of them is written.
  EXPECT_FALSE(std::filesystem::exists(fHome / "a.html"));
}

TEST(DiaryCommandLineTest, ArgumentsTheDiaryDoesNotTakeExitTwoWithTheUsageBeforeAnyDisplay)
{
  TempFolder home;
  ASSERT_FALSE(home.Path().empty());
  // The last two rows show that --version and --help take no further argument either: the word
  // after them is the one reported.
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--some-option-it-does-not-know"},
       "PlennaDiary: unknown option \"--some-option-it-does-not-know\".\n"},
      {{"-x"}, "PlennaDiary: unknown option \"-x\".\n"},
      {{"2026.pn"},
       "PlennaDiary: unexpected argument \"2026.pn\": the diary takes no file names.\n"},
      {{"-"}, "PlennaDiary: unexpected argument \"-\": the diary takes no file names.\n"},
      {{"--version", "--help"}, "PlennaDiary: unknown option \"--help\".\n"},
      {{"--help", "now"}, "PlennaDiary: unexpected argument \"now\""},
  };
  for (const Case& c : cases) {
    // A display that is not there: trying to reach it would end otherwise.
    const DiaryRun run = RunDiary(home.Path(), c.args, ":4193");
    const std::string what = c.args.back();
    EXPECT_EQ(run.status, 2) << what << ": " << run.err;
    EXPECT_EQ(run.out, "") << what;
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << what << ": " << run.err;
    // The leading line feed makes sure that the usage starts on a line of its own after the
    // message.
    EXPECT_NE(run.err.find("\nUsage: PlennaDiary\n"), std::string::npos) << what;
    EXPECT_NE(run.err.find("PlennaDiary --export YEAR"), std::string::npos) << what;
  }
  // Nothing of the diary was made: no settings, no data folder, no lock.
  EXPECT_FALSE(std::filesystem::exists(home / ".config"));
}

} // namespace
