/*
 * Runs Replix in temporary folders and compares its output, its exit status and the files it
 * leaves. The first test is a table of command lines whose output must match to the byte, each run
 * on a fresh fixture so that no case sees what another one copied. The other two look at the
 * copied files: that good sources arrive although one fails, and that -a and -dpr keep the same
 * link and modification time.
 */
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <vector>

#include "PnVersion.h"
#include "tests/copytool/RunReplix.h"
#include "tests/platform/storage/TempFolder.h"

namespace {

// Compared as a whole, spaces and line ends included, so a change to the program's help text must
// be made here too.
const std::string kUsage = "Usage: Replix [OPTION]... SOURCE DEST\n"
                           "   or  Replix [OPTION]... SOURCE... DIRECTORY\n\n"
                           "   -a  archive:    same as -dpr\n"
                           "   -b  backup:     backup existing destinations.\n"
                           "   -d  dereference:preserve links\n"
                           "   -f  force:      remove existing destinations. no prompt\n"
                           "   -h  help:       print this message\n"
                           "   -p  preserve:   preserve creation time etc\n"
                           "   -r  recursive:  copy recursively, non-directories as files\n"
                           "   -u  update:     copy only older or brand new files\n"
                           "   -v  verbose:    explain what is being done\n"
                           "   --help          print this message\n";

struct Case {
  const char* behaviour;
  std::vector<std::string> args;
  // Error messages are expected here as well, in the order they are printed among the verbose
  // lines; the error stream must stay empty in each case.
  std::string out;
  int status;
};

// Each case runs in a fresh folder holding: files a and "old", the file "same-time"
// with old's modification time, a file c, a folder dir and a folder d with a file.
void MakeFixture(const TempFolder& folder)
{
  folder.Write("a", "alpha");
  folder.Write("old", "old");
  folder.Write("same-time", "kept");
  folder.Write("c", "c");
  // The folder d comes into being with this file, and its one entry keeps the output of the
  // recursive cases down to a single known file.
  folder.Write("d/inside", "i");
  mkdir((folder / "dir").c_str(), 0755);
  // The first entry is the access time, the second the modification time. Both files get the same
  // past time, so "old" is not newer than "same-time", while "a", written just now, is newer than
  // "old".
  struct timeval times[2] = {{1500000000, 0}, {1500000000, 0}};
  utimes((folder / "old").c_str(), times);
  utimes((folder / "same-time").c_str(), times);
}

TEST(CommandLineTest, CommandLinesGiveTheirExactOutputAndStatus)
{
  const std::string insufficient = "insufficient arguments\n" + kUsage;
  const std::string refused = "that option is not acceptable\n" + kUsage;
  const std::string notDirectory = "the last argument must be a directory\n" + kUsage;
  // Similar lines differ in small ways. A lone operand gets the "insufficient arguments" text, but
  // with an option before it the usage alone, still with status 1. The short -h is taken among
  // other options and operands, while --help with operands is refused. For "-rv d d" the target
  // exists as a folder, so the copy would go to d/d, inside its own source.
  const Case cases[] = {
      {"no operand", {}, insufficient, 1},
      {"one operand", {"a"}, insufficient, 1},
      {"-h alone", {"-h"}, kUsage, 0},
      {"--help alone", {"--help"}, kUsage, 0},
      {"--version alone", {"--version"}, "Replix " PN_VERSION "\n", 0},
      {"-h among options", {"-vh", "a", "b"}, kUsage, 0},
      {"refused option", {"-x", "a", "b"}, refused, 1},
      {"--help with operands", {"--help", "a", "b"}, refused, 1},
      {"options but one operand", {"-v", "a"}, kUsage, 1},
      {"recursive into a missing folder", {"-r", "a", "missing"}, notDirectory, 1},
      {"several sources onto a file", {"a", "old", "c"}, notDirectory, 1},
      {"copy to a new name", {"-v", "a", "new"}, "a -> new\n", 0},
      {"force changes nothing", {"-fv", "a", "new"}, "a -> new\n", 0},
      {"options after operands", {"a", "new", "-v"}, "a -> new\n", 0},
      {"into a folder", {"-v", "a", "dir"}, "a -> dir/a\n", 0},
      {"one failing source of two",
       {"-v", "missing", "a", "dir"},
       "Replix: cannot open missing\na -> dir/a\n",
       1},
      {"file onto itself", {"a", "a"}, "Replix: cannot copy a to itself\n", 1},
      {"file into its own folder", {"a", "."}, "Replix: cannot copy a to itself\n", 1},
      {"update with equal times",
       {"-uv", "old", "same-time"},
       "old is not newer,\n so same-time is not replaced\n",
       0},
      {"update with a newer source", {"-uv", "a", "old"}, "old is removed\na -> old\n", 0},
      {"directory without -r", {"d", "dir"}, "Replix: d: omitting directory\n", 1},
      {"directory into itself",
       {"-rv", "d", "d"},
       "Replix: cannot copy a directory, d, into itself, d/d\n",
       1},
      {"archive of a folder",
       {"-av", "d", "dir"},
       "Directory dir/d is created\nd/inside -> dir/d/inside\n",
       0},
  };
  for (const Case& c : cases) {
    // Made inside the loop, so "new" does not exist yet when a case copies to it and dir starts
    // out empty.
    TempFolder folder;
    MakeFixture(folder);
    ReplixRun run = RunReplix(folder.Path(), c.args);
    EXPECT_EQ(run.out, c.out) << c.behaviour;
    EXPECT_EQ(run.status, c.status) << c.behaviour;
    EXPECT_EQ(run.err, "") << c.behaviour;
  }
}

TEST(CommandLineTest, FailingSourceDoesNotStopTheOthers)
{
  TempFolder folder;
  MakeFixture(folder);
  // The missing source comes first, so a program that stopped at its first error would copy
  // neither file. The status still has to be 1.
  ReplixRun run = RunReplix(folder.Path(), {"missing", "a", "c", "dir"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(ReadWhole(folder / "dir/a"), "alpha");
  EXPECT_EQ(ReadWhole(folder / "dir/c"), "c");
}

TEST(CommandLineTest, ArchiveEqualsDereferencePreserveRecursive)
{
  TempFolder folder;
  folder.Write("src/file", "data");
  // The link's target is relative to the link's own folder, so the copied link leads to the copied
  // file beside it.
  ASSERT_EQ(symlink("file", (folder / "src/link").c_str()), 0);
  struct timeval times[2] = {{1400000000, 0}, {1400000000, 0}};
  // A time well in the past shows whether it was preserved: a copy that did not keep it would
  // carry the time of this run.
  utimes((folder / "src/file").c_str(), times);
  mkdir((folder / "one").c_str(), 0755);
  mkdir((folder / "two").c_str(), 0755);
  ReplixRun a = RunReplix(folder.Path(), {"-a", "src", "one"});
  // A separate target for each spelling, so that the second run does not meet files the first one
  // made.
  ReplixRun dpr = RunReplix(folder.Path(), {"-dpr", "src", "two"});
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(dpr.status, 0);
  for (const char* copy : {"one", "two"}) {
    struct stat st;
    // lstat looks at the link itself; stat would follow it, and a copied link would then pass for
    // a regular file.
    ASSERT_EQ(lstat((folder / copy + "/src/link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << copy;
    ASSERT_EQ(stat((folder / copy + "/src/file").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1400000000) << copy;
  }
}

} // namespace
