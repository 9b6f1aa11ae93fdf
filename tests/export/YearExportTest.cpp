/*
 * Checks how a year's text and style runs become an HTML or Markdown page, and how such a page
 * reaches a file. CutYear splits the shared fixture, a year skeleton or a few lines of text into
 * days, and the tests then look into those days or into the page made from them. One test hands
 * the HTML page to xmllint through the shell and is skipped where that tool is missing. The tests
 * that touch files each work in a temporary folder of their own.
 */
#include "export/YearExport.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "calpanel/JapaneseHolidays.h"
#include "export/YearHtml.h"
#include "export/YearMarkdown.h"
#include "storage/YearSkeleton.h"
#include "tests/export/ExportFixture.h"
#include "tests/platform/storage/TempFolder.h"

namespace {

// A missing file and an empty one both give an empty string, which is why the Markdown test
// asserts that its expected text is not empty before it compares.
std::string ContentOf(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a shell command; its standard output and error together, and its status.
int Shell(const std::string& command, std::string* output)
{
  output->clear();
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr)
    return -1;
  char buffer[4096];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    output->append(buffer, count);
  // This is the wait status and not the exit code: 0 still means success, but an exit code of 1
  // reads as 256 on Linux. The callers compare it with 0 only.
  return ::pclose(pipe);
}

bool HaveXmllint()
{
  std::string ignored;
  return Shell("command -v xmllint", &ignored) == 0;
}

// What an XPath expression gives for the page, without the line feed xmllint adds.
std::string XPath(const std::string& page, const std::string& expression)
{
  std::string out;
  // The expression stands in single quotes for the shell, so it may hold double quotes but no
  // single ones.
  Shell("xmllint --xpath '" + expression + "' '" + page + "'", &out);
  // Takes off one line feed only: a text that ends in a line feed of its own keeps it, as the
  // third day of the fixture needs.
  if (!out.empty() && out.back() == '\n')
    out.pop_back();
  return out;
}

ExportedYear FixtureYear()
{
  const ExportFixture fixture = MakeExportFixture();
  return CutYear(2024, false, fixture.text, &fixture.runs);
}

TEST(YearExportTest, DayHeaderLinesOfBothLanguages)
{
  // The false rows each break one part of the form: words that are no date, text after the closing
  // stars, no stars at all, a letter in the day number, and nothing between the stars.
  struct Case {
    const char* line;
    bool header;
  } cases[] = {
      {"**Dec 31 Sun**", true},   {"**Jan  1 Mon**", true},  {"**12月26日(日)**", true},
      {"** 1月 1日(月)**", true}, {"**bold words**", false}, {"**Dec 31 Sun** and more", false},
      {"Dec 31 Sun", false},      {"**Dec 3x Sun**", false}, {"****", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsDayHeaderLine(c.line), c.header) << c.line;
}

TEST(YearExportTest, HtmlParsesStrictlyAndHoldsEveryDayAndTheRedRun)
{
  if (!HaveXmllint())
    GTEST_SKIP() << "xmllint is missing (Debian's libxml2-utils, scripts/install-deps.sh)";
  TempFolder folder;
  const std::string page = folder.Write("2024.html", YearAsHtml(FixtureYear()));
  std::string out;

  // Well-formed as XML: the strictest reading there is.
  EXPECT_EQ(Shell("xmllint --noout '" + page + "'", &out), 0) << out;
  EXPECT_EQ(out, "");
  // The HTML parser knows HTML 4's elements only; anything but "section" is an error.
  Shell("xmllint --html --noout '" + page +
            "' | grep -v 'Tag section invalid' | "
            "grep 'error' || true",
        &out);
  EXPECT_EQ(out, "");

  // The fixture's text has four header lines, from Dec 31 to Jan 3. XPath counts from 1, so
  // section[2] below is Jan 1.
  EXPECT_EQ(XPath(page, "count(//section[@class=\"day\"])"), "4");
  EXPECT_EQ(XPath(page, "string(//section[2]/h2)"), "Jan  1 Mon");
  // The style attribute can hold several properties, so each search asks only whether it contains
  // the one meant.
  EXPECT_EQ(XPath(page, "string(//span[contains(@style,\"color:#ff0000\")])"), "red words");
  EXPECT_EQ(XPath(page, "string(//span[contains(@style,\"font-weight:bold\")])"), "bold");
  EXPECT_EQ(XPath(page, "string(//span[contains(@style,\"font-style:italic\")])"), "quiet day");
  // The text reads as written, markup characters and all, and starts no script.
  EXPECT_EQ(XPath(page, "string(//section[3]/div)"),
            "<script>alert(\"x\")</script> & *stars* _under_\n1. no list\n# no heading\n");
  EXPECT_EQ(XPath(page, "count(//script)"), "0");
  // The line feed right before the next header is not part of a day's text. So "The old year
  // ends." comes without one, and the third day above keeps one of its two.
  EXPECT_EQ(XPath(page, "string(//section[1]/div)"), "The old year ends.");

  const std::string html = ContentOf(page);
  EXPECT_NE(html.find("@media print"), std::string::npos);
  EXPECT_NE(html.find("break-inside: avoid"), std::string::npos);
}

TEST(YearExportTest, EveryDayKnowsItsDateAndHolidayAcrossTheYearsEnds)
{
  using namespace std::chrono;
  // The skeletons run from Sunday 31 December 2023 to Saturday 11 January 2025 and
  // from Sunday 26 December 1999 to Saturday 13 January 2001.
  for (const int32 y : {2024, 2000}) {
    for (const bool japanese : {false, true}) {
      // The skeleton holds the headers of empty days, and without a run array there is no styling
      // to cut.
      ExportedYear year = CutYear(y, japanese, YearSkeleton(y, japanese), nullptr);
      year.holidays = true;
      const sys_days first = sys_days{year_month_day{std::chrono::year{y}, January, day{1}}};
      // c_encoding is 0 for Sunday, so this goes back to the Sunday on or before 1 January. In
      // 2024 that day is a Monday, 1, giving 31 December 2023; in 2000 it is a Saturday, 6, giving
      // 26 December 1999.
      sys_days date = first - days{weekday{first}.c_encoding()};
      // The blocks are weeks: 31 December 2023 to 11 January 2025 makes 1 + 366 + 11 = 378 days,
      // or 54 blocks of 7.
      ASSERT_EQ(year.days.size(), static_cast<size_t>(YearSkeletonBlocks(y) * 7));
      int named = 0;
      for (const ExportedDay& exported : year.days) {
        const year_month_day ymd{date};
        const int32 m = static_cast<int32>(static_cast<unsigned>(ymd.month()));
        const int32 d = static_cast<int32>(static_cast<unsigned>(ymd.day()));
        // The header line carries no year, so the export has to work out that the December days in
        // front belong to the year before and the January days at the end to the year after.
        ASSERT_EQ(exported.year, static_cast<int32>(ymd.year())) << exported.header;
        ASSERT_EQ(exported.month, m) << exported.header;
        ASSERT_EQ(exported.dayOfMonth, d) << exported.header;
        const char* expected = JapaneseHolidayName(exported.year, m, d, japanese);
        const char* name = HolidayNameOf(year, exported);
        EXPECT_EQ(name == nullptr, expected == nullptr) << exported.header;
        if (name != nullptr && expected != nullptr) {
          EXPECT_STREQ(name, expected) << exported.header;
          named++;
        }
        date += days{1};
      }
      // The year's own holidays and the New Year's Day after it.
      EXPECT_GE(named, 16) << y;
      // Without holiday marking, no day is named.
      year.holidays = false;
      for (const ExportedDay& exported : year.days)
        EXPECT_EQ(HolidayNameOf(year, exported), nullptr) << exported.header;
    }
  }
}

TEST(YearExportTest, PagesNameTheHolidayBesideTheDaysHeader)
{
  const std::string english = "**Nov  3 Sun**\nA walk.\n**Nov  4 Mon**\n**Nov  5 Tue**\n";
  ExportedYear year = CutYear(2024, false, english, nullptr);
  // Names are looked up when they are asked for and not kept in the days, so the flag can be
  // turned on or off after the year was cut.
  year.holidays = true;
  const std::string markdown = YearAsMarkdown(year);
  EXPECT_NE(markdown.find("## Nov  3 Sun \u2014 Culture Day\n"), std::string::npos) << markdown;
  EXPECT_NE(markdown.find("## Nov  4 Mon \u2014 Substitute Holiday\n"), std::string::npos);
  // An ordinary day as the counterpart: the line feed right after the header leaves no room for a
  // name.
  EXPECT_NE(markdown.find("## Nov  5 Tue\n"), std::string::npos);
  const std::string html = YearAsHtml(year);
  EXPECT_NE(html.find("<h2>Nov  3 Sun <span class=\"holiday\">Culture Day</span></h2>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<h2>Nov  5 Tue</h2>"), std::string::npos);

  const std::string japanese = "**11月 3日(日)**\n散歩。\n";
  year = CutYear(2024, true, japanese, nullptr);
  year.holidays = true;
  // The Japanese page puts an ideographic space before the name where the English one has a dash.
  EXPECT_NE(YearAsMarkdown(year).find("## 11月 3日(日)\u3000文化の日\n"), std::string::npos)
      << YearAsMarkdown(year);
  EXPECT_NE(YearAsHtml(year).find("11月 3日(日) <span class=\"holiday\">文化の日</span>"),
            std::string::npos);

  // Holiday marking off: the headers stand alone, as before.
  year.holidays = false;
  EXPECT_NE(YearAsMarkdown(year).find("## 11月 3日(日)\n"), std::string::npos);
}

TEST(YearExportTest, StyleValuesAndTextAreEscaped)
{
  // Built by hand, without CutYear: one day with a single styled piece whose font is left at its
  // default.
  ExportedYear year;
  year.year = 2024;
  StyledPiece piece;
  piece.text = "x";
  piece.hasStyle = true;
  // The family's CSS string quotes are escaped inside the attribute.
  year.days.push_back({"Jan  1 Mon", {piece}});
  const std::string html = YearAsHtml(year);
  EXPECT_NE(html.find("font-family:&#39;"), std::string::npos) << html;
  // The ampersands that the escapes bring in must not be escaped again: '&' becomes
  // &#39;&amp;&#39; and not &amp;#39; at its ends.
  EXPECT_EQ(EscapeHtml("<a href=\"x\">'&'</a>"),
            "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
}

TEST(YearExportTest, MarkdownMatchesTheExpectedFile)
{
  const std::string expected = ContentOf(std::string(PN_EXPORT_FIXTURES) + "/fixture-2024.md");
  ASSERT_FALSE(expected.empty());
  // The whole text is compared, so a wanted change of the Markdown form needs the expected file
  // changed along with it.
  EXPECT_EQ(YearAsMarkdown(FixtureYear()), expected);
}

TEST(YearExportTest, ReadsTheYearFileThroughStorage)
{
  TempFolder folder;
  ASSERT_EQ(WriteExportFixture(folder.Path()), B_OK);
  ExportedYear year;
  std::string path;
  ASSERT_EQ(ReadYearForExport(folder.Path().c_str(), 2024, false, &year, &path), B_OK);
  EXPECT_EQ(path, folder / "2024.pn");
  // The two years are compared through their pages, which covers text and styles as far as a page
  // shows them.
  EXPECT_EQ(YearAsHtml(year), YearAsHtml(FixtureYear()));
  // The Japanese diary has a file of its own, 2024.pnj. The path is set even when the file is not
  // found, so a caller can name it in an error.
  EXPECT_EQ(ReadYearForExport(folder.Path().c_str(), 2024, true, &year, &path), B_ENTRY_NOT_FOUND);
  EXPECT_EQ(path, folder / "2024.pnj");
}

TEST(YearExportTest, FilesArePrivateAndAWriteThatCannotHappenLeavesNothing)
{
  TempFolder folder;
  ::umask(022);
  // Under the umask set above, a file made in the usual way with 0666 would come out as 0644, so
  // 0600 has to come from the export itself.
  const std::string page = folder / "out.html";
  ASSERT_EQ(WriteExportFile(page, "page"), B_OK);
  struct stat st;
  ASSERT_EQ(::stat(page.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(ContentOf(page), "page");

  // Three targets that cannot be written: a name in a folder that does not exist, the folder
  // itself, and the folder with a slash after it.
  EXPECT_NE(WriteExportFile(folder / "missing/out.html", "page"), B_OK);
  EXPECT_NE(WriteExportFile(folder.Path(), "page"), B_OK);
  EXPECT_NE(WriteExportFile(folder.Path() + "/", "page"), B_OK);
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    entries++;
  // Only out.html is there: the failed writes left no partial or temporary file in the folder.
  EXPECT_EQ(entries, 1);
}

TEST(YearExportTest, TheProposedNameIsTheFirstThatNothingHolds)
{
  TempFolder folder;
  EXPECT_EQ(FreeExportName(folder.Path(), "2024.pn", ".html"), "2024.pn.html");
  folder.Write("2024.pn.html", "older");
  // The second name gets the number 2, placed before the extension.
  EXPECT_EQ(FreeExportName(folder.Path(), "2024.pn", ".html"), "2024.pn-2.html");
  // A link that leads nowhere holds its name too.
  const std::string dangling = folder / "2024.pn-2.html";
  ASSERT_EQ(::symlink((folder / "nowhere").c_str(), dangling.c_str()), 0);
  // A check that follows links would take the dangling name for free, so the link itself has to
  // count.
  EXPECT_EQ(FreeExportName(folder.Path(), "2024.pn", ".html"), "2024.pn-3.html");
  // Names are tried with their extension, so the HTML files do not push up the number of a
  // Markdown one.
  EXPECT_EQ(FreeExportName(folder.Path(), "2024.pn", ".md"), "2024.pn.md");
}

} // namespace
