// Replix against the cases that the test suites of other copy commands hold. Each case
// starts from a fresh fixture; Replix must say exactly what the case says, with its
// status, and where GNU cp does the same thing, a second fixture is copied by cp and the
// two folders must end alike: every entry's kind, bytes or link text, permission bits
// and access control lists.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "tests/copytool/RunReplix.h"
#include "tests/platform/storage/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// What Survey records of one path, held so that a tree copied by Replix and one copied by cp can
// be compared entry by entry. Owner and times are not part of it, so two copies that differ in
// those alone count as equal.
struct Entry {
  // One of 'd', 'f', 'l' or 'o' for anything else; '?' stands until Survey has set it.
  char kind = '?';
  std::string data; // bytes or link text
  // The low twelve bits, so set-id and sticky bits count too; 0 for a link.
  mode_t mode = 0;
  std::string access; // the raw access list, empty without one
  std::string defaults;

  // Compares member by member, so a field added here joins the comparison with cp by itself.
  bool operator==(const Entry&) const = default;
};

// googletest finds this by its name and prints entries with it when a comparison fails. File data
// is cut to 40 bytes and lists are given by size, so two entries can print alike and still be
// unequal.
void PrintTo(const Entry& e, std::ostream* out)
{
  *out << e.kind << " mode " << std::oct << e.mode << std::dec << " \"" << e.data.substr(0, 40)
       << "\" access list " << e.access.size() << " bytes, default list " << e.defaults.size()
       << " bytes";
}

// Reads the raw attribute of the path itself, not of what a link leads to. A failure gives the
// empty string, the same as having no list; that includes a value longer than the 4096 bytes held
// ready here.
std::string ListOf(const std::string& path, const char* name)
{
  std::vector<char> value(4096);
  ssize_t size = lgetxattr(path.c_str(), name, value.data(), value.size());
  return size < 0 ? std::string() : std::string(value.data(), static_cast<size_t>(size));
}

// Walks the tree below root without entering linked folders and keys each entry by its path after
// root: with root /t, the file /t/out/x becomes "/out/x". That makes two trees in different places
// comparable. Root itself is not in the map, so its own mode is not compared.
std::map<std::string, Entry> Survey(const std::string& root)
{
  std::map<std::string, Entry> entries;
  for (const fs::directory_entry& item : fs::recursive_directory_iterator(root)) {
    std::string path = item.path().string();
    struct stat st;
    // lstat, so that links are recorded as links and dangling ones are not lost.
    if (lstat(path.c_str(), &st) != 0)
      continue;
    Entry e;
    e.mode = st.st_mode & 07777;
    if (S_ISLNK(st.st_mode)) {
      e.kind = 'l';
      e.data = fs::read_symlink(item.path()).string();
      // A link's own permission bits mean nothing on Linux; a fixed value keeps them out of the
      // comparison.
      e.mode = 0;
    } else {
      e.kind = S_ISDIR(st.st_mode) ? 'd' : S_ISREG(st.st_mode) ? 'f' : 'o';
      // Other kinds keep empty data: opening a pipe, for one, could block the test.
      if (e.kind == 'f')
        e.data = ReadWhole(path);
      e.access = ListOf(path, "system.posix_acl_access");
      e.defaults = ListOf(path, "system.posix_acl_default");
    }
    entries[path.substr(root.size())] = e;
  }
  return entries;
}

