// Replix -a against GNU cp -a on one generated tree: the two copies must hold the same
// data, extended attributes, link texts and modification times to the nanosecond.
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "tests/copytool/RunReplix.h"
#include "tests/platform/storage/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// What is compared for one entry of a tree. The kind stays '?' for anything but a file, link or
// folder, and attributes are gathered for regular files only.
struct Facts {
  char kind = '?';
  std::string data; // file bytes or link text
  std::map<std::string, std::string> attrs;
  time_t mtime = 0;
  long mtimeNs = 0;
};

// Returns the attributes in the "user." namespace by name. A failed listing gives -1, so the loop
// does not run and the map is empty; a value that cannot be read is kept as an empty string.
std::map<std::string, std::string> UserAttrs(const std::string& path)
{
  std::map<std::string, std::string> attrs;
  // Linux allows at most 65536 bytes for a name list and for one value, so neither buffer needs a
  // second, larger try.
  std::vector<char> names(65536);
  ssize_t size = llistxattr(path.c_str(), names.data(), names.size());
  for (ssize_t at = 0; at < size;) {
    std::string name(names.data() + at);
    // Names are packed one after another, each ended by a zero byte: "user.origin" takes 11 bytes
    // and the next name starts 12 further on.
    at += static_cast<ssize_t>(name.size()) + 1;
    if (name.compare(0, 5, "user.") != 0)
      continue;
    std::vector<char> value(65536);
    ssize_t length = lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
    attrs[name] = std::string(value.data(), length < 0 ? 0 : length);
  }
  return attrs;
}

// Maps each entry below the root to its facts. Links are recorded and not followed: lstat
// describes the link, and the iterator by default does not enter folders through links.
std::map<std::string, Facts> Survey(const std::string& root)
{
  std::map<std::string, Facts> facts;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    std::string path = entry.path().string();
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
      continue;
    Facts f;
    f.mtime = st.st_mtim.tv_sec;
    f.mtimeNs = st.st_mtim.tv_nsec;
    if (S_ISREG(st.st_mode)) {
      f.kind = 'f';
      f.data = ReadWhole(path);
      f.attrs = UserAttrs(path);
    } else if (S_ISLNK(st.st_mode)) {
      f.kind = 'l';
      f.data = fs::read_symlink(entry.path()).string();
    } else if (S_ISDIR(st.st_mode)) {
      f.kind = 'd';
    }
    // Cutting off the root gives keys such as "/tree/dir0/file1", which are the same for both
    // copies.
    facts[path.substr(root.size())] = f;
  }
  return facts;
}

