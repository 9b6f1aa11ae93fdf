// Replix -av with its workers against the walk in one thread (REPLIX_WALK=serial), and
// both against GNU cp -a, on one generated tree of 5,000 entries with failures planted
// in it, copied as an unprivileged user: files and folders that user may not read, a
// folder it may list but not enter, one it may enter but not list, a pipe, values in an
// attribute store, and an entry that vanishes after its folder was listed (held back
// with fanotify at the open of the entry listed before it). The two walks must give the
// same tree (kinds, data, attributes, modes, modification times to the nanosecond), the
// same -v lines and messages in the same order, and the same exit status; cp -a the same
// tree wherever it copied too.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <poll.h>
#include <string>
#include <sys/fanotify.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <AttributeStore.h>
#include <Node.h>

#include "tests/copytool/RunReplix.h"
#include "tests/platform/storage/OtherUser.h"
#include "tests/platform/storage/TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct Facts {
  char kind = '?';
  std::string data; // file bytes or link text
  std::map<std::string, std::string> attrs;
  mode_t mode = 0;
  time_t mtime = 0;
  long mtimeNs = 0;

  bool operator==(const Facts&) const = default;
};

// Typed attributes by value (a spilled one reads the same through any store it is in),
// every other user attribute byte for byte.
std::map<std::string, std::string> AttrsOf(const std::string& path)
{
  std::map<std::string, std::string> attrs;
  std::vector<char> names(65536);
  ssize_t size = llistxattr(path.c_str(), names.data(), names.size());
  for (ssize_t at = 0; at < size;) {
    std::string name(names.data() + at);
    at += static_cast<ssize_t>(name.size()) + 1;
    if (name.compare(0, 5, "user.") != 0 || name.compare(0, 8, "user.be.") == 0)
      continue;
    std::vector<char> value(65536);
    ssize_t length = lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
    attrs[name] = std::string(value.data(), length < 0 ? 0 : length);
  }
  BNode node(path.c_str());
  char name[B_ATTR_NAME_LENGTH];
  while (node.GetNextAttrName(name) == B_OK) {
    attr_info info{};
    std::string value = "<unreadable>";
    if (node.GetAttrInfo(name, &info) == B_OK) {
      value.assign(static_cast<size_t>(info.size), '\0');
      if (node.ReadAttr(name, info.type, 0, value.data(), value.size()) != info.size)
        value = "<short>";
    }
    attrs[std::string("typed ") + name] = value;
  }
  return attrs;
}

// Everything below root but the attribute stores, by path relative to root.
std::map<std::string, Facts> Survey(const std::string& root)
{
  std::map<std::string, Facts> facts;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    std::string path = it->path().string();
    if (AttributeStore::IsStoreName(it->path().filename().c_str())) {
      it.disable_recursion_pending();
      continue;
    }
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
      continue;
    Facts f;
    f.mode = st.st_mode & 07777;
    f.mtime = st.st_mtim.tv_sec;
    f.mtimeNs = st.st_mtim.tv_nsec;
    if (S_ISREG(st.st_mode)) {
      f.kind = 'f';
      f.data = ReadWhole(path);
      f.attrs = AttrsOf(path);
    } else if (S_ISLNK(st.st_mode)) {
      f.kind = 'l';
      f.data = fs::read_symlink(it->path()).string();
    } else if (S_ISDIR(st.st_mode)) {
      f.kind = 'd';
    }
    facts[path.substr(root.size())] = f;
  }
  return facts;
}

