/*
 * Each test lays out a small tree in a temporary folder of its own, runs the copier on it with
 * paths relative to that folder, and then checks the printed text, the exit status and what is on
 * disk. Most go through RunReplix, which hands back output and status once the program has ended.
 * The interruption test forks and execs the program itself, because it has to stop and signal it
 * halfway. SizesIn lists a folder for that test and for ContentsOf, which adds the bytes so that
 * two result folders can be compared.
 */
#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/copytool/RunReplix.h"
#include "tests/platform/storage/TempFolder.h"

namespace {

// lstat looks at the entry itself, so a dangling link counts as existing; stat would miss a link
// left where nothing should have been made.
bool Exists(const std::string& path)
{
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

TEST(CopierTreeTest, FailureInsideATreeReachesTheExitStatusAndTheWalkGoesOn)
{
  TempFolder folder;
  folder.Write("src/a/one", "1");
  folder.Write("src/b/two", "2");
  // The target is missing, so opening through the link fails. One good file sits beside it and
  // another in a sibling folder, which shows that the walk goes on at both levels.
  ASSERT_EQ(symlink("missing", (folder / "src/a/dangling").c_str()), 0);
  mkdir((folder / "out").c_str(), 0755);
  ReplixRun run = RunReplix(folder.Path(), {"-r", "src", "out"});
  EXPECT_EQ(run.out, "Replix: cannot open src/a/dangling\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(ReadWhole(folder / "out/src/a/one"), "1");
  EXPECT_EQ(ReadWhole(folder / "out/src/b/two"), "2");
}

// Without -d a link is copied as what it leads to, which must be a regular file: a pipe
// someone holds open would hang the copy, a device would never end.
TEST(CopierTreeTest, LinkToAPipeOrDeviceIsReportedAndTheCopyGoesOn)
{
  TempFolder folder;
  folder.Write("src/file", "f");
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
  // Holding the pipe open for reading and writing keeps a writer on it, so a copier that opened it
  // to read would wait for data instead of meeting the end of file.
  int held = open((folder / "pipe").c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(held, 0);
  // A link's target is resolved from the folder that holds the link, so ../pipe leads from src to
  // the pipe beside it.
  ASSERT_EQ(symlink("../pipe", (folder / "src/to-pipe").c_str()), 0);
  ASSERT_EQ(symlink("/dev/null", (folder / "src/to-device").c_str()), 0);
  mkdir((folder / "out").c_str(), 0755);

  ReplixRun one = RunReplix(folder.Path(), {"src/to-pipe", "copy"});
  EXPECT_EQ(one.out, "Replix: src/to-pipe is not a regular file\n");
  EXPECT_EQ(one.status, 1);
  EXPECT_FALSE(Exists(folder / "copy"));

  ReplixRun tree = RunReplix(folder.Path(), {"-r", "src", "out"});
  std::vector<std::string> lines;
  // Cuts the output at each newline; text after the last newline would be dropped. The lines are
  // then sorted, since a folder lists its entries in no fixed order.
  for (size_t at = 0, end; (end = tree.out.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(tree.out.substr(at, end - at));
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"Replix: src/to-device is not a regular file",
                                             "Replix: src/to-pipe is not a regular file"}));
  EXPECT_EQ(tree.status, 1);
  EXPECT_EQ(ReadWhole(folder / "out/src/file"), "f");
  EXPECT_FALSE(Exists(folder / "out/src/to-pipe"));
  EXPECT_FALSE(Exists(folder / "out/src/to-device"));

  // As links they are copied, as ever.
  mkdir((folder / "links").c_str(), 0755);
  EXPECT_EQ(RunReplix(folder.Path(), {"-dr", "src", "links"}).status, 0);
  close(held);
}

TEST(CopierTreeTest, NamesAreJoinedWithOneSlash)
{
  TempFolder folder;
  folder.Write("pt", "p");
  folder.Write("src/file", "f");
  mkdir((folder / "out1").c_str(), 0755);
  ReplixRun file = RunReplix(folder.Path(), {"-v", "pt", "out1/"});
  EXPECT_EQ(file.out, "pt -> out1/pt\n");
  ReplixRun tree = RunReplix(folder.Path(), {"-rv", "src", "out1//"});
  EXPECT_EQ(tree.out, "Directory out1/src is created\nsrc/file -> out1/src/file\n");
  // The slash after src does not change the target, which is still out1/src. That folder exists by
  // now, so no creation is printed, and the older file is removed before the new one is written.
  ReplixRun again = RunReplix(folder.Path(), {"-rv", "src/", "out1/"});
  EXPECT_EQ(again.out, "out1/src/file is removed\nsrc/file -> out1/src/file\n");
  EXPECT_EQ(ReadWhole(folder / "out1/src/file"), "f");
}

TEST(CopierTreeTest, SubdirectoryWhoseTargetIsAFileIsReportedAndSkipped)
{
  TempFolder folder;
  folder.Write("src/sub/file", "inner");
  folder.Write("src/top", "top");
  // A plain file stands where the walk needs a folder. The single expected line also shows that
  // src/sub/file brings no message of its own.
  folder.Write("out/src/sub", "a plain file");
  ReplixRun run = RunReplix(folder.Path(), {"-r", "src", "out"});
  EXPECT_EQ(run.out, "Replix: out/src/sub is not a directory\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(ReadWhole(folder / "out/src/sub"), "a plain file");
  EXPECT_EQ(ReadWhole(folder / "out/src/top"), "top");
}

TEST(CopierTreeTest, WalkDoesNotFollowALinkStandingAtASubdirectoryTarget)
{
  TempFolder folder;
  folder.Write("src/sub/file", "inner");
  mkdir((folder / "elsewhere").c_str(), 0755);
  // Writing this file brings out/src into being, so that the link can be placed in it.
  folder.Write("out/src/.keep", "");
  // From out/src the link leads to elsewhere, outside the target tree. Following it would put the
  // inner file there, which the last check rules out.
  ASSERT_EQ(symlink("../../elsewhere", (folder / "out/src/sub").c_str()), 0);
  ReplixRun run = RunReplix(folder.Path(), {"-r", "src", "out"});
  EXPECT_EQ(run.out, "Replix: out/src/sub is not a directory\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(Exists(folder / "elsewhere/file"));
}

TEST(CopierTreeTest, LinksInsideATreeFollowTheRuleOfD)
{
  TempFolder folder;
  folder.Write("src/file", "f");
  mkdir((folder / "src/dir").c_str(), 0755);
  ASSERT_EQ(symlink("file", (folder / "src/to-file").c_str()), 0);
  ASSERT_EQ(symlink("dir", (folder / "src/to-dir").c_str()), 0);
  mkdir((folder / "with").c_str(), 0755);
  mkdir((folder / "without").c_str(), 0755);

  ReplixRun links = RunReplix(folder.Path(), {"-dr", "src", "with"});
  EXPECT_EQ(links.status, 0) << links.out;
  struct stat st;
  // lstat is needed to see the link; stat would follow it and report the folder behind it.
  ASSERT_EQ(lstat((folder / "with/src/to-dir").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));

  // Without -d, to-file becomes a regular file holding the bytes of its target, while to-dir leads
  // to a folder and is reported, which alone makes the status 1.
  ReplixRun files = RunReplix(folder.Path(), {"-r", "src", "without"});
  EXPECT_EQ(files.out, "Replix: cannot open src/to-dir\n");
  EXPECT_EQ(files.status, 1);
  ASSERT_EQ(lstat((folder / "without/src/to-file").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST(CopierTreeTest, CopyIntoItsOwnSubtreeIsRefusedBeforeAnythingIsWritten)
{
  TempFolder folder;
  folder.Write("d/sub/deeper/file", "x");
  ReplixRun run = RunReplix(folder.Path(), {"-r", "d", "d/sub/deeper"});
  EXPECT_EQ(run.out, "Replix: cannot copy a directory, d, into itself, d/sub/deeper/d\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(Exists(folder / "d/sub/deeper/d"));

  // The source is printed as it was typed, with its slash, while the target is still joined as
  // d/d.
  ReplixRun contents = RunReplix(folder.Path(), {"-r", "d/", "d"});
  EXPECT_EQ(contents.out, "Replix: cannot copy a directory, d/, into itself, d/d\n");
  EXPECT_EQ(contents.status, 1);

  // A sibling whose name merely starts the same is no subtree.
  mkdir((folder / "d2").c_str(), 0755);
  // Comparing the paths as bare text would refuse this, as d2/d begins with d; the match has to
  // end at a slash.
  ReplixRun sibling = RunReplix(folder.Path(), {"-r", "d", "d2"});
  EXPECT_EQ(sibling.status, 0) << sibling.out;
  EXPECT_EQ(ReadWhole(folder / "d2/d/sub/deeper/file"), "x");
}

TEST(CopierTreeTest, EmptyDirectoryKeepsItsModeAndTimes)
{
  TempFolder folder;
  mkdir((folder / "empty").c_str(), 0755);
  mkdir((folder / "readonly").c_str(), 0755);
  folder.Write("readonly/inside", "i");
  // The mode is tightened after the file is written, because an ordinary user cannot create
  // entries in a 0555 folder. The copier faces the same order: contents first, then the mode.
  chmod((folder / "readonly").c_str(), 0555);
  // The first entry is the access time and the second the modification time; the latter is the one
  // checked below.
  struct timespec times[2] = {{1200000000, 0}, {1210000000, 0}};
  utimensat(AT_FDCWD, (folder / "empty").c_str(), times, 0);
  mkdir((folder / "out").c_str(), 0755);
  ReplixRun run = RunReplix(folder.Path(), {"-rp", "empty", "readonly", "out"});
  EXPECT_EQ(run.status, 0) << run.out;
  struct stat st;
  ASSERT_EQ(stat((folder / "out/empty").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 1210000000);
  ASSERT_EQ(stat((folder / "out/readonly").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0555u);
  EXPECT_EQ(ReadWhole(folder / "out/readonly/inside"), "i");
  // Entries of a folder without write permission cannot be unlinked by an ordinary user, so both
  // get it back before the temporary folder goes.
  chmod((folder / "readonly").c_str(), 0755);
  chmod((folder / "out/readonly").c_str(), 0755);
}

// The walk names entries relative to open folders: no length of a whole path stops it.
TEST(CopierTreeTest, PathsLongerThanAnyPathLimitAreCopied)
{
  TempFolder folder;
  // Six levels of 200 characters, and 600 levels of one: both pass 1023 characters.
  std::string wide = "s";
  // Six times 201 characters after the leading s give 1207, yet each name stays within the usual
  // limit of 255 for one name. The deep path reaches 1201 through its depth alone.
  for (int i = 0; i < 6; i++)
    wide += "/" + std::string(200, 'a' + i);
  std::string deep = "s";
  for (int i = 0; i < 600; i++)
    deep += "/d";
  folder.Write(wide + "/" + std::string(40, 'z'), "wide");
  folder.Write(deep + "/end", "bottom");
  mkdir((folder / "o").c_str(), 0755);
  // Both runs share the target, so -a finds the tree left by -r and must also cope with files
  // already there.
  for (const char* options : {"-r", "-a"}) {
    ReplixRun run = RunReplix(folder.Path(), {options, "s", "o"});
    EXPECT_EQ(run.out, "") << options;
    EXPECT_EQ(run.status, 0) << options;
    EXPECT_EQ(ReadWhole(folder / "o/" + wide + "/" + std::string(40, 'z')), "wide") << options;
    EXPECT_EQ(ReadWhole(folder / "o/" + deep + "/end"), "bottom") << options;
  }
}

// Sizes of the files in folder, by name.
std::vector<std::pair<std::string, off_t>> SizesIn(const std::string& folder)
{
  std::vector<std::pair<std::string, off_t>> sizes;
  // A folder that cannot be opened gives an empty list, and an entry that vanishes before lstat is
  // left out.
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      struct stat st;
      std::string name = entry->d_name;
      if (name != "." && name != ".." && lstat((folder + "/" + name).c_str(), &st) == 0)
        sizes.emplace_back(name, st.st_size);
    }
    closedir(dir);
  }
  return sizes;
}

// A tree copy interrupted while its workers write several files at once: every file
// being written goes, every file that stays is whole.
TEST(CopierTreeTest, InterruptedTreeCopyLeavesOnlyWholeFiles)
{
  TempFolder folder;
  const off_t kWhole = 24 << 20;
  std::string data(static_cast<size_t>(kWhole), '\0');
  // Each 512-byte block starts with the low byte of its number: block 1 gets 1, block 256 gets 0
  // again. The file is thus not one long run of zeros.
  for (size_t i = 0; i < data.size(); i += 512)
    data[i] = static_cast<char>(i >> 9);
  for (int i = 0; i < 10; i++)
    folder.Write("src/big" + std::to_string(i), data);
  // The watch below needs an existing folder and does not reach into subfolders, so out/src is
  // made beforehand.
  ASSERT_EQ(mkdir((folder / "out").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((folder / "out/src").c_str(), 0755), 0);

  int partial = 0;
  int ended = -1;
  // Whether the stop lands in the middle of a write is a matter of timing, so up to five attempts
  // are made until a short file is seen.
  for (int attempt = 0; attempt < 5 && partial == 0; attempt++) {
    // Files of the last attempt go first; otherwise they would be counted as results of this one.
    for (const auto& [name, size] : SizesIn(folder / "out/src"))
      unlink((folder / ("out/src/" + name)).c_str());
    int events = inotify_init();
    // The watch is set before the fork, so no file the child creates can be missed.
    inotify_add_watch(events, (folder / "out/src").c_str(), IN_CREATE);
    pid_t child = fork();
    if (child == 0) {
      int quiet = open("/dev/null", O_RDWR);
      dup2(quiet, 0);
      dup2(quiet, 1);
      // An ignored signal stays ignored across exec, so the defaults are put back in case the test
      // runner was started with some of them ignored.
      for (int each : {SIGINT, SIGTERM, SIGHUP})
        ::signal(each, SIG_DFL);
      if (chdir(folder.Path().c_str()) == 0)
        execl(REPLIX_PATH, REPLIX_PATH, "-r", "src", "out", static_cast<char*>(nullptr));
      // Reached when chdir or execl fails; _exit keeps the forked copy from running the test
      // program's own exit handlers.
      _exit(127);
    }
    // Stopped once a few files have been begun.
    alignas(inotify_event) char buffer[4096];
    int begun = 0;
    while (begun < 3) {
      ssize_t length = read(events, buffer, sizeof buffer);
      if (length <= 0)
        break;
      // One read can return several events, each followed by a name of varying length, so the step
      // is the header plus len.
      for (char* at = buffer; at < buffer + length;) {
        auto* event = reinterpret_cast<inotify_event*>(at);
        at += sizeof(inotify_event) + event->len;
        begun++;
      }
    }
    // SIGSTOP cannot be caught and halts all threads, so the sizes read below hold still.
    kill(child, SIGSTOP);
    close(events);
    int status = 0;
    // WUNTRACED makes the wait return for a stopped child too; if the child had already ended,
    // status holds its end instead.
    waitpid(child, &status, WUNTRACED);
    partial = 0;
    for (const auto& [name, size] : SizesIn(folder / "out/src"))
      partial += size < kWhole ? 1 : 0;
    // SIGTERM stays pending while the child is stopped, so it is already waiting when SIGCONT
    // wakes the process. The other order would let the copy run on in between.
    kill(child, SIGTERM);
    kill(child, SIGCONT);
    if (WIFSTOPPED(status))
      waitpid(child, &status, 0);
    // Adding 1000 keeps exit codes apart from signal numbers: exit code 15 becomes 1015 and cannot
    // pass for SIGTERM.
    ended = WIFSIGNALED(status) ? WTERMSIG(status) : 1000 + WEXITSTATUS(status);
  }
  if (partial == 0)
    GTEST_SKIP() << "the copy was over before it could be stopped";
  EXPECT_EQ(ended, SIGTERM) << "ended by the signal, as it would have been";
  for (const auto& [name, size] : SizesIn(folder / "out/src")) {
    // A leftover under a temporary name would fail here, even at full size.
    EXPECT_EQ(name.rfind("big", 0), 0u) << name;
    EXPECT_EQ(size, kWhole) << name;
  }
  std::cout << "[ NOTE ] " << partial << " files were being written when it was stopped\n";
}

// What a folder holds, name by name with its bytes.
std::vector<std::pair<std::string, std::string>> ContentsOf(const std::string& folder)
{
  std::vector<std::pair<std::string, std::string>> contents;
  for (const auto& [name, size] : SizesIn(folder))
    contents.emplace_back(name, ReadWhole(folder + "/" + name));
  // Sorting by name makes two folders comparable whatever order each lists its entries in.
  std::sort(contents.begin(), contents.end());
  return contents;
}

// With -b, "x" moves an older "x" to "x.bak", which an entry "x.bak" also copies over:
// whichever the folder lists first, the workers keep the walk's order.
TEST(CopierTreeTest, BackupsOfNamesThatEndInBakKeepTheWalksOrder)
{
  TempFolder folder;
  // The order shows in the result. If x0 is copied first, its old file moves to x0.bak, and the
  // later copy of x0.bak leaves "new x0.bak" there. If x0.bak comes first, moving the old x0 over
  // it leaves "old x".
  for (int i = 0; i < 150; i++) {
    std::string name = "x" + std::to_string(i);
    folder.Write("src/" + name, "new " + name);
    folder.Write("src/" + name + ".bak", "new " + name + ".bak");
    folder.Write("src/" + name + ".bak.bak", "new " + name + ".bak.bak");
  }
  std::vector<std::pair<std::string, std::string>> results[2];
  std::string said[2];
  const char* walks[2] = {"serial", "parallel"};
  const char* before = getenv("REPLIX_WALK");
  // The value is copied because setenv may invalidate the pointer from getenv; the pointer itself
  // still tells an unset variable from an empty one.
  std::string kept = before != nullptr ? before : "";
  for (int walk = 0; walk < 2; walk++) {
    std::string out = std::string("out-") + walks[walk];
    for (int i = 0; i < 150; i++) {
      std::string name = out + "/src/x" + std::to_string(i);
      folder.Write(name, "old x");
      folder.Write(name + ".bak", "old x.bak");
    }
    setenv("REPLIX_WALK", walks[walk], 1);
    ReplixRun run = RunReplix(folder.Path(), {"-rbv", "src", out});
    EXPECT_EQ(run.status, 0) << run.out;
    said[walk] = run.out;
    results[walk] = ContentsOf(folder / (out + "/src"));
  }
  if (before != nullptr)
    setenv("REPLIX_WALK", kept.c_str(), 1);
  else
    unsetenv("REPLIX_WALK");
  // The two outputs name different target folders, so the serial one is rewritten before
  // comparing; 10 is the length of out-serial. The inserted text does not contain the searched
  // one, so the loop ends.
  for (size_t at = 0; (at = said[0].find("out-serial", at)) != std::string::npos;)
    said[0].replace(at, 10, "out-parallel");
  EXPECT_EQ(said[1], said[0]);
  EXPECT_EQ(results[1], results[0]);
}

} // namespace