// Times with a part of a second, as file systems keep them: a copy that cuts them to
// whole seconds shows.
void SetTime(const std::string& path, time_t when)
{
  // The remainder plus one lies between 1 and 999999999, a valid nanosecond part that is never
  // zero. For 1100001000 it is 710907928.
  long fraction = static_cast<long>(when / 1000 * 7919 % 999999999) + 1;
  struct timespec times[2] = {{when - 100, fraction / 2}, {when, fraction}};
  // Without the no-follow flag a link's time would go to its target, and the dangling link would
  // have nothing to set.
  utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// Files of many sizes (one larger than the transfer buffer, one sparse), nested folders,
// relative, absolute and dangling links, typed and foreign attributes, distinct times.
void Generate(const TempFolder& folder, const std::string& root)
{
  // The fixed seed gives the same bytes on every run, so a mismatch can be reproduced.
  std::mt19937 random(20240101);
  auto bytes = [&](size_t size) {
    std::string data(size, '\0');
    for (char& c : data)
      c = static_cast<char>(random());
    return data;
  };
  const size_t sizes[] = {0, 1, 100, 4096, 65537, 1500000};
  time_t when = 1100000000;
  for (int dir = 0; dir < 4; dir++) {
    std::string sub = root + "/dir" + std::to_string(dir) + (dir == 3 ? "/nested/deeper" : "");
    for (size_t i = 0; i < std::size(sizes); i++) {
      std::string name = sub + "/file" + std::to_string(i);
      std::string path = folder.Write(name, bytes(sizes[i]));
      // Files 0, 2 and 4 get the typed pair and files 0 and 3 the MIME type, so the tree holds
      // files with both, with one sort and, for 1 and 5, with none.
      if (i % 2 == 0) {
        std::string styles = "RAWT" + bytes(40 + i);
        std::string length = "LONG" + bytes(4);
        setxattr(path.c_str(), "user.be.styles", styles.data(), styles.size(), 0);
        setxattr(path.c_str(), "user.be.lenStyles", length.data(), length.size(), 0);
      }
      if (i % 3 == 0)
        setxattr(path.c_str(), "user.mime_type", "text/plain", 10, 0);
      SetTime(path, when += 1000);
    }
    std::string sparse = folder / (sub + "/sparse");
    int fd = open(sparse.c_str(), O_WRONLY | O_CREAT, 0644);
    std::string chunk = bytes(5000);
    // Writes 5000 bytes at offset 3000000, and the truncation then extends the file to 8000000,
    // leaving a hole on each side of the data.
    pwrite(fd, chunk.data(), chunk.size(), 3000000);
    ftruncate(fd, 8000000);
    close(fd);
    SetTime(sparse, when += 1000);
  }
  std::string base = folder / root;
  symlink("dir0/file1", (base + "/relative").c_str());
  // In both copies this link must still name the file in the original tree, since link texts are
  // compared as they stand.
  symlink((base + "/dir1/file2").c_str(), (base + "/absolute").c_str());
  symlink("../nowhere", (base + "/dir2/dangling").c_str());
  symlink("nested", (base + "/dir3/to-dir").c_str());
  mkdir((base + "/empty").c_str(), 0700);
  for (const char* link : {"/relative", "/absolute", "/dir2/dangling", "/dir3/to-dir"})
    SetTime(base + link, when += 1000);
  // Folders last, deepest first, so no later write moves their times.
  for (const char* dir :
       {"/dir3/nested/deeper", "/dir3/nested", "/dir0", "/dir1", "/dir2", "/dir3", "/empty", ""})
    SetTime(base + dir, when += 1000);
}

TEST(CopierOracleTest, ArchiveCopyMatchesGnuCpArchive)
{
  TempFolder folder;
  std::string probe = folder.Write("probe", "");
  if (setxattr(probe.c_str(), "user.probe", "1", 1, 0) != 0)
    GTEST_SKIP() << "the test folder's file system refuses user extended attributes: "
                 << folder.Path();
  unlink(probe.c_str());
  if (system("cp --version 2>/dev/null | grep -q 'GNU coreutils'") != 0)
    GTEST_SKIP() << "GNU cp is not installed";

  Generate(folder, "tree");
  mkdir((folder / "by-replix").c_str(), 0755);
  mkdir((folder / "by-cp").c_str(), 0755);
  ReplixRun run = RunReplix(folder.Path(), {"-a", "tree", "by-replix"});
  ASSERT_EQ(run.status, 0) << run.out;
  std::string cp = "cd '" + folder.Path() + "' && cp -a tree by-cp";
  ASSERT_EQ(system(cp.c_str()), 0);

  std::map<std::string, Facts> replix = Survey(folder / "by-replix");
  std::map<std::string, Facts> gnu = Survey(folder / "by-cp");
  // Equal sizes, together with finding every path of one map in the other, prove that the two sets
  // of paths are the same.
  ASSERT_EQ(replix.size(), gnu.size());
  // Guards against two empty surveys agreeing with each other; the generated tree gives 40
  // entries.
  ASSERT_GT(replix.size(), 30u);
  for (const auto& [path, expected] : gnu) {
    auto found = replix.find(path);
    ASSERT_NE(found, replix.end()) << path;
    const Facts& got = found->second;
    EXPECT_EQ(got.kind, expected.kind) << path;
    EXPECT_EQ(got.data, expected.data) << path;
    EXPECT_EQ(got.attrs, expected.attrs) << path;
    EXPECT_EQ(got.mtime, expected.mtime) << path;
    EXPECT_EQ(got.mtimeNs, expected.mtimeNs) << path;
  }
  struct stat source;
  struct stat copy;
  ASSERT_EQ(stat((folder / "tree/dir0/sparse").c_str(), &source), 0);
  ASSERT_EQ(stat((folder / "by-replix/tree/dir0/sparse").c_str(), &copy), 0);
  // A copy that wrote out the holes as zeros could hold the same data yet take up more blocks than
  // the source.
  EXPECT_LE(copy.st_blocks, source.st_blocks);
}

} // namespace