void SetTime(const std::string& path, time_t when)
{
  long fraction = static_cast<long>(when * 7919 % 999999999) + 1;
  struct timespec times[2] = {{when - 100, fraction / 2}, {when, fraction}};
  utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// The tree: 40 folders of 115 files, a link and a subfolder of 8 files each, with the
// failures planted among them.
struct Tree {
  static constexpr int kFolders = 40;
  static constexpr int kFiles = 115;
  static constexpr int kSubFiles = 8;

  explicit Tree(const TempFolder& folder) : fFolder(folder), fRoot(folder / "tree") {}

  void Generate()
  {
    time_t when = 1200000000;
    std::vector<std::string> folders;
    for (int d = 0; d < kFolders; d++) {
      std::string dir = Name(d);
      for (int i = 0; i < kFiles; i++)
        MakeFile(dir + "/f" + std::to_string(i), d * kFiles + i, when += 10);
      for (int i = 0; i < kSubFiles; i++)
        MakeFile(dir + "/sub/s" + std::to_string(i), i, when += 10);
      std::string link = fRoot + "/" + dir + "/link";
      symlink(d % 2 == 0 ? "f1" : "../nowhere", link.c_str());
      SetTime(link, when += 10);
      folders.push_back(dir + "/sub");
      folders.push_back(dir);
    }
    Plant();
    for (const std::string& dir : folders)
      SetTime(fRoot + "/" + dir, when += 10);
    SetTime(fRoot, when += 10);
  }

  // The entry that vanishes, made again before each copy, with its folder's times.
  void PlantVanishing()
  {
    MakeFile("v/gone", 7, 1300000000);
    SetTime(fRoot + "/v", 1300000100);
  }

  // The entry of v listed before "gone", whose opening the test holds back; empty when
  // the folder lists "gone" first.
  std::string ListedBeforeGone() const
  {
    std::string before;
    DIR* dir = opendir((fRoot + "/v").c_str());
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name == "gone")
        break;
      if (name != "." && name != "..")
        before = name;
    }
    closedir(dir);
    return before;
  }

  // Paths below the tree that another user cannot copy (cp -a differs there by design).
  static bool Planted(const std::string& path)
  {
    for (const char* planted : {"/d05/unreadable", "/d07/locked", "/d09/blind", "/d11/unsearchable",
                                "/d15/pipe", "/v/gone", "/d17/mine/stored"})
      if (path.find(planted) != std::string::npos)
        return true;
    return false;
  }

  std::string Name(int d) const { return "d" + std::string(d < 10 ? "0" : "") + std::to_string(d); }

  std::string MakeFile(const std::string& name, int i, time_t when)
  {
    static const size_t kSizes[] = {0, 1, 100, 4096, 20000, 333};
    size_t size = i % 200 == 199 ? 1200000 : kSizes[i % std::size(kSizes)];
    std::string data(size, '\0');
    for (size_t at = 0; at < size; at++)
      data[at] = static_cast<char>(at * 31 + i);
    std::string path = fFolder.Write("tree/" + name, data);
    if (i % 2 == 0) {
      std::string styles = "RAWT" + std::string(40 + i % 50, static_cast<char>(i));
      setxattr(path.c_str(), "user.be.styles", styles.data(), styles.size(), 0);
      setxattr(path.c_str(), "user.be.lenStyles", "LONG\x01\0\0\0", 8, 0);
    }
    if (i % 3 == 0)
      setxattr(path.c_str(), "user.mime_type", "text/plain", 10, 0);
    if (i % 13 == 0)
      chmod(path.c_str(), 0755);
    // Private files of the copying user's own.
    if (i % 11 == 0) {
      chmod(path.c_str(), 0600);
      OtherUser::Own(path);
    }
    SetTime(path, when);
    return path;
  }

  void Plant()
  {
    chmod(MakeFile("d05/unreadable", 2, 1250000000).c_str(), 0600);
    for (const char* name : {"d07/locked/a", "d09/blind/b", "d11/unsearchable/c"})
      MakeFile(name, 4, 1250000010);
    chmod((fRoot + "/d07/locked").c_str(), 0700);
    chmod((fRoot + "/d09/blind").c_str(), 0311);
    chmod((fRoot + "/d11/unsearchable").c_str(), 0644);
    mkfifo((fRoot + "/d15/pipe").c_str(), 0644);
    // Values too large for the file system's attribute space, in the store of the
    // copying user, and one whose value is gone.
    std::string mine = fRoot + "/d17/mine";
    mkdir(mine.c_str(), 0755);
    OtherUser::Own(mine);
    std::vector<std::string> paths;
    for (int i = 0; i < 12; i++) {
      paths.push_back(MakeFile("d17/mine/big" + std::to_string(i), i, 1250000100 + i));
      OtherUser::Own(paths.back());
    }
    std::string stored = MakeFile("d17/mine/stored", 3, 1250000200);
    OtherUser::Own(stored);
    paths.push_back(stored);
    OtherUser::Do([&] {
      for (size_t i = 0; i < paths.size(); i++) {
        BNode node(paths[i].c_str());
        std::string value(6000 + i, static_cast<char>('a' + i));
        if (node.WriteAttr("styles", B_RAW_TYPE, 0, value.data(), value.size()) !=
            static_cast<ssize_t>(value.size()))
          return false;
      }
      return true;
    });
    for (size_t i = 0; i < paths.size(); i++)
      SetTime(paths[i], 1250000100 + static_cast<time_t>(i));
    // The last one's value (the largest) leaves the store: a dangling reference.
    std::string store = mine + "/" + AttributeStore::FolderNameFor(OtherUser::kUid);
    fs::path largest;
    for (const fs::directory_entry& companion : fs::directory_iterator(store))
      if (largest.empty() || companion.file_size() > fs::file_size(largest))
        largest = companion.path();
    fs::remove(largest);
    SetTime(mine, 1250000300);
    mkdir((fRoot + "/v").c_str(), 0755);
    for (int i = 0; i < 9; i++)
      MakeFile("v/keep" + std::to_string(i), i, 1300000000 + i);
  }

  const TempFolder& fFolder;
  std::string fRoot;
};

