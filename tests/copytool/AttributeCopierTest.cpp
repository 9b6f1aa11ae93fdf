/*
 * Copies attributes between real files through BNode and checks what arrived, mostly with raw
 * getxattr calls, so that the stored bytes themselves are compared. SetUp gives each test a source
 * file in its own temporary folder; the test then puts attributes on it, picks a target and looks
 * at the status Copy returns. A named pipe stands in for a target that refuses attributes.
 */
#include "copytool/AttributeCopier.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <AttributeStore.h>
#include <Node.h>

#include "tests/platform/storage/TempFolder.h"

namespace {

// The attribute store this user's spilled values go to.
std::string OwnStore()
{
  return AttributeStore::FolderNameFor(geteuid());
}

class AttributeCopierTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    fSource = fFolder.Write("source", "s");
    // A skip raised in SetUp keeps the test body from running, so the tests need not check for
    // attribute support themselves.
    if (setxattr(fSource.c_str(), "user.probe", "1", 1, 0) != 0)
      GTEST_SKIP() << "the test folder's file system refuses user extended attributes: "
                   << fFolder.Path();
    // The probe must go, or it would be copied along and would be one more user attribute for the
    // pipe to refuse.
    removexattr(fSource.c_str(), "user.probe");
  }

  TempFolder fFolder;
  std::string fSource;
  AttributeCopier fCopier;
};

TEST_F(AttributeCopierTest, EveryUserAttributeIsCopiedByteForByte)
{
  // The length is given because the value holds a zero byte: four letters, the zero and 0xff make
  // 6, where a plain C string would end after 4.
  const std::string typed = std::string("RAWT\0\xff", 6);
  setxattr(fSource.c_str(), "user.be.styles", typed.data(), typed.size(), 0);
  // An empty value is still an attribute; the copy must have it with length 0, where a missing one
  // would give -1.
  setxattr(fSource.c_str(), "user.other", "", 0, 0);
  std::string target = fFolder.Write("target", "");
  {
    BNode from(fSource.c_str());
    BNode to(target.c_str());
    EXPECT_EQ(fCopier.Copy(from, to, true), AttributeCopier::kCopied);
  }
  char value[16];
  ASSERT_EQ(getxattr(target.c_str(), "user.be.styles", value, sizeof value), 6);
  EXPECT_EQ(std::string(value, 6), typed);
  EXPECT_EQ(getxattr(target.c_str(), "user.other", value, sizeof value), 0);
}

TEST_F(AttributeCopierTest, RefusedUserAttributeFailsWithItsTypedName)
{
  // Four bytes of type and one of value. The failure is reported under the name without its
  // "user.be." prefix.
  setxattr(fSource.c_str(), "user.be.styles", "RAWTx", 5, 0);
  // A named pipe takes no user attributes.
  std::string pipe = fFolder / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  BNode from(fSource.c_str());
  BNode to(pipe.c_str());
  EXPECT_EQ(fCopier.Copy(from, to, true), AttributeCopier::kWriteError);
  EXPECT_EQ(fCopier.FailedName(), "styles");
}

TEST_F(AttributeCopierTest, RefusedPrivilegedAttributeIsNoFailure)
{
  if (setxattr(fSource.c_str(), "trusted.mark", "m", 1, 0) != 0)
    GTEST_SKIP() << "this process may not set trusted attributes";
  std::string pipe = fFolder / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // The source has no user attribute here, so a refusal can come from trusted.mark alone.
  BNode from(fSource.c_str());
  BNode to(pipe.c_str());
  // A pipe refuses trusted attributes only where the kernel says so; either way the
  // copy must not fail on them.
  EXPECT_EQ(fCopier.Copy(from, to, true), AttributeCopier::kCopied);
}

// A reference means something only beside the store it points into: the value itself
// is copied, and the target's folder gets a store of its own.
TEST_F(AttributeCopierTest, StoredValuesAreCopiedAsValuesAndUnreadableOnesAreNamed)
{
  // Larger than the 64 KiB Linux allows for one extended attribute, so the value cannot sit on the
  // file whole and has to go to the store.
  const std::string big(300000, 'v');
  {
    BNode node(fSource.c_str());
    ASSERT_EQ(node.WriteAttr("styles", B_RAW_TYPE, 0, big.data(), big.size()),
              static_cast<ssize_t>(big.size()));
  }
  std::string target = fFolder.Write("sub/target", "");
  {
    BNode from(fSource.c_str());
    BNode to(target.c_str());
    ASSERT_EQ(fCopier.Copy(from, to, true), AttributeCopier::kCopied);
  }
  BNode copy(target.c_str());
  std::string back(big.size(), '\0');
  EXPECT_EQ(copy.ReadAttr("styles", B_RAW_TYPE, 0, back.data(), back.size()),
            static_cast<ssize_t>(big.size()));
  EXPECT_EQ(back, big);
  EXPECT_TRUE(std::filesystem::is_directory(fFolder / ("sub/" + OwnStore())));

  // With its store gone, the value cannot be read: everything else is still copied.
  setxattr(fSource.c_str(), "user.be.lenStyles", "LONG\x04\0\0\0", 8, 0);
  setxattr(fSource.c_str(), "user.origin", "here", 4, 0);
  // This looks at the top level alone: the source's store goes, while the one under sub stays.
  for (const auto& entry : std::filesystem::directory_iterator(fFolder.Path()))
    if (entry.path().filename().string().rfind(".be-attrs", 0) == 0)
      std::filesystem::remove_all(entry.path());
  std::string second = fFolder.Write("sub/second", "");
  {
    BNode from(fSource.c_str());
    BNode to(second.c_str());
    EXPECT_EQ(fCopier.Copy(from, to, true), AttributeCopier::kUnreadable);
  }
  // The attribute that was lost is listed by its typed name, and the two small ones set above
  // still arrive.
  EXPECT_EQ(fCopier.Unreadable(), std::vector<std::string>{"styles"});
  char value[16];
  EXPECT_EQ(getxattr(second.c_str(), "user.be.lenStyles", value, sizeof value), 8);
  EXPECT_EQ(getxattr(second.c_str(), "user.origin", value, sizeof value), 4);
  // No reference may be left on the target either, since it would point to a value that is not
  // there.
  EXPECT_LT(getxattr(second.c_str(), "user.be.styles", value, sizeof value), 0);
}

} // namespace
