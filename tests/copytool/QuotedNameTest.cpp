// Names with control characters are shown as GNU's tools show them (ls's shell-escape
// quoting is the oracle); every other name is shown as it is.
#include <gtest/gtest.h>
#include <string>

#include "copytool/QuotedName.h"
#include "tests/copytool/RunReplix.h"
#include "tests/platform/storage/TempFolder.h"

namespace {

// Makes a real file for each name and expects QuotedName to give what ls prints for it, less the
// final newline. RunProgram passes the name straight to execvp, so no shell interprets its control
// characters.
TEST(QuotedNameTest, ControlCharactersAreQuotedAsGnuLsQuotesThem)
{
  const char* const quoted[] = {"a\nb",
                                "\nb",
                                "a\n",
                                "a\tb",
                                "\x1b[2J",
                                "\x7f",
                                "a b\n",
                                "\xc3\xa9\n",
                                "a\n\nb",
                                "\x01\x02x",
                                "a\rb\vc\fd\be\af",
                                "$x\n",
                                "\xc2\x85next line"};
  // A missing ls, or one that does not know the option, exits with a nonzero status and skips the
  // test.
  if (RunProgram("/", "ls", {"--quoting-style=shell-escape", "-d", "/"}).status != 0)
    GTEST_SKIP() << "needs GNU ls";
  for (const char* name : quoted) {
    TempFolder folder;
    folder.Write(name, "");
    ReplixRun ls = RunProgram(folder.Path(), "ls", {"--quoting-style=shell-escape", "-d", name});
    ASSERT_EQ(ls.status, 0) << name;
    EXPECT_EQ(QuotedName(name) + "\n", ls.out) << name;
  }
}

TEST(QuotedNameTest, OtherNamesStayAsTheyAreAndQuotesInsideAreEscaped)
{
  // Without a control character a name passes unchanged, even with a space or a quote. With one,
  // quoting goes piece by piece: it's and a newline become 'it', \', 's' and $'\n'. A name that
  // starts with a newline gets an empty '' first.
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"with space's", "with space's"},
      {"\xe6\x97\xa5\xe8\xa8\x98", "\xe6\x97\xa5\xe8\xa8\x98"},
      {"it's\n", "'it'\\''s'$'\\n'"},
      {"\n'\n", "''$'\\n'\\'''$'\\n'"},
  };
  for (const auto& [name, shown] : cases)
    EXPECT_EQ(QuotedName(name), shown) << name;
}

} // namespace
