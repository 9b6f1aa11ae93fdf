/*
 * Runs Replix as a separate process in a fresh folder per test and checks its exact words, its
 * status and the tree it leaves. The fixture first makes sure that the folder keeps user
 * attributes and skips the test where it does not. Attributes are written through BNode or as raw
 * extended attributes and read back both ways, which shows whether a value stayed inline or went
 * into a folder's attribute store. The later tests make copies fail or interrupt them, and look
 * for leftovers by listing the folder's names.
 */
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include <AttributeStore.h>
#include <Node.h>

#include "tests/copytool/RunReplix.h"
#include "tests/platform/storage/TempFolder.h"

namespace {

// The attribute store this user's spilled values go to.
std::string OwnStore()
{
  return AttributeStore::FolderNameFor(geteuid());
}

// Gives the stored bytes as they are, zeros included, so for a typed value its type tag comes
// along and for a spilled one the reference. A failed read gives "<missing>", so two missing
// attributes compare equal; where that matters, a test also reads the value another way.
std::string RawAttr(const std::string& path, const char* name)
{
  std::vector<char> value(65536);
  ssize_t size = lgetxattr(path.c_str(), name, value.data(), value.size());
  return size < 0 ? std::string("<missing>") : std::string(value.data(), size);
}

// Sorted, as readdir promises no order, and with hidden names, so that temporary files and
// attribute stores are seen. A folder that cannot be opened gives the same empty list as an empty
// one.
std::vector<std::string> NamesIn(const std::string& path)
{
  std::vector<std::string> names;
  if (DIR* dir = opendir(path.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..")
        names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The time of the path itself, links not followed, in whole seconds; -1 when there is nothing
// there.
time_t MtimeOf(const std::string& path)
{
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? st.st_mtime : -1;
}

class CopierTest : public ::testing::Test {
protected:
  // Tries a user attribute on a real file, since file systems differ in whether they take them; a
  // skip here keeps the test's body from running.
  void SetUp() override
  {
    std::string probe = fFolder.Write("probe", "");
    if (setxattr(probe.c_str(), "user.probe", "1", 1, 0) != 0)
      GTEST_SKIP() << "the test folder's file system refuses user extended attributes ("
                   << fFolder.Path() << "); set TMPDIR to a folder on one that keeps them";
    // Several tests compare the folder's full list of names, so the probe must not stay.
    unlink(probe.c_str());
  }

  // Replix runs inside the fixture, so arguments and the paths in its messages are relative to it.
  ReplixRun Run(const std::vector<std::string>& args) { return RunReplix(fFolder.Path(), args); }

  TempFolder fFolder;
};

TEST_F(CopierTest, YearFileArrivesWithBothStyleAttributesUnchanged)
{
  std::string year = fFolder.Write("2024.pnj", "**2024/ 1/ 1(Mon)**\ntext\n");
  {
    // The block closes the node before Replix opens the file.
    BNode node(year.c_str());
    // Holds zero bytes and a byte above 127, which a copy that treats values as text would cut
    // short or change. sizeof counts the closing zero too: 2 + 4 + 2 + 4 + 1 = 13, the length read
    // back at the end.
    const char styles[] = "\x00\x01runs\xff\x00tail";
    int32 length = sizeof styles;
    ASSERT_EQ(node.WriteAttr("styles", B_RAW_TYPE, 0, styles, sizeof styles),
              static_cast<ssize_t>(sizeof styles));
    ASSERT_EQ(node.WriteAttr("lenStyles", B_INT32_TYPE, 0, &length, 4), 4);
  }
  ReplixRun run = Run({"2024.pnj", "copy.pnj"});
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(ReadWhole(fFolder / "copy.pnj"), ReadWhole(year));
  for (const char* name : {"user.be.styles", "user.be.lenStyles"})
    EXPECT_EQ(RawAttr(fFolder / "copy.pnj", name), RawAttr(year, name)) << name;

  // Equal raw values could also both be missing; reading the types and the length through BNode
  // rules that out.
  BNode copy((fFolder / "copy.pnj").c_str());
  attr_info info;
  ASSERT_EQ(copy.GetAttrInfo("styles", &info), B_OK);
  EXPECT_EQ(info.type, B_RAW_TYPE);
  ASSERT_EQ(copy.GetAttrInfo("lenStyles", &info), B_OK);
  EXPECT_EQ(info.type, B_INT32_TYPE);
  int32 length = 0;
  EXPECT_EQ(copy.ReadAttr("lenStyles", B_INT32_TYPE, 0, &length, 4), 4);
  EXPECT_EQ(length, 13);
}

// Styles beyond the file system's attribute space live in the folder's store; a copy
// elsewhere must carry the value, not a reference that means nothing there.
TEST_F(CopierTest, SpilledStylesArriveInAnotherFolderWithTheirBytes)
{
  std::string year = fFolder.Write("diary/2024.pnj", "**2024/ 1/ 1(Mon)**\ntext\n");
  std::string styles(600000, '\0');
  // i * 7 alone would repeat every 256 bytes; adding i / 251 shifts the pattern, so byte 0 is 0
  // but byte 256 is 1793 % 256 = 1. A block that is misplaced or repeated thus changes the value.
  for (size_t i = 0; i < styles.size(); i++)
    styles[i] = static_cast<char>(i * 7 + i / 251);
  {
    BNode node(year.c_str());
    ASSERT_EQ(node.WriteAttr("styles", B_RAW_TYPE, 0, styles.data(), styles.size()),
              static_cast<ssize_t>(styles.size()));
  }
  // The source's reference and its store's names, taken before any copy and compared at the end:
  // copying must leave both alone.
  const std::string sourceRef = RawAttr(year, "user.be.styles");
  const std::vector<std::string> sourceStore = NamesIn(fFolder / ("diary/" + OwnStore()));
  ASSERT_EQ(sourceStore.size(), 1u);
  // Reads the value as a program would, whether inline or spilled. Failures give marker strings
  // instead of stopping the test, so the comparison that follows reports them.
  auto stylesOf = [](const std::string& path) {
    BNode node(path.c_str());
    attr_info info{};
    if (node.GetAttrInfo("styles", &info) != B_OK || info.type != B_RAW_TYPE)
      return std::string("<unreadable>");
    std::string value(static_cast<size_t>(info.size), '\0');
    ssize_t got = node.ReadAttr("styles", B_RAW_TYPE, 0, value.data(), value.size());
    return got == info.size ? value : std::string("<short>");
  };
  ASSERT_EQ(mkdir((fFolder / "backup").c_str(), 0700), 0);

  // The first round makes the copy, the second replaces it and keeps the first as backup.
  for (const char* options : {"-v", "-bv"}) {
    SCOPED_TRACE(options);
    ReplixRun run = Run({options, "diary/2024.pnj", "backup"});
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(stylesOf(fFolder / "backup/2024.pnj"), styles);
  }
  // Replaced and backed up: the copy and its backup each hold one companion.
  EXPECT_EQ(stylesOf(fFolder / "backup/2024.pnj.bak"), styles);
  EXPECT_EQ(NamesIn(fFolder / ("backup/" + OwnStore())).size(), 2u);
  // A third copy displaces the earlier backup. Its companion has to go with it, or the store would
  // now hold three.
  ReplixRun again = Run({"-b", "diary/2024.pnj", "backup"});
  ASSERT_EQ(again.status, 0) << again.out;
  EXPECT_EQ(NamesIn(fFolder / ("backup/" + OwnStore())).size(), 2u);

  // A tree with its store copies like any tree, and its year file reads the same.
  ASSERT_EQ(mkdir((fFolder / "tree").c_str(), 0700), 0);
  ReplixRun tree = Run({"-r", "diary", "tree"});
  ASSERT_EQ(tree.status, 0) << tree.out;
  EXPECT_EQ(stylesOf(fFolder / "tree/diary/2024.pnj"), styles);
  // The year file and one store, nothing else.
  EXPECT_TRUE(NamesIn(fFolder / "tree/diary").size() == 2u);

  EXPECT_EQ(RawAttr(year, "user.be.styles"), sourceRef);
  EXPECT_EQ(NamesIn(fFolder / ("diary/" + OwnStore())), sourceStore);
  EXPECT_EQ(stylesOf(year), styles);
}

// The companion files in a folder's attribute store (whatever its owner's name for it).
std::vector<std::string> CompanionsIn(const std::string& folder)
{
  // Takes each name that begins with the store prefix, whoever owns the store, and gives
  // "store/companion". It looks at this one folder, not at those below it.
  std::vector<std::string> companions;
  for (const std::string& name : NamesIn(folder))
    if (name.rfind(".be-attrs", 0) == 0)
      for (const std::string& companion : NamesIn(folder + "/" + name))
        companions.push_back(name + "/" + companion);
  return companions;
}

// A store met in the walk is not data: its values arrive with the entries that refer to
// them, and the copy's own store holds only what its entries refer to.
TEST_F(CopierTest, AStoreInATreeIsNotCopiedAsAFolder)
{
  std::string year = fFolder.Write("diary/2024.pnj", "text");
  fFolder.Write("diary/notes", "plain");
  std::string styles(300000, 'x');
  {
    BNode node(year.c_str());
    ASSERT_EQ(node.WriteAttr("styles", B_RAW_TYPE, 0, styles.data(), styles.size()),
              static_cast<ssize_t>(styles.size()));
  }
  // Another user's store, by its owner-named form, is no data either.
  fFolder.Write("diary/.be-attrs-4242/00000000000000000000000000000001", "foreign");
  // One companion of the year file and the foreign one; of these, just the first has an entry in
  // the folder referring to it.
  ASSERT_EQ(CompanionsIn(fFolder / "diary").size(), 2u);
  ASSERT_EQ(mkdir((fFolder / "tree").c_str(), 0700), 0);

  // The first round ends by planting a stale companion in the copy's store, and the second must
  // find one companion again after copying: the stale one has gone and the year file's value is
  // still there.
  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round == 0 ? "fresh" : "again, over a stale companion");
    ReplixRun run = Run({"-a", "diary", "tree"});
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(CompanionsIn(fFolder / "tree/diary").size(), 1u);
    BNode copy((fFolder / "tree/diary/2024.pnj").c_str());
    std::string back(styles.size(), '\0');
    EXPECT_EQ(copy.ReadAttr("styles", B_RAW_TYPE, 0, back.data(), back.size()),
              static_cast<ssize_t>(styles.size()));
    EXPECT_EQ(back, styles);
    EXPECT_EQ(ReadWhole(fFolder / "tree/diary/notes"), "plain");
    // What an older copy may have left: a companion nothing refers to.
    std::vector<std::string> stores = CompanionsIn(fFolder / "tree/diary");
    ASSERT_FALSE(stores.empty());
    // The part before the slash is the store's folder name, so the stale file lands in the store
    // the copy really uses.
    std::string store = stores[0].substr(0, stores[0].find('/'));
    fFolder.Write("tree/diary/" + store + "/0123456789abcdef0123456789abcdef", "stale");
  }
}

TEST_F(CopierTest, ForeignAndPrivilegedAttributesAreKept)
{
  std::string file = fFolder.Write("page.html", "<p>");
  // The length is given because the text holds zeros: 3 + 4 + 1 + 3 = 11 bytes. Without it the
  // string would end before its first byte.
  const std::string binary("\0\x01\x02zero\0end", 11);
  setxattr(file.c_str(), "user.xdg.origin.url", "https://example.org/", 20, 0);
  setxattr(file.c_str(), "user.checksum", binary.data(), binary.size(), 0);
  // Setting a trusted attribute needs privileges, so it is expected in the copy just where it
  // could be set on the source.
  bool trusted = setxattr(file.c_str(), "trusted.note", "t", 1, 0) == 0;
  ReplixRun run = Run({"page.html", "copy.html"});
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(RawAttr(fFolder / "copy.html", "user.xdg.origin.url"), "https://example.org/");
  EXPECT_EQ(RawAttr(fFolder / "copy.html", "user.checksum"), binary);
  if (trusted) {
    EXPECT_EQ(RawAttr(fFolder / "copy.html", "trusted.note"), "t");
  }
}

TEST_F(CopierTest, LinksStayLinksWithDAndBecomeFilesWithout)
{
  fFolder.Write("dir/target.txt", "pointed at");
  ASSERT_EQ(symlink("dir/target.txt", (fFolder / "relative").c_str()), 0);
  ASSERT_EQ(symlink("no/such/file", (fFolder / "dangling").c_str()), 0);

  // With -d the link's text is carried over as it stands, not resolved or rewritten for its new
  // name.
  ReplixRun asLink = Run({"-dv", "relative", "kept"});
  EXPECT_EQ(asLink.out, "Symlink kept -> dir/target.txt created\n");
  char text[256] = {};
  // readlink writes no closing zero; the buffer starts zeroed and one byte is held back, so text
  // stays terminated.
  ASSERT_GT(readlink((fFolder / "kept").c_str(), text, sizeof text - 1), 0);
  EXPECT_STREQ(text, "dir/target.txt");

  // A link copied as a link needs nothing at its other end.
  ReplixRun danglingLink = Run({"-d", "dangling", "still-dangling"});
  EXPECT_EQ(danglingLink.status, 0);
  ASSERT_GT(readlink((fFolder / "still-dangling").c_str(), text, sizeof text - 1), 0);

  ReplixRun followed = Run({"-v", "relative", "plain"});
  EXPECT_EQ(followed.out, "Traverse dir/target.txt\nrelative -> plain\n");
  struct stat st;
  ASSERT_EQ(lstat((fFolder / "plain").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(ReadWhole(fFolder / "plain"), "pointed at");

  // Without -d the file behind the link has to be read, so the same dangling link now fails, and
  // must do so before the target's name is made.
  ReplixRun broken = Run({"dangling", "never"});
  EXPECT_EQ(broken.out, "Replix: cannot open dangling\n");
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(lstat((fFolder / "never").c_str(), &st), 0);
}

TEST_F(CopierTest, LinkOntoTheFileItLeadsToIsRefused)
{
  fFolder.Write("real", "precious");
  ASSERT_EQ(symlink("real", (fFolder / "alias").c_str()), 0);
  // Followed, the link reads the target itself; kept as a link, it would take the
  // place of what it leads to and lead nowhere.
  for (const char* options : {"-b", "-d", "-dp", "-db"}) {
    ReplixRun run = Run({options, "alias", "real"});
    EXPECT_EQ(run.out, "Replix: cannot copy alias to itself\n") << options;
    EXPECT_EQ(run.status, 1) << options;
    struct stat st;
    ASSERT_EQ(lstat((fFolder / "real").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << options;
    EXPECT_EQ(ReadWhole(fFolder / "real"), "precious") << options;
  }
  // No backup may have been made before the refusal, which the rounds with -b would otherwise
  // leave as real.bak.
  EXPECT_EQ(NamesIn(fFolder.Path()), (std::vector<std::string>{"alias", "real"}));

  // A link over another link to the same file replaces only that link.
  ASSERT_EQ(symlink("real", (fFolder / "second").c_str()), 0);
  // Both links lead to real, yet the target is itself a link, so replacing it destroys no data and
  // is allowed. Reading through second shows that real is still there.
  ReplixRun links = Run({"-d", "alias", "second"});
  EXPECT_EQ(links.status, 0) << links.out;
  EXPECT_EQ(ReadWhole(fFolder / "second"), "precious");
}

TEST_F(CopierTest, BackupInsideADirectoryDestinationKeepsTheOldFile)
{
  fFolder.Write("x", "new");
  fFolder.Write("dest/x", "old");
  ReplixRun run = Run({"-bv", "x", "dest"});
  // The order of the lines is part of the check: the old file is put aside before the new one
  // takes its name.
  EXPECT_EQ(run.out, "dest/x is backed up\nx -> dest/x\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(ReadWhole(fFolder / "dest/x"), "new");
  EXPECT_EQ(ReadWhole(fFolder / "dest/x.bak"), "old");
  // The exact list also shows that no temporary name was left.
  EXPECT_EQ(NamesIn(fFolder / "dest"), (std::vector<std::string>{"x", "x.bak"}));
}

TEST_F(CopierTest, DirectoryTargetIsReplacedByTheFileWithoutLeavingTheTree)
{
  fFolder.Write("x", "file now");
  fFolder.Write("outside/keep", "untouched");
  fFolder.Write("target/x/deep/er/file", "gone");
  // From target/x this leads up two levels to the fixture's outside folder. Clearing target/x has
  // to remove the link itself; following it would delete outside/keep.
  ASSERT_EQ(symlink("../../outside", (fFolder / "target/x/escape").c_str()), 0);
  ReplixRun run = Run({"-v", "x", "target"});
  EXPECT_EQ(run.out, "target/x is removed\nx -> target/x\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(ReadWhole(fFolder / "target/x"), "file now");
  EXPECT_EQ(ReadWhole(fFolder / "outside/keep"), "untouched");
}

TEST_F(CopierTest, ReplacingALinkNeverWritesThroughIt)
{
  fFolder.Write("x", "new");
  fFolder.Write("elsewhere", "must stay");
  ASSERT_EQ(symlink("elsewhere", (fFolder / "target").c_str()), 0);
  // Opening target for writing would follow the link and overwrite elsewhere; the link has to be
  // replaced by a file of its own.
  ReplixRun run = Run({"x", "target"});
  EXPECT_EQ(run.status, 0) << run.out;
  struct stat st;
  ASSERT_EQ(lstat((fFolder / "target").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(ReadWhole(fFolder / "elsewhere"), "must stay");
}

TEST_F(CopierTest, UpdateComparesModificationTimesToTheNanosecond)
{
  struct Case {
    long sourceNs;
    long targetNs;
    const char* expected;
  } cases[] = {
      {200000000, 200000000, "kept text"},  // the same time: not newer
      {800000000, 200000000, "newer text"}, // later within the same second
      {200000000, 800000000, "kept text"},  // earlier within the same second
  };
  // Both files are written anew for each case, since an earlier one may have replaced dst, and the
  // times are set after writing, which would move them.
  for (const Case& c : cases) {
    fFolder.Write("src", "newer text");
    fFolder.Write("dst", "kept text");
    struct timespec source[2] = {{1600000000, 0}, {1600000000, c.sourceNs}};
    struct timespec target[2] = {{1600000000, 0}, {1600000000, c.targetNs}};
    utimensat(AT_FDCWD, (fFolder / "src").c_str(), source, 0);
    utimensat(AT_FDCWD, (fFolder / "dst").c_str(), target, 0);
    ReplixRun run = Run({"-u", "src", "dst"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(ReadWhole(fFolder / "dst"), c.expected) << c.sourceNs << " over " << c.targetNs;
  }
  // dst still has 1600000000 s and 800000000 ns from the last case. The source is now a second
  // later but with 0 ns, so seconds have to be compared before nanoseconds.
  struct timespec newer[2] = {{1600000000, 0}, {1600000001, 0}};
  utimensat(AT_FDCWD, (fFolder / "src").c_str(), newer, 0);
  EXPECT_EQ(Run({"-u", "src", "dst"}).status, 0);
  EXPECT_EQ(ReadWhole(fFolder / "dst"), "newer text");
}

TEST_F(CopierTest, CopyIsNeverMoreOpenThanItsSource)
{
  // Set here because the expected modes depend on it: 0666 without the bits of 022 is 0644, while
  // the other modes in the table have none of those bits.
  const mode_t saved = umask(022);
  struct {
    mode_t source;
    mode_t expected;
  } cases[] = {{0600, 0600}, {0640, 0640}, {0666, 0644}, {0755, 0755}, {0400, 0400}};
  for (const auto& c : cases) {
    std::string source = fFolder.Write("private", "dear diary");
    chmod(source.c_str(), c.source);
    unlink((fFolder / "copy").c_str());
    // First a name that does not exist yet, then a file already standing there; both ways must end
    // with the same mode.
    for (const char* existing : {"", "old"}) {
      if (*existing)
        fFolder.Write("copy", existing);
      EXPECT_EQ(Run({"private", "copy"}).status, 0);
      struct stat st;
      ASSERT_EQ(stat((fFolder / "copy").c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, c.expected)
          << std::oct << c.source << " over '" << existing << "'";
      // Lets the next round write the old file even after a 0400 copy. It also means that the
      // replaced target was 0600, so a result of 0644 comes from the source's mode and not from
      // the target's.
      chmod((fFolder / "copy").c_str(), 0600);
    }
    chmod(source.c_str(), 0600);
    unlink(source.c_str());
  }
  umask(saved);
}

TEST_F(CopierTest, PreserveCarriesTimesOfFilesLinksAndDirectories)
{
  fFolder.Write("tree/file", "data");
  ASSERT_EQ(symlink("file", (fFolder / "tree/link").c_str()), 0);
  mkdir((fFolder / "into").c_str(), 0755);
  // Six different times, each with its own nanoseconds, so that access and modification time or
  // two entries mixed up would show.
  struct timespec file[2] = {{1300000000, 111111111}, {1310000000, 222222222}};
  struct timespec link[2] = {{1320000000, 333333333}, {1330000000, 444444444}};
  struct timespec dir[2] = {{1340000000, 555555555}, {1350000000, 666666666}};
  utimensat(AT_FDCWD, (fFolder / "tree/file").c_str(), file, 0);
  utimensat(AT_FDCWD, (fFolder / "tree/link").c_str(), link, AT_SYMLINK_NOFOLLOW);
  // Set once the folder's entries exist, as adding an entry moves the folder's modification time.
  // The copy faces the same order: its folder's times last only if set after its entries are made.
  utimensat(AT_FDCWD, (fFolder / "tree").c_str(), dir, 0);
  // Reading the sources may move their access times, so the copy is held against the arrays and
  // not against the sources afterwards.
  ReplixRun run = Run({"-a", "tree", "into"});
  ASSERT_EQ(run.status, 0) << run.out;
  auto expect_times = [](const std::string& path, const struct timespec times[2]) {
    struct stat st;
    ASSERT_EQ(lstat(path.c_str(), &st), 0) << path;
    EXPECT_EQ(st.st_atim.tv_sec, times[0].tv_sec) << path;
    EXPECT_EQ(st.st_atim.tv_nsec, times[0].tv_nsec) << path;
    EXPECT_EQ(st.st_mtim.tv_sec, times[1].tv_sec) << path;
    EXPECT_EQ(st.st_mtim.tv_nsec, times[1].tv_nsec) << path;
  };
  expect_times(fFolder / "into/tree/file", file);
  expect_times(fFolder / "into/tree/link", link);
  expect_times(fFolder / "into/tree", dir);

  // The counterpart: without a preserving option the copy must not take the source's modification
  // time.
  ReplixRun plain = Run({"tree/file", "fresh"});
  ASSERT_EQ(plain.status, 0);
  EXPECT_NE(MtimeOf(fFolder / "fresh"), 1310000000);
}

TEST_F(CopierTest, FailedCopyLeavesTheOldTargetAndNoTemporaryFile)
{
  // Reading the process's own memory at offset 0 fails: a source with a read error.
  fFolder.Write("target", "the old contents");
  ReplixRun run = Run({"/proc/self/mem", "target"});
  EXPECT_EQ(run.out, "Replix: /proc/self/mem read error\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(ReadWhole(fFolder / "target"), "the old contents");
  // The file that was being written must be gone as well, here and, below, where the target's name
  // did not exist before.
  EXPECT_EQ(NamesIn(fFolder.Path()), (std::vector<std::string>{"target"}));

  ReplixRun fresh = Run({"/proc/self/mem", "new"});
  EXPECT_EQ(fresh.status, 1);
  EXPECT_EQ(NamesIn(fFolder.Path()), (std::vector<std::string>{"target"}));
}

// A typed value as large as tmpfs keeps inline does not fit an ext4 inode: the copy
// keeps it in the target folder's store instead.
TEST_F(CopierTest, InlineValueTooLargeForTheTargetSpillsIntoItsStore)
{
  std::string big(20000, '\0');
  for (size_t i = 0; i < big.size(); i++)
    big[i] = static_cast<char>(i * 13);
  std::string probe = fFolder.Write("probe", "");
  // The case makes sense just where the target's file system refuses a value this large, so that
  // is tried and not assumed.
  bool refused = setxattr(probe.c_str(), "user.be.big", big.data(), big.size(), 0) != 0;
  unlink(probe.c_str());
  TempFolder shm("/dev/shm");
  if (!refused || shm.Path().empty())
    GTEST_SKIP() << "needs /dev/shm and a test folder that refuses a 20 kB attribute";
  std::string source = shm / "big";
  {
    // The stream's scope ends here, so the data is written out before Replix reads the file.
    std::ofstream(source) << "data";
  }
  // The raw form of a typed value: four bytes of type, then the value, 20004 bytes in all. BNode
  // later gives it back as B_RAW_TYPE with 20000 bytes.
  std::string value = "RAWT" + big;
  ASSERT_EQ(setxattr(source.c_str(), "user.be.big", value.data(), value.size(), 0), 0);
  fFolder.Write("target", "old");
  ReplixRun fresh = Run({source, "fresh"});
  // One copy to a new name and one over an existing file: the value must reach the store and stay
  // readable under the final name both ways.
  ReplixRun replacing = Run({source, "target"});
  for (const ReplixRun& run : {fresh, replacing}) {
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 0);
  }
  for (const char* name : {"fresh", "target"}) {
    EXPECT_EQ(ReadWhole(fFolder / name), "data") << name;
    BNode copy((fFolder / name).c_str());
    attr_info info{};
    ASSERT_EQ(copy.GetAttrInfo("big", &info), B_OK) << name;
    EXPECT_EQ(info.type, B_RAW_TYPE);
    std::string back(big.size(), '\0');
    EXPECT_EQ(copy.ReadAttr("big", B_RAW_TYPE, 0, back.data(), back.size()),
              static_cast<ssize_t>(big.size()));
    EXPECT_EQ(back, big) << name;
  }
}

// ext4 keeps a file's attributes within one block: foreign ones take that room first,
// typed ones then spill into the store; one that fits nowhere is named with its file and
// the reason.
TEST_F(CopierTest, ForeignAttributesGoInlineFirstAndOneThatFitsNowhereIsNamed)
{
  // One value of this size fits a 4096-byte block, two (5000 bytes) do not.
  const std::string value(2500, 'f');
  std::string probe = fFolder.Write("probe", "");
  // It does not matter which of the two is refused; what the test needs is that both together do
  // not fit.
  bool refused = setxattr(probe.c_str(), "user.a", value.data(), value.size(), 0) != 0 ||
                 setxattr(probe.c_str(), "user.b", value.data(), value.size(), 0) != 0;
  unlink(probe.c_str());
  TempFolder shm("/dev/shm");
  if (!refused || shm.Path().empty())
    GTEST_SKIP() << "needs /dev/shm and a test folder that keeps no 5 kB of attributes";
  // Listed typed first, as the source's file system keeps them in the order they came.
  std::string both = shm.Write("both", "data");
  std::string styles = "RAWT" + value;
  ASSERT_EQ(setxattr(both.c_str(), "user.be.styles", styles.data(), styles.size(), 0), 0);
  ASSERT_EQ(setxattr(both.c_str(), "user.mime", value.data(), value.size(), 0), 0);
  std::string foreign = shm.Write("foreign", "data");
  ASSERT_EQ(setxattr(foreign.c_str(), "user.a", value.data(), value.size(), 0), 0);
  ASSERT_EQ(setxattr(foreign.c_str(), "user.b", value.data(), value.size(), 0), 0);

  // Copied in the order listed, styles would take the room and leave none for the foreign value,
  // which has no store to go to. So the foreign one must be inline in the copy, and styles must
  // still read back whole.
  ReplixRun fits = Run({both, "both"});
  EXPECT_EQ(fits.out, "");
  EXPECT_EQ(fits.status, 0);
  EXPECT_EQ(RawAttr(fFolder / "both", "user.mime"), value);
  BNode copy((fFolder / "both").c_str());
  std::string back(value.size(), '\0');
  EXPECT_EQ(copy.ReadAttr("styles", B_RAW_TYPE, 0, back.data(), back.size()),
            static_cast<ssize_t>(value.size()));
  EXPECT_EQ(back, value);

  // Both values are foreign, so neither can spill: user.a takes the room and user.b is the one
  // reported.
  ReplixRun nowhere = Run({foreign, "foreign"});
  EXPECT_EQ(nowhere.out, " write attribute 'user.b' of foreign failed: No space left on device\n");
  EXPECT_EQ(nowhere.status, 1);
}

// A reference whose value is gone: the data and every readable attribute still arrive,
// the lost one is named, the copy counts as failed and the walk goes on.
TEST_F(CopierTest, UnreadableAttributeIsReportedAndEverythingElseCopied)
{
  std::string lost = fFolder.Write("src/a-lost", "data of a");
  fFolder.Write("src/b-plain", "data of b");
  {
    BNode node(lost.c_str());
    // Large enough to spill, while lenStyles below stays with the file; so removing the store
    // loses the one and not the other.
    std::string styles(300000, 's');
    ASSERT_EQ(node.WriteAttr("styles", B_RAW_TYPE, 0, styles.data(), styles.size()),
              static_cast<ssize_t>(styles.size()));
    int32 length = 4;
    ASSERT_EQ(node.WriteAttr("lenStyles", B_INT32_TYPE, 0, &length, 4), 4);
  }
  setxattr(lost.c_str(), "user.origin", "here", 4, 0);
  // Removes the store but not the reference to it in the file's attribute.
  for (const std::string& name : NamesIn(fFolder / "src"))
    if (name.rfind(".be-attrs", 0) == 0)
      std::filesystem::remove_all(fFolder / ("src/" + name));

  fFolder.Write("old", "old text");
  // Once to a new name and once over an existing file; the message and what arrives must be the
  // same.
  for (const char* target : {"new", "old"}) {
    ReplixRun run = Run({"src/a-lost", target});
    EXPECT_EQ(run.out, "cannot read attribute 'styles' of src/a-lost\n") << target;
    EXPECT_EQ(run.status, 1) << target;
    EXPECT_EQ(ReadWhole(fFolder / target), "data of a") << target;
    EXPECT_EQ(RawAttr(fFolder / target, "user.be.lenStyles"), RawAttr(lost, "user.be.lenStyles"));
    EXPECT_EQ(RawAttr(fFolder / target, "user.origin"), "here");
    // The dead reference must not be carried over either: the copy has no such attribute at all.
    EXPECT_EQ(RawAttr(fFolder / target, "user.be.styles"), "<missing>");
  }
  ASSERT_EQ(mkdir((fFolder / "out").c_str(), 0755), 0);
  ReplixRun tree = Run({"-r", "src", "out"});
  // Which file it was is said: in a tree the name alone would not tell.
  EXPECT_EQ(tree.out, "cannot read attribute 'styles' of src/a-lost\n");
  EXPECT_EQ(tree.status, 1);
  EXPECT_EQ(ReadWhole(fFolder / "out/src/a-lost"), "data of a");
  // The other file of the tree must arrive although a-lost counts as failed.
  EXPECT_EQ(ReadWhole(fFolder / "out/src/b-plain"), "data of b");
}

// Stops Replix the moment the file it writes appears, interrupts it there and says how
// it ended (-1 when the copy was over before it could be stopped).
int InterruptWhileWriting(const std::string& folder, const std::vector<std::string>& args,
                          const std::string& written, off_t whole, int signal)
{
  int events = inotify_init();
  // Watching begins before the fork, so the creation cannot slip by however fast the child is.
  inotify_add_watch(events, folder.c_str(), IN_CREATE);
  pid_t child = fork();
  if (child == 0) {
    int quiet = open("/dev/null", O_RDWR);
    dup2(quiet, 0);
    dup2(quiet, 1);
    // An ignored signal stays ignored across exec, as SIGHUP is under nohup; reset, the three
    // signals act on Replix as they would by default.
    for (int each : {SIGINT, SIGTERM, SIGHUP})
      ::signal(each, SIG_DFL);
    std::vector<char*> argv{const_cast<char*>(REPLIX_PATH)};
    for (const std::string& arg : args)
      argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    if (chdir(folder.c_str()) == 0)
      execv(argv[0], argv.data());
    // Reached when the program could not be started. _exit leaves without running the exit
    // handlers copied from the test process.
    _exit(127);
  }
  alignas(inotify_event) char buffer[4096];
  bool stopped = false;
  while (!stopped) {
    ssize_t length = read(events, buffer, sizeof buffer);
    if (length <= 0)
      break;
    // One read can return several events, each followed by a name of event->len bytes, so the step
    // is the header plus that length.
    for (char* at = buffer; at < buffer + length && !stopped;) {
      auto* event = reinterpret_cast<inotify_event*>(at);
      at += sizeof(inotify_event) + event->len;
      if (event->len > 0 && std::string(event->name).rfind(written, 0) == 0) {
        // SIGSTOP cannot be caught or ignored, so the copy freezes wherever it is.
        kill(child, SIGSTOP);
        stopped = true;
      }
    }
  }
  close(events);
  // Still being written: the process has not ended and the file is not whole yet.
  int status = 0;
  // Stopping may come too late. waitpid then reports an ended child instead of a stopped one, and
  // the attempt does not count.
  bool writing = stopped && waitpid(child, &status, WUNTRACED) == child && WIFSTOPPED(status);
  bool partial = false;
  for (const std::string& name : NamesIn(folder)) {
    struct stat st;
    // A prefix match, as a temporary name has an ending that is not known beforehand. A file of
    // full size means there is nothing left to interrupt.
    if (name.rfind(written, 0) == 0 && stat((folder + "/" + name).c_str(), &st) == 0)
      partial = partial || st.st_size < whole;
  }
  writing = writing && partial;
  // The signal is sent while the child is still stopped and stays pending; it takes effect when
  // SIGCONT lets the child go on, before the copy can run to its end.
  kill(child, signal);
  kill(child, SIGCONT);
  // A child whose end was already collected above must not be waited for again.
  if (!WIFEXITED(status) && !WIFSIGNALED(status))
    waitpid(child, &status, 0);
  if (!writing)
    return -1;
  // The offset keeps exit codes apart from signal numbers: death by SIGTERM gives 15, a plain exit
  // with code 15 would give 1015.
  return WIFSIGNALED(status) ? WTERMSIG(status) : 1000 + WEXITSTATUS(status);
}

TEST_F(CopierTest, InterruptedCopyLeavesNoPartOfItsFileBehind)
{
  // Large enough that the copy is still writing when it is stopped.
  std::string big(64 << 20, '\0');
  for (size_t i = 0; i < big.size(); i += 4096)
    big[i] = static_cast<char>(i >> 12);
  fFolder.Write("big", big);
  fFolder.Write("old", "the old target");
  struct Case {
    int signal;
    const char* target;
    // How the name being written begins: an existing target is replaced through a temporary name,
    // a new one is written under its own name.
    const char* written;
  } cases[] = {{SIGINT, "old", ".Replix-"},
               {SIGTERM, "old", ".Replix-"},
               {SIGHUP, "old", ".Replix-"},
               {SIGTERM, "new", "new"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(strsignal(c.signal) + std::string(" over ") + c.target);
    int ended = -1;
    // -1 means that the copy was over before it could be stopped, which is chance and not a
    // result, so it is tried up to five times.
    for (int attempt = 0; attempt < 5 && ended == -1; attempt++) {
      // An attempt that was over too soon leaves a whole "new" behind. With it in place the next
      // copy would replace a file instead of creating one, and the awaited name would not appear.
      unlink((fFolder / "new").c_str());
      ended = InterruptWhileWriting(fFolder.Path(), {"big", c.target}, c.written,
                                    static_cast<off_t>(big.size()), c.signal);
    }
    // Replix has to die of the signal itself, not exit with a code after cleaning up, so that its
    // caller can see what ended it.
    EXPECT_EQ(ended, c.signal) << "ended by the signal, as it would have been";
    // Neither a temporary file nor a partial "new" may remain; the old target, checked next, must
    // still have its own text.
    EXPECT_EQ(NamesIn(fFolder.Path()), (std::vector<std::string>{"big", "old"}));
    EXPECT_EQ(ReadWhole(fFolder / "old"), "the old target");
  }
}

} // namespace
