/*
 * Runs BNode against real files in a temporary folder and checks typed attributes, the way a node
 * is opened, and locking. The attribute tests write through the node and then look either through
 * the typed calls or through the system's own extended attribute calls, which show the stored form
 * and also plant values from other programs. The opening tests use links, pipes and a device to
 * show when a node is held by path only. The fixture skips its tests where the file system takes
 * no user attributes.
 */
#include <Node.h>

#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <vector>

#include <Directory.h>
#include <File.h>

#include "tests/platform/storage/TempFolder.h"

namespace {

class NodeTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    path = fFolder.Write("year.pnj", "text");
    if (setxattr(path.c_str(), "user.probe", "1", 1, 0) != 0)
      GTEST_SKIP() << "the test folder's file system refuses user extended attributes: "
                   << fFolder.Path();
    removexattr(path.c_str(), "user.probe");
  }

  std::vector<unsigned char> RawValue(const char* name)
  {
    // Enough for the short values used here. A value over 256 bytes makes getxattr fail and comes
    // back empty, just as a missing attribute does.
    std::vector<unsigned char> value(256);
    ssize_t size = getxattr(path.c_str(), name, value.data(), value.size());
    value.resize(size < 0 ? 0 : size);
    return value;
  }

  TempFolder fFolder;
  std::string path;
};

TEST_F(NodeTest, TypedAttributeRoundTripsWithTypeAndBytes)
{
  BNode node(path.c_str());
  ASSERT_EQ(node.InitCheck(), B_OK);
  // The zero byte inside and the bytes above 0x7f show that values are handled by length, not as
  // text that ends at the first zero.
  const char styles[] = {'\x01', '\0', '\x7f', '\xff', 'z'};
  int32 length = 5;
  EXPECT_EQ(node.WriteAttr("styles", B_RAW_TYPE, 0, styles, sizeof styles), 5);
  EXPECT_EQ(node.WriteAttr("lenStyles", B_INT32_TYPE, 0, &length, sizeof length), 4);

  char back[16] = {};
  // The buffer holds 16 bytes, the value 5: the result is the number of bytes the value has.
  EXPECT_EQ(node.ReadAttr("styles", B_RAW_TYPE, 0, back, sizeof back), 5);
  EXPECT_EQ(std::memcmp(back, styles, 5), 0);
  int32 lengthBack = 0;
  EXPECT_EQ(node.ReadAttr("lenStyles", B_INT32_TYPE, 0, &lengthBack, 4), 4);
  EXPECT_EQ(lengthBack, 5);

  attr_info info;
  ASSERT_EQ(node.GetAttrInfo("styles", &info), B_OK);
  EXPECT_EQ(info.type, B_RAW_TYPE);
  EXPECT_EQ(info.size, 5);
  ASSERT_EQ(node.GetAttrInfo("lenStyles", &info), B_OK);
  EXPECT_EQ(info.type, B_INT32_TYPE);
  EXPECT_EQ(info.size, 4);
}

TEST_F(NodeTest, OnDiskFormIsPrefixedNameAndBigEndianTypeCode)
{
  BNode node(path.c_str());
  node.WriteAttr("styles", B_RAW_TYPE, 0, "ab", 2);
  std::vector<unsigned char> raw = RawValue("user.be.styles");
  // Four bytes of type code, then the two of the value, with no length or terminator between or
  // after them.
  EXPECT_EQ(std::string(raw.begin(), raw.end()), "RAWTab");
  int32 value = 0x01020304;
  node.WriteAttr("lenStyles", B_INT32_TYPE, 0, &value, 4);
  raw = RawValue("user.be.lenStyles");
  // Four bytes of type code and four of the number. Only the code is compared, not the order of
  // the number's bytes.
  ASSERT_EQ(raw.size(), 8u);
  EXPECT_EQ(std::string(raw.begin(), raw.begin() + 4), "LONG");
}

