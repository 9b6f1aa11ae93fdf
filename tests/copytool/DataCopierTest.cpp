/*
 * Checks that DataCopier moves a file's contents whole between two open descriptors, keeps holes,
 * shares blocks where the file system can clone, and reports read and write failures differently.
 * The fixture's Copy opens both files, passes the source's stat along with the descriptors and
 * hands back the result; the tests then compare contents through ReadWhole and allocation through
 * stat. Cloning needs a file system with reflink, so that test mounts one from an image in the
 * fixture's temporary folder and skips itself where this fails.
 */
#include "copytool/DataCopier.h"

#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/platform/storage/TempFolder.h"

namespace {

class DataCopierTest : public ::testing::Test {
protected:
  DataCopier::Result Copy(const std::string& from, const std::string& to)
  {
    int in = open(from.c_str(), O_RDONLY);
    // O_EXCL makes the open fail on an existing target, so each call within a test needs a new
    // target name.
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    struct stat st;
    fstat(in, &st);
    DataCopier::Result result = fCopier.Copy(in, st, out);
    close(in);
    close(out);
    return result;
  }

  TempFolder fFolder;
  // A small buffer, so that a fallback copy needs many rounds.
  std::vector<char> fBuffer = std::vector<char>(4096);
  // Built from fBuffer's pointer and size, so it must stay declared after fBuffer: members are
  // initialised in the order of their declaration.
  DataCopier fCopier{fBuffer.data(), fBuffer.size()};
};

TEST_F(DataCopierTest, SparseFileKeepsItsHolesAndItsBytes)
{
  std::string source = fFolder / "sparse";
  int fd = open(source.c_str(), O_WRONLY | O_CREAT, 0644);
  std::string data(100000, 'd');
  // Data lies at 10 MiB and 40 MiB only, which leaves holes before, between and after the two
  // pieces.
  pwrite(fd, data.data(), data.size(), 10 << 20);
  pwrite(fd, data.data(), 7, 40 << 20);
  ftruncate(fd, 64 << 20); // ends in a hole
  close(fd);
  ASSERT_EQ(Copy(source, fFolder / "copy"), DataCopier::kCopied);
  struct stat a;
  struct stat b;
  stat(source.c_str(), &a);
  stat((fFolder / "copy").c_str(), &b);
  EXPECT_EQ(b.st_size, a.st_size);
  // Holes read as zeros, so comparing bytes cannot show whether they survived; the block count
  // can, as holes written out would take up space.
  EXPECT_LE(b.st_blocks, a.st_blocks);
  EXPECT_EQ(ReadWhole(fFolder / "copy"), ReadWhole(source));
}

TEST_F(DataCopierTest, DenseFilesOfEverySizeArriveWhole)
{
  // The sizes lie around the 4096-byte buffer: below it, exactly one buffer, and many. Copied
  // through the buffer, 1000001 bytes make 244 full rounds and a last one of 577.
  for (size_t size : {size_t(1), size_t(4095), size_t(4096), size_t(1000001), size_t(3 << 20)}) {
    std::string content(size, '\0');
    for (size_t i = 0; i < size; i++)
      content[i] = static_cast<char>(i * 7 + size);
    std::string source = fFolder.Write("dense" + std::to_string(size), content);
    std::string copy = fFolder / ("copy" + std::to_string(size));
    ASSERT_EQ(Copy(source, copy), DataCopier::kCopied) << size;
    EXPECT_EQ(ReadWhole(copy), content) << size;
  }
}

TEST_F(DataCopierTest, SourceWithoutASizeIsReadToItsEnd)
{
  // Kernel files report size 0 but have contents.
  ASSERT_EQ(Copy("/proc/self/status", fFolder / "status"), DataCopier::kCopied);
  // The kernel writes this text anew for each reader, so the test looks for one field name instead
  // of comparing contents.
  EXPECT_NE(ReadWhole(fFolder / "status").find("Name:"), std::string::npos);
}

TEST_F(DataCopierTest, ReadAndWriteFailuresAreToldApart)
{
  // Opening this file works, but reading at offset 0 fails because nothing is mapped at address 0.
  EXPECT_EQ(Copy("/proc/self/mem", fFolder / "mem"), DataCopier::kReadError);

  std::string source = fFolder.Write("source", std::string(10000, 's'));
  int in = open(source.c_str(), O_RDONLY);
  // Every write to /dev/full fails with ENOSPC. The device already exists, so the fixture's Copy
  // with its O_EXCL cannot open it.
  int out = open("/dev/full", O_WRONLY);
  struct stat st;
  fstat(in, &st);
  EXPECT_EQ(fCopier.Copy(in, st, out), DataCopier::kWriteError);
  close(in);
  close(out);
}

// A small XFS file system with reflink, loop-mounted in folder for the life of the
// object; Mounted() is false where the machine cannot make one (not root, no mkfs.xfs,
// no loop devices).
class XfsImage {
public:
  explicit XfsImage(const TempFolder& folder) : fImage(folder / "xfs.img"), fMount(folder / "xfs")
  {
    if (geteuid() != 0 || system("command -v mkfs.xfs >/dev/null 2>&1") != 0)
      return;
    std::string make = "truncate -s 512M '" + fImage + "' && mkfs.xfs -q -m reflink=1 '" + fImage +
                       "' && mkdir '" + fMount + "' && mount -o loop '" + fImage + "' '" + fMount +
                       "' 2>/dev/null";
    fMounted = system(make.c_str()) == 0;
  }
  ~XfsImage()
  {
    // The image is unmounted before the temporary folder goes, as the test's local object is
    // destroyed before the fixture's members. Files below the mount must be closed by then, or
    // umount finds it busy.
    if (fMounted)
      fMounted = system(("umount '" + fMount + "'").c_str()) != 0;
  }
  bool Mounted() const { return fMounted; }
  std::string operator/(const std::string& name) const { return fMount + "/" + name; }

private:
  std::string fImage;
  std::string fMount;
  bool fMounted = false;
};

// True when the first extent of the file shares its blocks with another file.
bool FirstExtentShared(const std::string& path)
{
  int fd = open(path.c_str(), O_RDONLY);
  std::vector<char> buffer(sizeof(struct fiemap) + sizeof(struct fiemap_extent));
  auto* map = reinterpret_cast<struct fiemap*>(buffer.data());
  // Mapping the whole range finds the first extent with data even where the file starts with a
  // hole, as the sparse one here does up to 16 MiB.
  map->fm_length = FIEMAP_MAX_OFFSET;
  map->fm_extent_count = 1;
  bool shared = ioctl(fd, FS_IOC_FIEMAP, map) == 0 && map->fm_mapped_extents == 1 &&
                (map->fm_extents[0].fe_flags & FIEMAP_EXTENT_SHARED) != 0;
  close(fd);
  return shared;
}

TEST_F(DataCopierTest, WhereTheFileSystemClonesTheCopySharesTheBlocksAndKeepsTheHoles)
{
  XfsImage xfs(fFolder);
  if (!xfs.Mounted())
    GTEST_SKIP() << "no loop-mounted XFS image with reflink here (root, mkfs.xfs and loop "
                    "devices are needed)";
  std::string dense(3 << 20, '\0');
  for (size_t i = 0; i < dense.size(); i++)
    dense[i] = static_cast<char>(i * 13 + i / 4096);
  {
    int fd = open((xfs / "dense").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(write(fd, dense.data(), dense.size()), static_cast<ssize_t>(dense.size()));
    close(fd);
    fd = open((xfs / "sparse").c_str(), O_WRONLY | O_CREAT, 0644);
    pwrite(fd, dense.data(), 65536, 16 << 20);
    ftruncate(fd, 48 << 20);
    close(fd);
    // XFS puts off allocating blocks until data is flushed, and the checks on shared extents and
    // block counts depend on allocated blocks.
    sync();
  }
  ASSERT_EQ(Copy(xfs / "dense", xfs / "dense-copy"), DataCopier::kCopied);
  ASSERT_EQ(Copy(xfs / "sparse", xfs / "sparse-copy"), DataCopier::kCopied);
  EXPECT_EQ(ReadWhole(xfs / "dense-copy"), dense);
  EXPECT_TRUE(FirstExtentShared(xfs / "dense-copy"));
  EXPECT_EQ(ReadWhole(xfs / "sparse-copy"), ReadWhole(xfs / "sparse"));
  struct stat source;
  struct stat copy;
  ASSERT_EQ(stat((xfs / "sparse").c_str(), &source), 0);
  ASSERT_EQ(stat((xfs / "sparse-copy").c_str(), &copy), 0);
  EXPECT_EQ(copy.st_size, source.st_size);
  EXPECT_LE(copy.st_blocks, source.st_blocks);
  EXPECT_TRUE(FirstExtentShared(xfs / "sparse-copy"));
}

} // namespace
