// Export and print in the week window's File menu: "Export Year as HTML..." and "...
// as Markdown..." ask where in the desktop's file dialog and replace a file only after
// asking; "Print Week..." and "Print Year..." hand their days to the print dialog. Both
// take the year with the week's unsaved changes and leave them unsaved.
#include <stdio.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

#include <InterfaceDefs.h>
#include <TestAlerts.h>
#include <TestDialogs.h>
#include <TestInput.h>

#include "calendar/TodayClock.h"
#include "storage/YearStorage.h"
#include "tests/app/DiaryFixture.h"
#include "text/PnTextView.h"
#include "window/PnView.h"
#include "window/PnWindow.h"

namespace {

std::string ContentOf(const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text of a printed block, its runs joined.
std::string BlockText(const print_block& block)
{
  std::string text;
  for (const print_span& span : block.spans)
    text += span.text;
  return text;
}

class DiaryOutputTest : public DiaryTest {
protected:
  void SetUp() override
  {
    DiaryTest::SetUp();
    TestDialogs::Clear();
    // Wednesday 10 March 2027: the week of 7 to 13 March.
    FixTodayClock(2027, 3, 10);
  }
};

TEST_F(DiaryOutputTest, ExportAsksWhereProposingTheYearsNameAndWritesTheWeeksUnsavedText)
{
  Start();
  ClickPane(3);
  Type("Typed <today> & not saved yet.");
  TestAlerts::Clear();
  const std::filesystem::path page = fHome / "2027.pn.html";
  TestDialogs::AnswerNextSave(page.string());
  ChooseMenu(Week(), {"File", "Export Year as HTML..."});
  ASSERT_EQ(TestDialogs::Records().size(), 1u);
  const DialogRecord& asked = TestDialogs::Records()[0];
  EXPECT_EQ(asked.kind, DialogRecord::kSave);
  EXPECT_EQ(asked.title, "Export Year as HTML");
  EXPECT_EQ(asked.directory, fHome.string());
  EXPECT_EQ(asked.name, "2027.pn.html");
  // Nothing to tell: the page is where the person put it.
  EXPECT_TRUE(TestAlerts::Records().empty());
  EXPECT_NE(ContentOf(page).find("Typed &lt;today&gt; &amp; not saved yet."), std::string::npos);
  EXPECT_NE(ContentOf(page).find("<h2>Mar 10 Wed</h2>"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(DataFolder() / "2027.pn"));
  struct stat st;
  ASSERT_EQ(::stat(page.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Markdown proposes its own name; a cancelled dialog writes nothing.
  TestDialogs::CancelNext();
  ChooseMenu(Week(), {"File", "Export Year as Markdown..."});
  ASSERT_EQ(TestDialogs::Records().size(), 2u);
  EXPECT_EQ(TestDialogs::Records()[1].name, "2027.pn.md");
  EXPECT_EQ(TestDialogs::Records()[1].title, "Export Year as Markdown");
  EXPECT_FALSE(std::filesystem::exists(fHome / "2027.pn.md"));
  TestDialogs::AnswerNextSave((fHome / "diary.md").string());
  ChooseMenu(Week(), {"File", "Export Year as Markdown..."});
  EXPECT_EQ(ContentOf(fHome / "diary.md").rfind("# ", 0), 0u) << ContentOf(fHome / "diary.md");
  EXPECT_NE(ContentOf(fHome / "diary.md").find("not saved yet."), std::string::npos);

  // The week stays as it was: its changes are still unsaved in their pane, for the
  // save question of a step or of Quit.
  EXPECT_TRUE(Pane(3)->modified);
  EXPECT_FALSE(Week()->Storage().yearModified);
  EXPECT_EQ(TestDialogs::CountUnexpected(), 0);
}

TEST_F(DiaryOutputTest, AnExistingFileIsReplacedOnlyAfterAskingWithCancelTheDefault)
{
  Start();
  const std::filesystem::path page = fHome / "2027.pn.html";
  std::ofstream(page) << "older";
  TestDialogs::AnswerNextSave(page.string());
  ChooseMenu(Week(), {"File", "Export Year as HTML..."});
  // The free name was proposed; the person chose the taken one all the same.
  EXPECT_EQ(TestDialogs::Records()[0].name, "2027.pn-2.html");
  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  const AlertRecord& question = TestAlerts::Records()[0];
  EXPECT_EQ(question.text, "\"2027.pn.html\" already exists in \"" + fHome.string() +
                               "\". Replace it with the exported year?");
  EXPECT_EQ(question.buttons, (std::vector<std::string>{"Replace", "Cancel"}));
  // Enter (the default) and Escape keep the old file.
  EXPECT_EQ(question.answer, 1);
  EXPECT_EQ(ContentOf(page), "older");
  TestAlerts::AnswerNextWithKey(B_ESCAPE);
  TestDialogs::AnswerNextSave(page.string());
  ChooseMenu(Week(), {"File", "Export Year as HTML..."});
  EXPECT_EQ(ContentOf(page), "older");

  TestAlerts::AnswerNextWith({"Replace"});
  TestDialogs::AnswerNextSave(page.string());
  ChooseMenu(Week(), {"File", "Export Year as HTML..."});
  EXPECT_NE(ContentOf(page).find("<h2>Mar 10 Wed</h2>"), std::string::npos);
  EXPECT_EQ(TestAlerts::CountUnexpected(), 1); // the first question, answered by Enter
}

TEST_F(DiaryOutputTest, ExportTakesAnOpenSingleDayWindowsTextAndLeavesItOpen)
{
  Start();
  ClickPane(4);
  PressCommand('e'); // Thursday in a window of its own
  PnWindow* thursday = Week()->dayWindows[4];
  ASSERT_NE(thursday, nullptr);
  TestInput::Type(thursday, "Written in the day's own window.");
  TestDialogs::AnswerNextSave((fHome / "2027.pn.html").string());
  ChooseMenu(Week(), {"File", "Export Year as HTML..."});
  EXPECT_NE(ContentOf(fHome / "2027.pn.html").find("Written in the day&#39;s own window."),
            std::string::npos)
      << ContentOf(fHome / "2027.pn.html");
  EXPECT_EQ(Week()->dayWindows[4], thursday);
  EXPECT_TRUE(thursday->views[4]->textView->modified);
}

TEST_F(DiaryOutputTest, PrintWeekHandsTheShownWeeksDaysToThePrintDialog)
{
  Start();
  ClickPane(3);
  Type("Printed before it is saved.");
  const std::string pdf = (fHome / "week.pdf").string();
  TestDialogs::PrintNextToPdf(pdf);
  // Control+Shift+P; Control+P stays ExpandAll.
  TestInput::PressKey(Week(), 'p', B_COMMAND_KEY | B_SHIFT_KEY);
  ASSERT_EQ(TestDialogs::Records().size(), 1u);
  const DialogRecord& printed = TestDialogs::Records()[0];
  EXPECT_EQ(printed.kind, DialogRecord::kPrint);
  EXPECT_EQ(printed.document.title, "Week of 7 March 2027 to 13 March 2027");
  ASSERT_EQ(printed.document.blocks.size(), 7u);
  const char* headings[] = {"Mar  7 Sun", "Mar  8 Mon", "Mar  9 Tue", "Mar 10 Wed",
                            "Mar 11 Thu", "Mar 12 Fri", "Mar 13 Sat"};
  for (size_t i = 0; i < 7; i++) {
    const print_block& block = printed.document.blocks[i];
    EXPECT_EQ(block.spans[0].text.rfind(headings[i], 0), 0u) << i;
  }
  EXPECT_EQ(BlockText(printed.document.blocks[3]), "Mar 10 Wed\nPrinted before it is saved.");
  // The headings are coloured as the panes' labels: Sunday red, Saturday blue.
  EXPECT_EQ(printed.document.blocks[0].spans[0].color.red, 255);
  EXPECT_EQ(printed.document.blocks[6].spans[0].color.blue, 255);
  EXPECT_EQ(printed.document.blocks[3].spans[0].color.red, 0);
  EXPECT_TRUE(std::filesystem::exists(pdf));
  EXPECT_EQ(Week()->dayWindows[0], nullptr);
  EXPECT_TRUE(Pane(3)->modified);
  EXPECT_TRUE(TestAlerts::Records().empty());
}

TEST_F(DiaryOutputTest, PrintYearPrintsEveryDayOfTheFileAndAFailureSaysSo)
{
  Start();
  TestDialogs::CancelNext();
  ChooseMenu(Week(), {"File", "Print Year..."});
  ASSERT_EQ(TestDialogs::Records().size(), 1u);
  const print_document& year = TestDialogs::Records()[0].document;
  EXPECT_EQ(year.title, "2027.pn");
  // Every day the year file holds, as its export does: its 54 weeks run from the Sunday
  // before 1 January to a Saturday wholly in January after, 27 December 2026 to 8
  // January 2028.
  ASSERT_EQ(year.blocks.size(), 54u * 7);
  EXPECT_EQ(BlockText(year.blocks.front()), "Dec 27 Sun 2026");
  EXPECT_EQ(BlockText(year.blocks.back()), "Jan  8 Sat 2028");
  EXPECT_TRUE(TestAlerts::Records().empty());

  TestDialogs::PrintNextToPdf((fHome / "no such folder" / "year.pdf").string());
  ChooseMenu(Week(), {"File", "Print Year..."});
  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  EXPECT_EQ(TestAlerts::Records()[0].text.rfind("The pages could not be printed: ", 0), 0u);
}

} // namespace