// Sets access and modification time alike, to a whole second. The flag makes it work on a link
// itself rather than on the file behind it, which the -u cases need in order to give the two
// different ages.
void Times(const std::string& path, time_t when)
{
  struct timespec times[2] = {{when, 0}, {when, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// The text is stored as given and need not lead anywhere; a relative text is resolved from the
// folder that holds the link, not from the fixture's top.
void Link(const TempFolder& folder, const char* text, const std::string& name)
{
  symlink(text, (folder / name).c_str());
}

// The arguments reach the shell unquoted, so one string can carry several options and names
// relative to the folder. True means that setfacl ran and ended with status 0.
bool Acl(const TempFolder& folder, const std::string& args)
{
  std::string command = "cd '" + folder.Path() + "' && setfacl " + args;
  return system(command.c_str()) == 0;
}

struct Case {
  const char* behaviour;
  // Builds the fixture, once for Replix and again for cp, so it must make the same tree both
  // times.
  std::function<void(const TempFolder&)> make;
  std::vector<std::string> replix;
  // GNU cp's arguments for the same copy, where cp does the same; empty where not.
  std::vector<std::string> cp;
  // Replix's whole standard output, compared exactly in each run; its standard error must be empty
  // in each case.
  std::string out;
  int status;
  // Looks at Replix's folder after the last run, before cp comes into play; for what the
  // comparison with cp does not spell out.
  std::function<void(const TempFolder&)> check = nullptr;
  // How often the command runs (a second -a over its own copy).
  int runs = 1;
  bool needsLists = false;
};

// Runs each case in a folder of its own, checks what Replix says, then lets cp do the same in a
// second folder and compares the two surveys. The checks here are non-fatal, so one failed case
// does not keep the later ones from running.
void RunCases(const std::vector<Case>& cases)
{
  // The umask belongs to the process and is inherited by both programs; a fixed one makes the
  // modes of new files the same wherever the test runs, 0666 giving 0644.
  const mode_t before = umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.behaviour);
    TempFolder ours;
    c.make(ours);
    // Each run must give the same output and status, so a case with two runs also shows that
    // copying over an earlier copy stays silent.
    for (int run = 0; run < c.runs; run++) {
      ReplixRun replix = RunReplix(ours.Path(), c.replix);
      EXPECT_EQ(replix.out, c.out) << "run " << run + 1;
      EXPECT_EQ(replix.status, c.status) << "run " << run + 1;
      EXPECT_EQ(replix.err, "");
    }
    if (c.check)
      c.check(ours);
    if (c.cp.empty())
      continue;
    // A new fixture, as the first one now holds Replix's copy.
    TempFolder theirs;
    c.make(theirs);
    // Neither cp's status nor its words are looked at; what counts is the tree it leaves, also
    // where it refuses the copy.
    for (int run = 0; run < c.runs; run++)
      RunProgram(theirs.Path(), "cp", c.cp);
    // Both surveys cover the whole fixture, sources included, so a source that was changed or
    // removed shows up as well.
    std::map<std::string, Entry> got = Survey(ours.Path());
    std::map<std::string, Entry> expected = Survey(theirs.Path());
    for (const auto& [path, entry] : expected) {
      auto found = got.find(path);
      if (found == got.end())
        ADD_FAILURE() << path << " is missing from Replix's copy";
      else
        EXPECT_EQ(found->second, entry) << path;
    }
    // The first loop finds entries that are missing or differ; this one finds what cp did not
    // make, such as a leftover backup or temporary file.
    for (const auto& [path, entry] : got)
      EXPECT_TRUE(expected.count(path) != 0) << path << " is in Replix's copy only";
  }
  umask(before);
}

// The pipeline's status is grep's, so a missing cp and a cp of another make both give false.
bool HaveGnuCp()
{
  return system("cp --version 2>/dev/null | grep -q 'GNU coreutils'") == 0;
}

TEST(CopierCasesTest, NamesLinksAndTimesAsOtherCopyCommandsTestThem)
{
  if (!HaveGnuCp())
    GTEST_SKIP() << "GNU cp is not installed";
  auto photos = [](const TempFolder& f) {
    f.Write("photos/a/x", "new x");
    f.Write("backup/a/y", "kept y");
    f.Write("backup/keep/z", "kept z");
    Link(f, "photos", "plink");
  };
  // Copied into d, the file d/X/X would become d/X, which is the folder it lies in: making room
  // for it would take away the source and its sibling.
  auto holder = [](const TempFolder& f) {
    f.Write("d/X/X", "source");
    f.Write("d/X/sibling", "sibling");
  };
  // An older file behind a link made later than the target, and the other way round.
  auto behindLinks = [](const TempFolder& f) {
    // to-old is made now and so is newer than target, but the file behind it is older (1000000000
    // against 1500000000): -u must keep target.
    Times(f.Write("old", "old"), 1000000000);
    Link(f, "old", "to-old");
    Times(f.Write("target", "newer target"), 1500000000);
    Times(f.Write("new", "new"), 1600000000);
    Link(f, "new", "to-new");
    // The reverse: the link is older than target2 (1100000000 against 1500000000) and the file
    // behind it newer (1600000000), so -u must copy. Judging by the link would get both cases
    // wrong.
    Times(f / "to-new", 1100000000);
    Times(f.Write("target2", "older target"), 1500000000);
  };
  auto links = [](const TempFolder& f) {
    f.Write("file", "file");
    f.Write("tree/data", "data");
    mkdir((f / "out").c_str(), 0755);
    // The same three links at the top, in out and in tree. "same" leads to a real file at the top
    // alone; in the two folders there is no "file" beside it, so there it dangles as well.
    for (const char* dir : {"", "out/", "tree/"}) {
      Link(f, "nowhere", std::string(dir) + "dangling");
      Link(f, "loop", std::string(dir) + "loop");
      Link(f, "file", std::string(dir) + "same");
    }
  };
  auto link = [](const TempFolder& f) { Link(f, "elsewhere", "s"); };
  auto modes = [](const TempFolder& f) {
    f.Write("src/private", "mine");
    // The earlier copy is written by hand with mode 0755 while the source folder has 0700; the
    // survey's mode bits tell whether -a narrowed the folder that was already there.
    f.Write("out/src/private", "earlier copy");
    chmod((f / "src").c_str(), 0700);
    chmod((f / "out/src").c_str(), 0755);
  };

  // Both programs get the same arguments but for two cases: the self-referring link, where cp is
  // given -f to replace it and Replix is not, and the last, which has no cp counterpart and checks
  // Replix's words alone.
  RunCases({
      {"a trailing slash names the folder itself",
       photos,
       {"-r", "photos/", "backup"},
       {"-r", "photos/", "backup"},
       "",
       0,
       [](const TempFolder& f) {
         EXPECT_EQ(ReadWhole(f / "backup/photos/a/x"), "new x");
         EXPECT_EQ(ReadWhole(f / "backup/a/y"), "kept y");
       }},
      {"a link to a folder written with a trailing slash, likewise",
       photos,
       {"-r", "plink/", "backup"},
       {"-r", "plink/", "backup"},
       "",
       0,
       [](const TempFolder& f) { EXPECT_EQ(ReadWhole(f / "backup/plink/a/x"), "new x"); }},
      {"a file onto the directory that holds it",
       holder,
       {"d/X/X", "d"},
       {"d/X/X", "d"},
       "Replix: cannot copy d/X/X onto a directory that holds it, d/X\n",
       1},
      {"a file onto the directory that holds it, with -b",
       holder,
       {"-b", "d/X/X", "d"},
       {"-b", "d/X/X", "d"},
       "Replix: cannot copy d/X/X onto a directory that holds it, d/X\n",
       1},
      {"-u compares the file behind a link, not the link",
       behindLinks,
       {"-u", "to-old", "target"},
       {"-u", "to-old", "target"},
       "",
       0,
       [](const TempFolder& f) { EXPECT_EQ(ReadWhole(f / "target"), "newer target"); }},
      {"-u replaces a target older than the file behind an old link",
       behindLinks,
       {"-u", "to-new", "target2"},
       {"-u", "to-new", "target2"},
       "",
       0,
       [](const TempFolder& f) { EXPECT_EQ(ReadWhole(f / "target2"), "new"); }},
      {"-d replaces links that dangle, loop or hold the same text",
       links,
       {"-d", "dangling", "loop", "same", "out"},
       {"-d", "dangling", "loop", "same", "out"},
       "",
       0},
      {"a second -a over a tree holding such links",
       links,
       {"-a", "tree", "out"},
       {"-a", "tree", "out"},
       "",
       0,
       nullptr,
       2},
      {"a file onto a link to itself replaces the link, -f or not",
       links,
       {"file", "loop"},
       {"-f", "file", "loop"},
       "",
       0},
      {"-d s s", link, {"-d", "s", "s"}, {"-d", "s", "s"}, "Replix: cannot copy s to itself\n", 1},
      {"-db s s leaves no backup",
       link,
       {"-db", "s", "s"},
       {"-db", "s", "s"},
       "Replix: cannot copy s to itself\n",
       1},
      {"-a over an earlier copy gives its folder the source's mode",
       modes,
       {"-a", "src", "out"},
       {"-a", "src", "out"},
       "",
       0},
      {"a name with a newline is shown in shell quoting",
       [](const TempFolder& f) { f.Write("new\nline", "n"); },
       {"-v", "new\nline", "missing/\x1b[2J"},
       {},
       "Replix: 'missing/'$'\\033''[2J' cannot be created\n",
       1},
  });
}

TEST(CopierCasesTest, AccessControlListsAsGnuCpCarriesThem)
{
  if (!HaveGnuCp())
    GTEST_SKIP() << "GNU cp is not installed";
  {
    // Setting a list for real is the test: the tool may be installed while the file system refuses
    // lists.
    TempFolder probe;
    probe.Write("f", "");
    if (system("command -v setfacl >/dev/null") != 0 || !Acl(probe, "-m u:nobody:r f"))
      GTEST_SKIP() << "needs setfacl (Debian's acl) and a test folder that keeps access lists";
  }
  // A private file whose list lets one other user read it: its mode's group bits are the
  // list's mask, which alone would open it to its whole group.
  auto files = [](const TempFolder& f) {
    chmod(f.Write("listed", "listed").c_str(), 0600);
    // setfacl works out the mask as the union of the named user's and the group's rights, here r,
    // so stat shows 0640 although the owning group's own entry grants nothing.
    Acl(f, "-m u:nobody:r,g::- listed");
    chmod(f.Write("plain", "plain").c_str(), 0644);
    chmod(f.Write("open", "open").c_str(), 0666);
    mkdir((f / "out").c_str(), 0755);
    mkdir((f / "inherits").c_str(), 0755);
    // On Linux a default list takes the umask's place for what is created in the folder, so copies
    // made here differ from those made in out.
    Acl(f, "-d -m u:nobody:rwx,g::r-x,m::rwx,o::- inherits");
  };
  auto folders = [](const TempFolder& f) {
    f.Write("d/f", "f");
    chmod((f / "d").c_str(), 0750);
    Acl(f, "-m u:nobody:rx d");
    // Set after d/f was written, so f has inherited nothing and the list is the folder's alone.
    Acl(f, "-d -m u:nobody:r d");
    f.Write("wide/f", "f");
    // Modes wide enough that what the default list of inherits takes away, here the rights of
    // others, can show in the copy.
    chmod((f / "wide/f").c_str(), 0666);
    chmod((f / "wide").c_str(), 0777);
    mkdir((f / "out").c_str(), 0755);
    mkdir((f / "inherits").c_str(), 0755);
    Acl(f, "-d -m u:nobody:rwx,g::r-x,m::rwx,o::- inherits");
  };
  std::vector<Case> cases;
  for (const char* preserve : {"-p", "-a"})
    cases.push_back({"a file's list goes along with -p",
                     files,
                     {preserve, "listed", "plain", "out"},
                     {preserve, "listed", "plain", "out"},
                     "",
                     0});
  cases.push_back({"without -p a file's list stays behind, as with cp",
                   files,
                   {"listed", "out"},
                   {"listed", "out"},
                   "",
                   0});
  cases.push_back({"a file made in a folder with a default list gets what the list gives",
                   files,
                   {"listed", "plain", "open", "inherits"},
                   {"listed", "plain", "open", "inherits"},
                   "",
                   0});
  // (Modes that the umask narrows stay out of the -p cases: cp -p does not apply it.)
  cases.push_back({"with -p it gets its source's list, or none",
                   files,
                   {"-p", "listed", "plain", "inherits"},
                   {"-p", "listed", "plain", "inherits"},
                   "",
                   0});
  cases.push_back({"-a carries a folder's access and default lists",
                   folders,
                   {"-a", "d", "out"},
                   {"-a", "d", "out"},
                   "",
                   0});
  // The copy is first made under the lists of inherits, yet must end with those of d, as cp leaves
  // it.
  cases.push_back({"-a into a folder with a default list",
                   folders,
                   {"-a", "d", "inherits"},
                   {"-a", "d", "inherits"},
                   "",
                   0});
  cases.push_back({"-r into a folder with a default list gets what the list gives",
                   folders,
                   {"-r", "d", "wide", "inherits"},
                   {"-r", "d", "wide", "inherits"},
                   "",
                   0});
  RunCases(cases);
}

// A small file system of its own, mounted for the test and taken away after it.
class SmallDisk {
public:
  // mount is the last system call made here, so errno still holds its reason when the test writes
  // its skip message.
  SmallDisk(const TempFolder& folder, const char* size) : fPath(folder / "disk")
  {
    mkdir(fPath.c_str(), 0755);
    std::string options = std::string("size=") + size;
    fMounted = mount("tmpfs", fPath.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  // A detaching unmount works even while something still uses the disk.
  ~SmallDisk()
  {
    if (fMounted)
      umount2(fPath.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return fMounted; }
  const std::string& Path() const { return fPath; }

private:
  std::string fPath;
  bool fMounted = false;
};

// The disk fills up under the copy: the workers must copy the same files as the walk in one
// thread, say the same and end with the same status, run after run; each file is whole or
// not there at all.
TEST(CopierCasesTest, AFullDiskGivesTheSameCopyWithWorkersAsInOneThread)
{
  TempFolder folder;
  // Declared after folder and so destroyed before it: the disk is unmounted by the time the folder
  // beneath it goes.
  SmallDisk disk(folder, "4m");
  if (!disk.Mounted())
    GTEST_SKIP() << "mounting a small tmpfs needs root (mount: " << strerror(errno) << ")";
  std::map<std::string, std::string> sources;
  for (int d = 0; d < 3; d++)
    for (int i = 0; i < 8; i++) {
      std::string name = "tree/d" + std::to_string(d) + "/f" + std::to_string(i);
      // Sizes from 50 to under 950 KiB in a mixed order: file 0 has 50 KiB, file 1 has 187, file 7
      // has 959 % 900 + 50 = 109. The 24 files come to 11112 KiB, far more than the 4 MiB disk
      // takes.
      size_t size = ((d * 8 + i) * 137 % 900 + 50) * 1024;
      // Cutting "tree/" and putting "/" in front gives the key Survey uses for the copy, such as
      // "/d0/f0".
      sources["/" + name.substr(5)] = std::string(size, static_cast<char>('a' + i));
      folder.Write(name, sources["/" + name.substr(5)]);
    }
  const char* walkBefore = getenv("REPLIX_WALK");
  // A copy of the text, as setenv below may invalidate the pointer from getenv.
  std::string kept = walkBefore != nullptr ? walkBefore : "";
  // Empties the disk first, so each run meets the same free space, and hands the kind of walk to
  // Replix through the inherited environment.
  auto copy = [&](const char* walk) {
    fs::remove_all(disk.Path() + "/out");
    mkdir((disk.Path() + "/out").c_str(), 0755);
    setenv("REPLIX_WALK", walk, 1);
    ReplixRun run = RunReplix(disk.Path(), {"-r", folder / "tree", "out"});
    std::map<std::string, Entry> copied = Survey(disk.Path() + "/out/tree");
    return std::make_pair(run, copied);
  };
  auto [serialRun, serial] = copy("serial");
  EXPECT_EQ(serialRun.status, 1);
  EXPECT_NE(serialRun.out.find("write error"), std::string::npos) << serialRun.out;
  size_t whole = 0;
  for (const auto& [path, entry] : serial)
    if (entry.kind == 'f') {
      EXPECT_EQ(entry.data, sources[path]) << path;
      whole++;
    }
  // Some files must have fitted and some not; otherwise the disk did not fill in the middle of the
  // copy and the comparison below would show little.
  EXPECT_GT(whole, 2u);
  EXPECT_LT(whole, sources.size());
  // Workers are scheduled differently from run to run, so one equal result would say little.
  for (int round = 0; round < 4; round++) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    auto [parallelRun, parallel] = copy("parallel");
    EXPECT_EQ(parallelRun.out, serialRun.out);
    EXPECT_EQ(parallelRun.status, 1);
    EXPECT_TRUE(parallel == serial);
  }
  // Put back as it was: a variable that was not set is removed rather than left empty.
  if (walkBefore != nullptr)
    setenv("REPLIX_WALK", kept.c_str(), 1);
  else
    unsetenv("REPLIX_WALK");
}

} // namespace
