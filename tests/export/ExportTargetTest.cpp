// Where --export YEAR FILE puts its page, for each kind of thing FILE can be.
#include "export/YearExport.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include <Errors.h>
#include <gtest/gtest.h>

#include "tests/platform/storage/TempFolder.h"

namespace {

// lchown takes a bare number, so no account with this id is needed. The cases that use it run only
// as root, so it differs from the user who exports.
constexpr uid_t kOtherUser = 12345;
const char kPage[] = "page";

// What lstat finds at the name itself, without following a link; with nothing there it stays all
// zero. The inode number tells a file written in place from one that was replaced, and rdev tells
// which device a device node stands for.
struct Node {
  bool exists = false;
  mode_t type = 0;
  ino_t node = 0;
  dev_t rdev = 0;
};

Node NodeAt(const std::string& path)
{
  Node node;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0)
    node = {true, st.st_mode & S_IFMT, st.st_ino, st.st_rdev};
  return node;
}

// One case: what stands at the name before the export, and what must be true after it.
struct Scene {
  TempFolder folder;
  std::string path;       // what the export is asked to write to
  int streamEnd = -1;     // the reading end of a FIFO, the master side of a terminal
  std::string received;   // what it read
  int terminalSlave = -1; // kept open so that the terminal stays up
  int savedStdout = -1;
  // Filled only by the cases that compare the node afterwards.
  Node before;

  // -1 marks a descriptor that the case never opened.
  ~Scene()
  {
    for (int fd : {streamEnd, terminalSlave, savedStdout})
      if (fd >= 0)
        ::close(fd);
  }
  // The target is stored as given: a relative one such as "kept/page.html" is resolved from the
  // folder the link is in, not from the working directory.
  std::string LinkTo(const std::string& name, const std::string& target) const
  {
    const std::string link = folder / name;
    EXPECT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    return link;
  }
};

// arrange prepares the scene and sets its path, expected is the status the export must return, and
// check looks at what is there afterwards. A failed ASSERT inside either function leaves only that
// function, so the loop still goes on to the next step. needsRoot marks the cases that give a link
// away to another user.
struct Case {
  const char* what;
  bool needsRoot;
  std::function<void(Scene&)> arrange;
  status_t expected;
  std::function<void(Scene&)> check;
};

// Stops at the end of file or at any error. On a non-blocking descriptor that includes "nothing
// there now", so it returns what has arrived instead of waiting for more.
void ReadAll(int fd, std::string* into)
{
  char buffer[256];
  ssize_t count;
  while ((count = ::read(fd, buffer, sizeof buffer)) > 0)
    into->append(buffer, static_cast<size_t>(count));
}

