/*
 * Checks that BSymLink returns a link's text unchanged, with its length, and refuses a buffer too
 * small to hold it with its closing NUL.
 */
#include <SymLink.h>

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/platform/storage/TempFolder.h"

namespace {

TEST(SymLinkTest, ReadLinkGivesTheTextExactly)
{
  TempFolder folder;
  // The targets need not exist: the text is read, not followed. The 900 characters rule out a
  // short fixed buffer inside.
  for (const std::string& text : std::vector<std::string>{"../up/there", "/absolute/path",
                                                          "dangling", std::string(900, 'n')}) {
    std::string link = folder / "link";
    // Fails harmlessly in the first round; later rounds need it because symlink will not replace
    // an existing name.
    unlink(link.c_str());
    ASSERT_EQ(symlink(text.c_str(), link.c_str()), 0);
    BSymLink node(link.c_str());
    ASSERT_EQ(node.InitCheck(), B_OK);
    char buffer[B_PATH_NAME_LENGTH];
    EXPECT_EQ(node.ReadLink(buffer, sizeof buffer), static_cast<ssize_t>(text.size()));
    // Compares up to a NUL, so ReadLink must have written one after the text.
    EXPECT_EQ(buffer, text);
  }
}

TEST(SymLinkTest, TooSmallBufferAndNonLinksAreRefused)
{
  TempFolder folder;
  ASSERT_EQ(symlink("twelve chars", (folder / "link").c_str()), 0);
  BSymLink link((folder / "link").c_str());
  // Room for the 12 characters but not for the NUL, which is refused and not cut short. One byte
  // more is enough.
  char buffer[12];
  EXPECT_EQ(link.ReadLink(buffer, sizeof buffer), B_BUFFER_OVERFLOW);
  char fits[13];
  EXPECT_EQ(link.ReadLink(fits, sizeof fits), 12);

  folder.Write("file", "");
  BSymLink file((folder / "file").c_str());
  EXPECT_EQ(file.ReadLink(fits, sizeof fits), B_BAD_VALUE);
}

} // namespace
