#include "copytool/DataCopier.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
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
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    struct stat st;
    fstat(in, &st);
    DataCopier::Result result = copier.Copy(in, st, out);
    close(in);
    close(out);
    return result;
  }

  TempFolder folder;
  // A small buffer, so that a fallback copy needs many rounds.
  std::vector<char> buffer = std::vector<char>(4096);
  DataCopier copier{buffer.data(), buffer.size()};
};

TEST_F(DataCopierTest, SparseFileKeepsItsHolesAndItsBytes)
{
  std::string source = folder / "sparse";
  int fd = open(source.c_str(), O_WRONLY | O_CREAT, 0644);
  std::string data(100000, 'd');
  pwrite(fd, data.data(), data.size(), 10 << 20);
  pwrite(fd, data.data(), 7, 40 << 20);
  ftruncate(fd, 64 << 20); // ends in a hole
  close(fd);
  ASSERT_EQ(Copy(source, folder / "copy"), DataCopier::kCopied);
  struct stat a;
  struct stat b;
  stat(source.c_str(), &a);
  stat((folder / "copy").c_str(), &b);
  EXPECT_EQ(b.st_size, a.st_size);
  EXPECT_LE(b.st_blocks, a.st_blocks);
  EXPECT_EQ(read_whole(folder / "copy"), read_whole(source));
}

TEST_F(DataCopierTest, DenseFilesOfEverySizeArriveWhole)
{
  for (size_t size : {size_t(1), size_t(4095), size_t(4096), size_t(1000001), size_t(3 << 20)}) {
    std::string content(size, '\0');
    for (size_t i = 0; i < size; i++)
      content[i] = static_cast<char>(i * 7 + size);
    std::string source = folder.Write("dense" + std::to_string(size), content);
    std::string copy = folder / ("copy" + std::to_string(size));
    ASSERT_EQ(Copy(source, copy), DataCopier::kCopied) << size;
    EXPECT_EQ(read_whole(copy), content) << size;
  }
}

TEST_F(DataCopierTest, SourceWithoutASizeIsReadToItsEnd)
{
  // Kernel files report size 0 but have contents.
  ASSERT_EQ(Copy("/proc/self/status", folder / "status"), DataCopier::kCopied);
  EXPECT_NE(read_whole(folder / "status").find("Name:"), std::string::npos);
}

TEST_F(DataCopierTest, ReadAndWriteFailuresAreToldApart)
{
  EXPECT_EQ(Copy("/proc/self/mem", folder / "mem"), DataCopier::kReadError);

  std::string source = folder.Write("source", std::string(10000, 's'));
  int in = open(source.c_str(), O_RDONLY);
  int out = open("/dev/full", O_WRONLY);
  struct stat st;
  fstat(in, &st);
  EXPECT_EQ(copier.Copy(in, st, out), DataCopier::kWriteError);
  close(in);
  close(out);
}

} // namespace