const Case kCases[] = {
    {"a new name gets a private file", false, [](Scene& s) { s.path = s.folder / "out.html"; },
     B_OK,
     [](Scene& s) {
       EXPECT_EQ(ReadWhole(s.path), kPage);
       struct stat st {};
       ASSERT_EQ(::stat(s.path.c_str(), &st), 0);
       EXPECT_EQ(st.st_mode & 0777, 0600u);
     }},
    {"a plain file is replaced whole", false,
     [](Scene& s) {
       // Longer than the new page, so writing over it without cutting it short would leave a tail
       // behind and fail the comparison.
       s.path = s.folder.Write("out.html", "an older page, longer");
       s.before = NodeAt(s.path);
     },
     B_OK,
     [](Scene& s) {
       EXPECT_EQ(ReadWhole(s.path), kPage);
       EXPECT_NE(NodeAt(s.path).node, s.before.node);
     }},
    {"a link of the user's own is followed to its file, and stays", false,
     [](Scene& s) {
       s.folder.Write("kept/page.html", "older");
       s.path = s.LinkTo("out.html", "kept/page.html");
     },
     B_OK,
     [](Scene& s) {
       EXPECT_EQ(NodeAt(s.path).type, S_IFLNK);
       EXPECT_EQ(ReadWhole(s.folder / "kept/page.html"), kPage);
     }},
    {"a link of the user's own to a file still to be made makes it", false,
     [](Scene& s) { s.path = s.LinkTo("out.html", s.folder / "new.html"); }, B_OK,
     [](Scene& s) {
       // The link leads nowhere when the export starts. It must not be taken for a free name and
       // replaced; the file it names is made instead.
       EXPECT_EQ(NodeAt(s.path).type, S_IFLNK);
       EXPECT_EQ(ReadWhole(s.folder / "new.html"), kPage);
     }},
    {"a FIFO is written into, not replaced", false,
     [](Scene& s) {
       s.path = s.folder / "fifo";
       ASSERT_EQ(::mkfifo(s.path.c_str(), 0600), 0);
       s.before = NodeAt(s.path);
       // A reader that is already there: the write does not wait for one.
       s.streamEnd = ::open(s.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
       ASSERT_GE(s.streamEnd, 0);
     },
     B_OK,
     [](Scene& s) {
       // The four bytes of the page fit in the FIFO's buffer, so the export can finish before
       // anyone reads, and they are still waiting here.
       ReadAll(s.streamEnd, &s.received);
       EXPECT_EQ(s.received, kPage);
       EXPECT_EQ(NodeAt(s.path).type, S_IFIFO);
       EXPECT_EQ(NodeAt(s.path).node, s.before.node);
     }},
    {"a terminal is written into", false,
     [](Scene& s) {
       s.streamEnd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
       ASSERT_GE(s.streamEnd, 0);
       // Both calls are needed before the slave side can be opened. The export writes to the
       // slave, and the text comes out at the master, which is streamEnd.
       ASSERT_EQ(::grantpt(s.streamEnd), 0);
       ASSERT_EQ(::unlockpt(s.streamEnd), 0);
       s.path = ::ptsname(s.streamEnd);
       s.terminalSlave = ::open(s.path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
       s.before = NodeAt(s.path);
     },
     B_OK,
     [](Scene& s) {
       ::fcntl(s.streamEnd, F_SETFL, O_NONBLOCK);
       // The slave is still open, so no end of file comes: without O_NONBLOCK, set just above, the
       // last read would wait for good.
       ReadAll(s.streamEnd, &s.received);
       // The page has no line feed, which a terminal by default turns into a carriage return and a
       // line feed.
       EXPECT_EQ(s.received, kPage);
       EXPECT_EQ(NodeAt(s.path).type, S_IFCHR);
     }},
    {"/dev/null stays the system's device", false,
     [](Scene& s) {
       s.path = "/dev/null";
       s.before = NodeAt(s.path);
     },
     B_OK,
     [](Scene& s) {
       const Node after = NodeAt(s.path);
       EXPECT_EQ(after.type, S_IFCHR);
       EXPECT_EQ(after.node, s.before.node);
       EXPECT_EQ(after.rdev, s.before.rdev);
     }},
    {"the file standard output goes to is appended to where the shell opened it", false,
     [](Scene& s) {
       const std::string log = s.folder.Write("log.html", "older");
       s.before = NodeAt(log);
       const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
       ASSERT_GE(fd, 0);
       // Text still buffered for the real standard output must go out now, or it would end up in
       // the log once descriptor 1 leads there.
       std::fflush(stdout);
       s.savedStdout = ::dup(STDOUT_FILENO);
       ::dup2(fd, STDOUT_FILENO);
       ::close(fd);
       // /proc/self/fd/1 stands for whatever descriptor 1 of the process is at that moment, which
       // is now the log.
       s.path = s.LinkTo("stdout", "/proc/self/fd/1");
     },
     B_OK,
     [](Scene& s) {
       ::dup2(s.savedStdout, STDOUT_FILENO);
       // Standard output was put back first, so a failure reported here reaches the real output.
       // The log must read "olderpage" and still be the same node: appended to, neither cut short
       // nor replaced.
       EXPECT_EQ(ReadWhole(s.folder / "log.html"), std::string("older") + kPage);
       EXPECT_EQ(NodeAt(s.folder / "log.html").node, s.before.node);
     }},
    {"a socket is refused and left alone", false,
     [](Scene& s) {
       s.path = s.folder / "socket";
       const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
       sockaddr_un address{};
       address.sun_family = AF_UNIX;
       std::strncpy(address.sun_path, s.path.c_str(), sizeof address.sun_path - 1);
       // bind makes the socket's name in the folder, and the name stays there after the descriptor
       // is closed.
       ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
       ::close(fd);
     },
     B_NOT_ALLOWED, [](Scene& s) { EXPECT_EQ(NodeAt(s.path).type, S_IFSOCK); }},
    {"a folder, or a link to one, is refused", false,
     [](Scene& s) {
       std::filesystem::create_directory(s.folder / "folder");
       // The path itself is a link, so the refusal has to come from what it leads to.
       s.path = s.LinkTo("out.html", "folder");
     },
     B_IS_A_DIRECTORY, [](Scene& s) { EXPECT_EQ(NodeAt(s.path).type, S_IFLNK); }},
    {"another user's link is neither followed nor replaced", true,
     [](Scene& s) {
       s.folder.Write("victim", "keep");
       s.path = s.LinkTo("out.html", "victim");
       // lchown changes the owner of the link itself and leaves victim's owner alone.
       ASSERT_EQ(::lchown(s.path.c_str(), kOtherUser, kOtherUser), 0);
     },
     B_NOT_ALLOWED,
     [](Scene& s) {
       EXPECT_EQ(ReadWhole(s.folder / "victim"), "keep");
       EXPECT_EQ(NodeAt(s.path).type, S_IFLNK);
     }},
    {"another user's link behind one of the user's own is refused", true,
     [](Scene& s) {
       s.folder.Write("victim", "keep");
       // The chain is out.html, theirs, victim, and only the middle link belongs to someone else.
       // Looking at the owner of the first link alone would let the write through to victim.
       const std::string theirs = s.LinkTo("theirs", "victim");
       ASSERT_EQ(::lchown(theirs.c_str(), kOtherUser, kOtherUser), 0);
       s.path = s.LinkTo("out.html", "theirs");
     },
     B_NOT_ALLOWED, [](Scene& s) { EXPECT_EQ(ReadWhole(s.folder / "victim"), "keep"); }},
};

TEST(ExportTargetTest, EachKindOfFileIsWrittenAsTheShellWouldOrRefused)
{
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && ::geteuid() != 0)
      continue;
    // A new scene for each case, so no file or descriptor carries over to the next.
    Scene scene;
    ASSERT_FALSE(scene.folder.Path().empty());
    c.arrange(scene);
    std::string why;
    const status_t status = WriteExportFile(scene.path, kPage, &why);
    // Comes before the status is compared, because the standard output case puts the real output
    // back in its check; a failure printed earlier would go into the log.
    c.check(scene);
    EXPECT_EQ(status, c.expected) << why;
    if (c.expected == B_NOT_ALLOWED) {
      EXPECT_FALSE(why.empty());
    }
    // Nothing of the write is left beside the name.
    for (const auto& entry : std::filesystem::directory_iterator(scene.folder.Path()))
      EXPECT_NE(entry.path().filename().string().rfind(".out.html.", 0), 0u) << entry.path();
  }
}

} // namespace
