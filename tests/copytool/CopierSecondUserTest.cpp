// Replix as a second user on the same machine sees it: private files never readable on
// the way, links planted by someone else never followed. The attacks run as an
// unprivileged user where the test may change user.
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/copytool/OtherUser.h"
#include "tests/copytool/RunReplix.h"
#include "tests/platform/storage/TempFolder.h"

namespace {

// Watches a folder from a second process (as the other user where possible) and, at every
// event there, tries to open the named file for reading and looks at its mode: counts the
// moments at which someone else could have read a file being made.
class Watcher {
public:
  explicit Watcher(const std::string& folder)
  {
    int ready[2];
    if (pipe(ready) != 0 || pipe(fStop) != 0 || pipe(fResult) != 0)
      return;
    fChild = fork();
    if (fChild == 0) {
      close(ready[0]);
      close(fStop[1]);
      close(fResult[0]);
      int seen = Watch(folder, ready[1], fStop[0]);
      write(fResult[1], &seen, sizeof seen);
      _exit(0);
    }
    close(ready[1]);
    close(fStop[0]);
    close(fResult[1]);
    char byte = 0;
    fReady = read(ready[0], &byte, 1) == 1 && byte == 'y';
    close(ready[0]);
  }

  bool Ready() const { return fReady; }

  // The readable moments seen, or -1 when the watch failed.
  int Stop()
  {
    close(fStop[1]);
    int seen = -1;
    if (read(fResult[0], &seen, sizeof seen) != sizeof seen)
      seen = -1;
    close(fResult[0]);
    waitpid(fChild, nullptr, 0);
    return seen;
  }

private:
  static int Watch(const std::string& folder, int ready, int stop)
  {
    bool other = OtherUser::Available() && OtherUser::Become();
    int folderFd = open(folder.c_str(), O_PATH | O_DIRECTORY);
    int events = inotify_init1(IN_NONBLOCK);
    if (folderFd < 0 || events < 0 ||
        inotify_add_watch(events, folder.c_str(),
                          IN_CREATE | IN_ATTRIB | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
      write(ready, "n", 1);
      return -1;
    }
    write(ready, "y", 1);
    int readable = 0;
    alignas(inotify_event) char buffer[65536];
    for (bool stopping = false;;) {
      pollfd fds[2] = {{events, POLLIN, 0}, {stop, POLLIN, 0}};
      poll(fds, stopping ? 1 : 2, stopping ? 0 : -1);
      ssize_t length = read(events, buffer, sizeof buffer);
      if (length <= 0) {
        if (stopping)
          return readable;
        if (fds[1].revents != 0)
          stopping = true;
        continue;
      }
      for (char* at = buffer; at < buffer + length;) {
        auto* event = reinterpret_cast<inotify_event*>(at);
        at += sizeof(inotify_event) + event->len;
        if (event->len == 0)
          continue;
        struct stat st;
        if (fstatat(folderFd, event->name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
          continue;
        int fd = other ? openat(folderFd, event->name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW) : -1;
        if (fd >= 0 || (st.st_mode & 077) != 0)
          readable++;
        if (fd >= 0)
          close(fd);
      }
    }
  }

  pid_t fChild = -1;
  int fStop[2] = {-1, -1};
  int fResult[2] = {-1, -1};
  bool fReady = false;
};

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

  Watcher watcher(folder / "out");
  ASSERT_TRUE(watcher.Ready());
  // Fresh names first, then the same again over them (through temporary names).
  ReplixRun fresh = run_replix(folder.Path(), args);
  ReplixRun replacing = run_replix(folder.Path(), args);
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
    ReplixRun run = run_replix(folder.Path(), {options, "mydir", "shared"});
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
  ReplixRun first = run_replix(home, {"-r", "src", "out"}, other);
  ASSERT_EQ(first.status, 0) << first.out;
  struct stat st;
  ASSERT_EQ(stat((folder / "home/out/src").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0555u);

  chmod((folder / "home/src").c_str(), 0755);
  folder.Write("home/src/inside", "second, longer");
  chmod((folder / "home/src/private").c_str(), 0640);
  chmod((folder / "home/src").c_str(), 0555);
  ReplixRun again = run_replix(home, {"-rv", "src", "out"}, other);
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_EQ(read_whole(folder / "home/out/src/inside"), "second, longer");
  ASSERT_EQ(stat((folder / "home/out/src/private").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // A backup needs a new name there: that copy fails and says so, the file stays.
  ReplixRun backup = run_replix(home, {"-rb", "src", "out"}, other);
  EXPECT_EQ(backup.status, 1);
  EXPECT_NE(backup.out.find("Replix: out/src/inside cannot be created\n"), std::string::npos)
      << backup.out;
  EXPECT_EQ(read_whole(folder / "home/out/src/inside"), "second, longer");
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
  ReplixRun first = run_replix(home, {"-r", "src", "out"}, other);
  EXPECT_EQ(first.out, "Replix: directory src/locked cannot open\n");
  EXPECT_EQ(first.status, 1);
  EXPECT_EQ(read_whole(folder / "home/out/src/open/file"), "o");

  // Readable now, but its copy is not.
  chmod((folder / "home/src/locked").c_str(), 0755);
  chmod((folder / "home/out/src/locked").c_str(), 0);
  ReplixRun again = run_replix(home, {"-r", "src", "out"}, other);
  EXPECT_EQ(again.out, "Replix: directory out/src/locked cannot open\n");
  EXPECT_EQ(again.status, 1);
  chmod((folder / "home/out/src/locked").c_str(), 0755);
}

} // namespace