// Holds back every open of path until it has removed gone: the entry a walk listed just
// before vanishes exactly when the walk has opened the one before it.
class VanishOnOpen {
public:
  VanishOnOpen(const std::string& path, std::string gone) : fGone(std::move(gone))
  {
    fFan = fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY);
    if (fFan < 0 || fanotify_mark(fFan, FAN_MARK_ADD, FAN_OPEN_PERM, AT_FDCWD, path.c_str()) != 0)
      return;
    fThread = std::thread([this] { Serve(); });
  }
  ~VanishOnOpen()
  {
    fStop = true;
    if (fThread.joinable())
      fThread.join();
    if (fFan >= 0)
      close(fFan);
  }
  bool Armed() const { return fThread.joinable(); }
  bool Vanished() const { return fVanished; }

private:
  void Serve()
  {
    alignas(fanotify_event_metadata) char buffer[4096];
    while (!fStop) {
      struct pollfd wait = {fFan, POLLIN, 0};
      if (poll(&wait, 1, 50) <= 0)
        continue;
      ssize_t length = read(fFan, buffer, sizeof buffer);
      auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
      for (; FAN_EVENT_OK(event, length); event = FAN_EVENT_NEXT(event, length)) {
        if (!fVanished)
          fVanished = unlink(fGone.c_str()) == 0;
        struct fanotify_response allow = {event->fd, FAN_ALLOW};
        if (write(fFan, &allow, sizeof allow) < 0)
          break;
        if (event->fd >= 0)
          close(event->fd);
      }
    }
  }

  std::string fGone;
  int fFan = -1;
  std::thread fThread;
  std::atomic<bool> fStop{false};
  std::atomic<bool> fVanished{false};
};

struct Copied {
  ReplixRun run;
  std::map<std::string, Facts> tree;
  bool vanished = false;
};

Copied CopyAsOther(const TempFolder& folder, Tree& tree, const char* walk)
{
  std::string out = std::string("out-") + walk;
  mkdir((folder / out).c_str(), 0755);
  OtherUser::Own(folder / out);
  tree.PlantVanishing();
  std::string before = tree.ListedBeforeGone();
  Copied copied;
  {
    std::unique_ptr<VanishOnOpen> vanish;
    if (!before.empty())
      vanish = std::make_unique<VanishOnOpen>(tree.fRoot + "/v/" + before, tree.fRoot + "/v/gone");
    setenv("REPLIX_WALK", walk, 1);
    copied.run = RunReplix(folder.Path(), {"-av", "tree", out}, true);
    unsetenv("REPLIX_WALK");
    copied.vanished = vanish != nullptr && vanish->Vanished();
  }
  copied.tree = Survey(folder / (out + "/tree"));
  return copied;
}

