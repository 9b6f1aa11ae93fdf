#include "copytool/AttributeCopier.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "tests/platform/storage/TempFolder.h"

namespace {

class AttributeCopierTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    source = folder.Write("source", "s");
    if (setxattr(source.c_str(), "user.probe", "1", 1, 0) != 0)
      GTEST_SKIP() << "the test folder's file system refuses user extended attributes: "
                   << folder.Path();
    removexattr(source.c_str(), "user.probe");
  }

  TempFolder folder;
  std::string source;
  AttributeCopier copier;
};

TEST_F(AttributeCopierTest, EveryUserAttributeIsCopiedByteForByte)
{
  const std::string typed = std::string("RAWT\0\xff", 6);
  setxattr(source.c_str(), "user.be.styles", typed.data(), typed.size(), 0);
  setxattr(source.c_str(), "user.other", "", 0, 0);
  std::string target = folder.Write("target", "");
  int from = open(source.c_str(), O_RDONLY);
  int to = open(target.c_str(), O_RDONLY);
  EXPECT_EQ(copier.Copy(from, to), AttributeCopier::kCopied);
  close(from);
  close(to);
  char value[16];
  ASSERT_EQ(getxattr(target.c_str(), "user.be.styles", value, sizeof value), 6);
  EXPECT_EQ(std::string(value, 6), typed);
  EXPECT_EQ(getxattr(target.c_str(), "user.other", value, sizeof value), 0);
}

TEST_F(AttributeCopierTest, RefusedUserAttributeFailsWithItsTypedName)
{
  setxattr(source.c_str(), "user.be.styles", "RAWTx", 5, 0);
  // A named pipe takes no user attributes.
  std::string pipe = folder / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  int from = open(source.c_str(), O_RDONLY);
  int to = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  EXPECT_EQ(copier.Copy(from, to), AttributeCopier::kWriteError);
  EXPECT_EQ(copier.FailedName(), "styles");
  close(from);
  close(to);
}

TEST_F(AttributeCopierTest, RefusedPrivilegedAttributeIsNoFailure)
{
  if (setxattr(source.c_str(), "trusted.mark", "m", 1, 0) != 0)
    GTEST_SKIP() << "this process may not set trusted attributes";
  std::string pipe = folder / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  int from = open(source.c_str(), O_RDONLY);
  int to = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  // A pipe refuses trusted attributes only where the kernel says so; either way the
  // copy must not fail on them.
  EXPECT_EQ(copier.Copy(from, to), AttributeCopier::kCopied);
  close(from);
  close(to);
}

} // namespace