TEST_F(NodeTest, MissingAttributeReadsAsEntryNotFound)
{
  BNode node(path.c_str());
  char buffer[4];
  EXPECT_EQ(node.ReadAttr("lenStyles", B_INT32_TYPE, 0, buffer, 4), B_ENTRY_NOT_FOUND);
  attr_info info;
  EXPECT_EQ(node.GetAttrInfo("lenStyles", &info), B_ENTRY_NOT_FOUND);
  EXPECT_EQ(node.RemoveAttr("lenStyles"), B_ENTRY_NOT_FOUND);
}

TEST_F(NodeTest, WriteAtZeroReplacesWholeAttributeAndFurtherInKeepsTheStart)
{
  BNode node(path.c_str());
  node.WriteAttr("styles", B_RAW_TYPE, 0, "long value", 10);
  // At offset 0 nothing of the ten bytes before survives, so the next read gives 2 and not 10.
  node.WriteAttr("styles", B_RAW_TYPE, 0, "ab", 2);
  char buffer[16] = {};
  EXPECT_EQ(node.ReadAttr("styles", B_RAW_TYPE, 0, buffer, sizeof buffer), 2);
  // Offset 2 is the end of "ab", so the write appends and makes "abcd". Its result counts the
  // bytes passed in, 2, not the new length of 4.
  EXPECT_EQ(node.WriteAttr("styles", B_RAW_TYPE, 2, "cd", 2), 2);
  EXPECT_EQ(node.ReadAttr("styles", B_RAW_TYPE, 0, buffer, sizeof buffer), 4);
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  EXPECT_EQ(node.ReadAttr("styles", B_RAW_TYPE, 1, buffer, 2), 2);
  EXPECT_EQ(std::string(buffer, 2), "bc");
  // An offset past the end of the four bytes reads 0 bytes and is not an error.
  EXPECT_EQ(node.ReadAttr("styles", B_RAW_TYPE, 9, buffer, 2), 0);
}

TEST_F(NodeTest, ListingShowsTypedAttributesOnlyAndLeavesForeignOnesAlone)
{
  setxattr(path.c_str(), "user.xdg.comment", "hi", 2, 0);
  setxattr(path.c_str(), "user.be.", "RAWT", 4, 0); // no name: not a typed attribute
  BNode node(path.c_str());
  node.WriteAttr("styles", B_RAW_TYPE, 0, "x", 1);
  node.WriteAttr("lenStyles", B_INT32_TYPE, 0, "\0\0\0\1", 4);

  std::vector<std::string> names;
  char name[B_ATTR_NAME_LENGTH];
  while (node.GetNextAttrName(name) == B_OK)
    names.push_back(name);
  // The order in which attributes are listed is not part of what is tested.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"lenStyles", "styles"}));

  // The loop above ran to the end of the list, so without the rewind the next call would not find
  // a name.
  EXPECT_EQ(node.RewindAttrs(), B_OK);
  EXPECT_EQ(node.GetNextAttrName(name), B_OK);
  ASSERT_EQ(node.RemoveAttr("styles"), B_OK);
  EXPECT_EQ(RawValue("user.xdg.comment").size(), 2u);
}

TEST_F(NodeTest, ForeignValueTooShortForATypeCodeIsBadData)
{
  // Two bytes cannot hold the four of a type code. The value must be reported as damaged, not as
  // missing or empty.
  setxattr(path.c_str(), "user.be.odd", "ab", 2, 0);
  BNode node(path.c_str());
  char buffer[4];
  EXPECT_EQ(node.ReadAttr("odd", B_RAW_TYPE, 0, buffer, 4), B_BAD_DATA);
}

TEST_F(NodeTest, RefusedAttributesGiveAnErrorTheCallerSees)
{
  // User attributes belong to files and folders only; a named pipe refuses them.
  std::string pipe = fFolder / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  BNode node(pipe.c_str());
  ASSERT_EQ(node.InitCheck(), B_OK);
  // The node opens without an error, so the refusal has to come from the write itself. Any
  // negative code will do.
  EXPECT_LT(node.WriteAttr("styles", B_RAW_TYPE, 0, "x", 1), 0);

  BNode unset;
  EXPECT_LT(unset.WriteAttr("styles", B_RAW_TYPE, 0, "x", 1), 0);
  EXPECT_EQ(unset.Lock(), B_NO_INIT);
}