TEST(CopierWalkTest, WorkersCopyATreeWithFailuresAsTheSerialWalkAndGnuCpDo)
{
  if (!OtherUser::Available())
    GTEST_SKIP() << OtherUser::WhyNot();
  if (system("cp --version 2>/dev/null | grep -q 'GNU coreutils'") != 0)
    GTEST_SKIP() << "GNU cp is not installed";
  TempFolder folder;
  std::string probe = folder.Write("probe", "");
  if (setxattr(probe.c_str(), "user.probe", "1", 1, 0) != 0)
    GTEST_SKIP() << "the test folder's file system refuses user extended attributes: "
                 << folder.Path();
  unlink(probe.c_str());
  chmod(folder.Path().c_str(), 0755);
  const char* walkBefore = getenv("REPLIX_WALK");
  std::string kept = walkBefore != nullptr ? walkBefore : "";
  mode_t umaskBefore = umask(022);

  Tree tree(folder);
  tree.Generate();
  Copied serial = CopyAsOther(folder, tree, "serial");
  Copied parallel = CopyAsOther(folder, tree, "parallel");
  umask(umaskBefore);
  if (walkBefore != nullptr)
    setenv("REPLIX_WALK", kept.c_str(), 1);

  // The same status and the same words in the same order.
  EXPECT_EQ(serial.run.status, 1) << serial.run.out;
  EXPECT_EQ(parallel.run.status, serial.run.status);
  std::string expected = serial.run.out;
  for (size_t at = 0; (at = expected.find("out-serial", at)) != std::string::npos;)
    expected.replace(at, 10, "out-parallel");
  EXPECT_EQ(parallel.run.out, expected);
  EXPECT_EQ(parallel.run.err, "");
  for (const char* said : {"Replix: cannot open tree/d05/unreadable\n",
                           "Replix: directory tree/d07/locked cannot open\n",
                           "Replix: directory tree/d09/blind cannot open\n",
                           "Replix: directory tree/d11/unsearchable cannot open\n",
                           "cannot read attribute 'styles' of tree/d17/mine/",
                           "tree/d39/f3 -> out-parallel/tree/d39/f3\n"})
    EXPECT_NE(parallel.run.out.find(said), std::string::npos) << said;
  if (serial.vanished && parallel.vanished)
    EXPECT_NE(parallel.run.out.find("Replix: cannot open tree/v/gone\n"), std::string::npos);
  else
    std::cout << "[ NOTE ] no entry vanished in the walks (fanotify is not available here, or "
                 "the folder lists the entry first)\n";

  // The same tree.
  EXPECT_GT(serial.tree.size(), 5000u);
  EXPECT_EQ(parallel.tree.size(), serial.tree.size());
  for (const auto& [path, facts] : serial.tree) {
    auto found = parallel.tree.find(path);
    ASSERT_NE(found, parallel.tree.end()) << path;
    EXPECT_EQ(found->second, facts) << path;
  }

  // And cp -a's wherever it copies: everything but what the planted failures touch.
  fs::remove(tree.fRoot + "/v/gone");
  SetTime(tree.fRoot + "/v", 1300000100);
  mkdir((folder / "out-cp").c_str(), 0755);
  OtherUser::Own(folder / "out-cp");
  std::string cp = "cd '" + folder.Path() + "' && cp -a tree out-cp 2>/dev/null";
  OtherUser::Run([&] { return system(cp.c_str()) == -1 ? 1 : 0; });
  std::map<std::string, Facts> gnu = Survey(folder / "out-cp/tree");
  size_t compared = 0;
  for (const auto& [path, facts] : gnu) {
    if (Tree::Planted(path) || path == "/d07" || path == "/d09" || path == "/d11" ||
        path == "/d17/mine" || path == "/d15" || path == "/d05" || path == "/v" || path.empty())
      continue;
    auto found = parallel.tree.find(path);
    ASSERT_NE(found, parallel.tree.end()) << path;
    EXPECT_EQ(found->second, facts) << path;
    compared++;
  }
  EXPECT_GT(compared, 4900u);
}

} // namespace
