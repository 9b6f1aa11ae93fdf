/*
 * Checks how BPath joins, tidies and completes path text. Apart from the relative case, which
 * needs a real working directory, the paths need not exist.
 */
#include <Path.h>

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/platform/storage/TempFolder.h"

namespace {

TEST(PathTest, AppendBuildsAFolderInsideAnother)
{
  BPath path("/home/user/.config");
  ASSERT_EQ(path.InitCheck(), B_OK);
  EXPECT_EQ(path.Append("Plenna"), B_OK);
  EXPECT_STREQ(path.Path(), "/home/user/.config/Plenna");
  EXPECT_STREQ(path.Leaf(), "Plenna");
  // An absolute leaf is refused, and the refusal leaves the earlier text as it was.
  EXPECT_EQ(path.Append("/absolute"), B_BAD_VALUE);
  EXPECT_STREQ(path.Path(), "/home/user/.config/Plenna");
  BPath parent;
  ASSERT_EQ(path.GetParent(&parent), B_OK);
  EXPECT_STREQ(parent.Path(), "/home/user/.config");
}

TEST(PathTest, TextIsTidiedAndMadeAbsolute)
{
  struct Case {
    const char* dir;
    const char* leaf;
    const char* expected;
  };
  // Doubled and trailing slashes and "." parts go away, but the root keeps its single slash.
  const Case cases[] = {
      {"/a//b/", nullptr, "/a/b"},
      {"/a/./b", "c", "/a/b/c"},
      {"/", nullptr, "/"},
      {"/", "x", "/x"},
  };
  for (const Case& c : cases) {
    BPath path(c.dir, c.leaf);
    EXPECT_STREQ(path.Path(), c.expected) << c.dir;
  }
  TempFolder folder;
  std::string here = std::filesystem::current_path();
  ASSERT_EQ(chdir(folder.Path().c_str()), 0);
  BPath relative("sub", "leaf");
  // Going back before the comparison shows that the path was completed when it was built. It also
  // leaves the folder before it is deleted.
  ASSERT_EQ(chdir(here.c_str()), 0);
  EXPECT_EQ(std::string(relative.Path()), folder / "sub/leaf");
}

TEST(PathTest, UninitialisedPathHasNoText)
{
  BPath path;
  EXPECT_EQ(path.InitCheck(), B_NO_INIT);
  // Null, not an empty string, so callers must check before using the text.
  EXPECT_EQ(path.Path(), nullptr);
  EXPECT_EQ(path.Append("x"), B_NO_INIT);
  EXPECT_EQ(BPath("/a", "/b").InitCheck(), B_BAD_VALUE);
}

} // namespace
