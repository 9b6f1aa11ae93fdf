/*
 * Checks how BEntry resolves paths, refs and links, and how it follows its file through a rename
 * and a removal. Each test builds real files in a temporary folder of its own. An entry stands for
 * a name in a folder, so its validity and the existence of the file are checked separately.
 */
#include <Entry.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <Directory.h>
#include <EntryRef.h>
#include <Path.h>

#include "tests/platform/storage/TempFolder.h"

namespace {

TEST(EntryTest, DroppedRefGivesItsLeafName)
{
  TempFolder folder;
  std::string path = folder.Write("notes.txt", "dropped");
  entry_ref ref(path);
  BEntry entry(&ref, false);
  ASSERT_EQ(entry.InitCheck(), B_OK);
  EXPECT_TRUE(entry.Exists());
  char name[B_FILE_NAME_LENGTH];
  ASSERT_EQ(entry.GetName(name), B_OK);
  EXPECT_STREQ(name, "notes.txt");
  entry_ref back;
  ASSERT_EQ(entry.GetRef(&back), B_OK);
  EXPECT_EQ(back, ref);
}

TEST(EntryTest, LinkIsTheLinkUnlessTraversed)
{
  TempFolder folder;
  folder.Write("target.txt", "");
  ASSERT_EQ(symlink("target.txt", (folder / "alias").c_str()), 0);
  char name[B_FILE_NAME_LENGTH];
  BEntry plain((folder / "alias").c_str(), false);
  EXPECT_TRUE(plain.IsSymLink());
  plain.GetName(name);
  EXPECT_STREQ(name, "alias");
  // With traversal the entry becomes the target, so its name is the target's and no longer the
  // link's.
  BEntry followed((folder / "alias").c_str(), true);
  EXPECT_TRUE(followed.IsFile());
  followed.GetName(name);
  EXPECT_STREQ(name, "target.txt");
}

TEST(EntryTest, MissingEntryInAnExistingFolderIsValidButAbsent)
{
  TempFolder folder;
  BEntry entry((folder / "not-yet").c_str());
  EXPECT_EQ(entry.InitCheck(), B_OK);
  EXPECT_FALSE(entry.Exists());
  // The folder itself is missing here, so there is nothing the name could belong to and the entry
  // is invalid.
  BEntry orphan((folder / "no/folder").c_str());
  EXPECT_EQ(orphan.InitCheck(), B_ENTRY_NOT_FOUND);
  BEntry none;
  char name[B_FILE_NAME_LENGTH];
  EXPECT_EQ(none.GetName(name), B_NO_INIT);
}

TEST(EntryTest, RelativeAndDottedPathsResolveToTheFolder)
{
  TempFolder folder;
  folder.Write("sub/file", "");
  // The dots are resolved away, so the path that comes back is the plain one.
  BEntry entry((folder / "sub/../sub/./file").c_str());
  BPath path;
  ASSERT_EQ(entry.GetPath(&path), B_OK);
  EXPECT_EQ(std::string(path.Path()), folder / "sub/file");
  BEntry parent;
  ASSERT_EQ(entry.GetParent(&parent), B_OK);
  EXPECT_TRUE(parent.IsDirectory());
}

TEST(EntryTest, RenameRespectsClobberAndRemoveDeletes)
{
  TempFolder folder;
  folder.Write("a", "A");
  folder.Write("b", "B");
  BEntry entry((folder / "a").c_str());
  EXPECT_EQ(entry.Rename("b", false), B_FILE_EXISTS);
  EXPECT_EQ(entry.Rename("c", false), B_OK);
  EXPECT_EQ(ReadWhole(folder / "c"), "A");
  // The entry now stands for "c", the name from the rename before, and replaces "b", whose content
  // turns from "B" to "A".
  EXPECT_EQ(entry.Rename("b", true), B_OK);
  EXPECT_EQ(ReadWhole(folder / "b"), "A");
  char name[B_FILE_NAME_LENGTH];
  entry.GetName(name);
  EXPECT_STREQ(name, "b");
  EXPECT_EQ(entry.Remove(), B_OK);
  EXPECT_FALSE(entry.Exists());
}

} // namespace