TEST_F(NodeTest, LinkIsOpenedAsItselfNotItsTarget)
{
  std::string link = fFolder / "link";
  // The target is relative and resolves against the folder the link lies in, so the link leads to
  // the fixture's file.
  ASSERT_EQ(symlink("year.pnj", link.c_str()), 0);
  BNode node(link.c_str());
  ASSERT_EQ(node.InitCheck(), B_OK);
  EXPECT_TRUE(node.IsSymLink());
  EXPECT_TRUE(node.IsPathOnly());
  EXPECT_LT(node.WriteAttr("styles", B_RAW_TYPE, 0, "x", 1), 0);
  // RawValue reads the link's target, so this shows that the refused write did not reach it
  // through the link.
  EXPECT_TRUE(RawValue("user.be.styles").empty());

  BNode missing((fFolder / "nothing").c_str());
  EXPECT_EQ(missing.InitCheck(), B_ENTRY_NOT_FOUND);
}

TEST_F(NodeTest, SpecialFilesAreLookedAtButNeverOpened)
{
  // Opening a device can act on it, and opening a pipe can wait for a writer.
  std::string pipe = fFolder / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& special : {pipe, std::string("/dev/null")}) {
    BNode node(special.c_str());
    ASSERT_EQ(node.InitCheck(), B_OK) << special;
    EXPECT_TRUE(node.IsPathOnly()) << special;
    EXPECT_FALSE(node.IsFile()) << special;
    struct stat st;
    EXPECT_EQ(node.GetStat(&st), B_OK);
  }
  BNode file(path.c_str());
  EXPECT_FALSE(file.IsPathOnly());
}

TEST_F(NodeTest, DirectoryRecordOpensItsEntryAndAWrongKindIsCaught)
{
  std::string pipe = fFolder / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  ASSERT_EQ(symlink("year.pnj", (fFolder / "link").c_str()), 0);
  BDirectory dir(fFolder.Path().c_str());
  // One record as a folder listing would hand it out, with the kind it claims and what the node
  // must turn out to be.
  struct Case {
    const char* name;
    unsigned char type;
    bool pathOnly;
    bool isFile;
  };
  // The records claim a kind; what is really there decides.
  const Case cases[] = {
      {"year.pnj", DT_REG, false, true}, {"year.pnj", DT_UNKNOWN, false, true},
      {"pipe", DT_REG, true, false},     {"link", DT_REG, true, false},
      {"link", DT_DIR, true, false},     {".", DT_DIR, false, false},
  };
  for (const Case& c : cases) {
    // Zeroed first, so that the fields other than kind and name carry no leftover values.
    struct dirent record {};
    record.d_type = c.type;
    std::strcpy(record.d_name, c.name);
    BNode node;
    ASSERT_EQ(node.SetTo(&dir, &record), B_OK) << c.name;
    // The pipe and the link claim to be regular files and still end as path only, while a file of
    // unknown kind opens in full. The folder "." opens in full too, but is not a file.
    EXPECT_EQ(node.IsPathOnly(), c.pathOnly) << c.name << " as " << int(c.type);
    EXPECT_EQ(node.IsFile(), c.isFile) << c.name;
  }
}

TEST_F(NodeTest, LockIsExclusiveUntilUnlocked)
{
  BNode first(path.c_str());
  BNode second(path.c_str());
  EXPECT_EQ(first.Lock(), B_OK);
  // The second node gets an error at once instead of waiting. Both nodes are in one process, so
  // the lock belongs to the node that took it and not to the process.
  EXPECT_EQ(second.Lock(), B_BUSY);
  EXPECT_EQ(first.Unlock(), B_OK);
  EXPECT_EQ(second.Lock(), B_OK);
}

} // namespace
