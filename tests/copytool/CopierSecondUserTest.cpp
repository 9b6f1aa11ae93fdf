// Replix as a second user on the same machine sees it: private files never readable on
// the way, links planted by someone else never followed. The attacks run as an
// unprivileged user where the test may change user.
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/copytool/RunReplix.h"
#include "tests/platform/storage/CreationWatcher.h"
#include "tests/platform/storage/OtherUser.h"
#include "tests/platform/storage/TempFolder.h"

namespace {

TEST(CopierSecondUserTest, APrivateFileIsNeverReadableWhileItIsCopied)
{
  TempFolder folder;
  chmod(folder.Path().c_str(), 0755);
  const int kFiles = 300;
  std::vector<std::string> args;
  for (int i = 0; i < kFiles; i++) {
    std::string name = "private" + std::to_string(i);
    chmod(folder.Write(name, "dear diary " + std::to_string(i)).c_str(), 0600);
    args.push_back(name);
  }
  ASSERT_EQ(mkdir((folder / "out").c_str(), 0755), 0);
  args.push_back("out");

  CreationWatcher watcher(folder / "out");
  ASSERT_TRUE(watcher.Ready());
  // Fresh names first, then the same again over them (through temporary names).
  ReplixRun fresh = RunReplix(folder.Path(), args);
  ReplixRun replacing = RunReplix(folder.Path(), args);
  int readable = watcher.Stop();
  EXPECT_EQ(fresh.status, 0) << fresh.out;
  EXPECT_EQ(replacing.status, 0) << replacing.out;
  EXPECT_EQ(readable, 0) << "moments at which another user could read a copy of a 0600 file";
  struct stat st;
  ASSERT_EQ(stat((folder / "out/private7").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  if (!OtherUser::Available())
    std::cout << "[ NOTE ] " << OtherUser::WhyNot() << "; only the modes were watched\n";
}

// Another user plants a link to a folder of ours where the copy's folder should go, in
// a shared sticky folder: the copy must not write through it.
TEST(CopierSecondUserTest, ALinkPlantedAtTheTopLevelTargetIsRefused)
{
  if (!OtherUser::Available())
    GTEST_SKIP() << OtherUser::WhyNot();
  TempFolder folder;
  chmod(folder.Path().c_str(), 0755);
  folder.Write("mydir/new", "mine");
  folder.Write("private/keep", "root's own");
  chmod((folder / "private").c_str(), 0700);
  ASSERT_EQ(mkdir((folder / "shared").c_str(), 0777), 0);
  chmod((folder / "shared").c_str(), 01777);
  const std::string planted = folder / "shared/mydir";
  const std::string aim = folder / "private";
  ASSERT_TRUE(OtherUser::Do([&] { return symlink(aim.c_str(), planted.c_str()) == 0; }));

  for (const char* options : {"-r", "-a"}) {
    ReplixRun run = RunReplix(folder.Path(), {options, "mydir", "shared"});
    EXPECT_EQ(run.out, "Replix: shared/mydir is not a directory\n") << options;
    EXPECT_EQ(run.status, 1) << options;
    struct stat st;
    EXPECT_NE(lstat((folder / "private/new").c_str(), &st), 0) << options;
    ASSERT_EQ(lstat(planted.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
  }
}

// A copy of a read-only folder is read-only too: copied again, its files can only be
// written where they stand, as no temporary name may be made beside them.
TEST(CopierSecondUserTest, RecopyIntoACopyOfAReadOnlyFolderWritesTheFilesInPlace)
{
  // Root may make names anywhere; the folder's refusal shows only to another user.
  const bool other = OtherUser::Available();
  TempFolder folder;
  chmod(folder.Path().c_str(), 0755);
  folder.Write("home/src/inside", "first");
  folder.Write("home/src/private", "secret");
  chmod((folder / "home/src/private").c_str(), 0600);
  chmod((folder / "home/src").c_str(), 0555);
  ASSERT_EQ(mkdir((folder / "home/out").c_str(), 0755), 0);
  if (other) {
    for (const char* path : {"home", "home/src", "home/src/inside", "home/src/private", "home/out"})
      ASSERT_TRUE(OtherUser::Own(folder / path));
  }
  const std::string home = folder / "home";
  ReplixRun first = RunReplix(home, {"-r", "src", "out"}, other);
  ASSERT_EQ(first.status, 0) << first.out;
  struct stat st;
  ASSERT_EQ(stat((folder / "home/out/src").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0555u);

  chmod((folder / "home/src").c_str(), 0755);
  folder.Write("home/src/inside", "second, longer");
  chmod((folder / "home/src/private").c_str(), 0640);
  chmod((folder / "home/src").c_str(), 0555);
  ReplixRun again = RunReplix(home, {"-rv", "src", "out"}, other);
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_EQ(ReadWhole(folder / "home/out/src/inside"), "second, longer");
  ASSERT_EQ(stat((folder / "home/out/src/private").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // A backup needs a new name there: that copy fails and says so, the file stays.
  ReplixRun backup = RunReplix(home, {"-rb", "src", "out"}, other);
  EXPECT_EQ(backup.status, 1);
  EXPECT_NE(backup.out.find("Replix: out/src/inside cannot be created\n"), std::string::npos)
      << backup.out;
  EXPECT_EQ(ReadWhole(folder / "home/out/src/inside"), "second, longer");
  chmod((folder / "home/src").c_str(), 0755);
  chmod((folder / "home/out/src").c_str(), 0755);
}

// A folder the user may not read is reported as such, as a source and as a target.
TEST(CopierSecondUserTest, UnreadableFoldersAreReportedAsUnreadable)
{
  const bool other = OtherUser::Available();
  TempFolder folder;
  chmod(folder.Path().c_str(), 0755);
  folder.Write("home/src/locked/file", "l");
  folder.Write("home/src/open/file", "o");
  ASSERT_EQ(mkdir((folder / "home/out").c_str(), 0755), 0);
  if (other) {
    for (const char* path : {"home", "home/src", "home/src/locked", "home/src/locked/file",
                             "home/src/open", "home/src/open/file", "home/out"})
      ASSERT_TRUE(OtherUser::Own(folder / path));
  }
  const std::string home = folder / "home";
  chmod((folder / "home/src/locked").c_str(), 0);
  ReplixRun first = RunReplix(home, {"-r", "src", "out"}, other);
  EXPECT_EQ(first.out, "Replix: directory src/locked cannot open\n");
  EXPECT_EQ(first.status, 1);
  EXPECT_EQ(ReadWhole(folder / "home/out/src/open/file"), "o");

  // Readable now, but its copy is not.
  chmod((folder / "home/src/locked").c_str(), 0755);
  chmod((folder / "home/out/src/locked").c_str(), 0);
  ReplixRun again = RunReplix(home, {"-r", "src", "out"}, other);
  EXPECT_EQ(again.out, "Replix: directory out/src/locked cannot open\n");
  EXPECT_EQ(again.status, 1);
  chmod((folder / "home/out/src/locked").c_str(), 0755);
}

// A target someone else owns, written where it stands, takes the data but not the times:
// that is a failure, said as one, not a copy reported whole.
TEST(CopierSecondUserTest, TimesThatCannotBeSetAreReportedAsAFailure)
{
  if (!OtherUser::Available())
    GTEST_SKIP() << OtherUser::WhyNot();
  TempFolder folder;
  chmod(folder.Path().c_str(), 0755);
  std::string source = folder.Write("src/notes", "new notes");
  chmod(source.c_str(), 0666);
  struct timespec times[2] = {{1000000000, 5}, {1000000000, 7}};
  utimensat(AT_FDCWD, source.c_str(), times, 0);
  // Root's folder refuses the other user a new name; root's file there lets it write.
  std::string target = folder.Write("shared/notes", "old notes");
  chmod(target.c_str(), 0666);
  chmod((folder / "shared").c_str(), 0555);
  ASSERT_TRUE(OtherUser::Own(folder / "src"));
  mode_t before = umask(0);
  ReplixRun run = RunReplix(folder.Path(), {"-rpv", "src/notes", "shared"}, true);
  // And a folder of the copy that stands there already, root's but open to all.
  ASSERT_EQ(mkdir((folder / "open").c_str(), 0777), 0);
  ASSERT_EQ(mkdir((folder / "open/src").c_str(), 0777), 0);
  chmod((folder / "open/src").c_str(), 0777);
  chmod((folder / "open").c_str(), 0777);
  ReplixRun tree = RunReplix(folder.Path(), {"-rp", "src", "open"}, true);
  umask(before);
  // With -p it would take the source's mode too, which only its owner may give it.
  EXPECT_EQ(tree.out, "Replix: cannot set the permissions of open/src\n"
                      "Replix: cannot set times of open/src\n");
  EXPECT_EQ(tree.status, 1);
  EXPECT_EQ(ReadWhole(folder / "open/src/notes"), "new notes");
  EXPECT_EQ(run.out, "src/notes -> shared/notes\nReplix: cannot set times of shared/notes\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(ReadWhole(target), "new notes");
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_NE(st.st_mtim.tv_sec, 1000000000);
  chmod((folder / "shared").c_str(), 0755);
}

// In a folder that refuses new names, a file is written where it stands only when it
// grants no more than its copy may: whoever holds the old file open reads what arrives.
// One that is narrower takes the data; that its mode cannot be widened by another user is
// said as such, not as a write error.
TEST(CopierSecondUserTest, WritingInPlaceNeverOpensAPrivateCopyAndSaysWhatFailed)
{
  if (!OtherUser::Available())
    GTEST_SKIP() << OtherUser::WhyNot();
  TempFolder folder;
  chmod(folder.Path().c_str(), 0755);
  chmod(folder.Write("src/private", "new private").c_str(), 0600);
  chmod(folder.Write("src/open", "new open").c_str(), 0666);
  ASSERT_TRUE(OtherUser::Own(folder / "src/private"));
  ASSERT_TRUE(OtherUser::Own(folder / "src/open"));
  // Root's files in root's read-only folder, writable by the other user.
  chmod(folder.Write("shared/private", "old public").c_str(), 0666);
  chmod(folder.Write("shared/open", "old").c_str(), 0662);
  chmod((folder / "shared").c_str(), 0555);
  mode_t before = umask(0);
  ReplixRun priv = RunReplix(folder.Path(), {"src/private", "shared"}, true);
  ReplixRun open = RunReplix(folder.Path(), {"src/open", "shared"}, true);
  umask(before);
  chmod((folder / "shared").c_str(), 0755);

  EXPECT_EQ(priv.out,
            "Replix: shared/private is not written in place, as it is more open than its source\n");
  EXPECT_EQ(priv.status, 1);
  EXPECT_EQ(ReadWhole(folder / "shared/private"), "old public");
  EXPECT_EQ(open.out, "Replix: cannot set the permissions of shared/open\n");
  EXPECT_EQ(open.status, 1);
  EXPECT_EQ(ReadWhole(folder / "shared/open"), "new open");
}

} // namespace
