/*
 * Checks listing, lookup, opening and creation through BDirectory against real entries in a
 * temporary folder that each test makes for itself. Listing goes through ReadAll, which drains the
 * directory and leaves it at its end, so a test has to rewind before it lists again. Results are
 * compared with the names the test wrote itself or with what plain system calls report.
 */
#include <Directory.h>

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <Entry.h>
#include <File.h>
#include <Path.h>
#include <SymLink.h>

#include "tests/platform/storage/TempFolder.h"

namespace {

// Calls GetNextDirents until it returns 0 and walks each batch by record length, since records
// differ in size with their names. A multiset keeps duplicates, so an entry returned twice at a
// batch border shows up.
std::multiset<std::string> ReadAll(BDirectory& dir, size_t bufferSize, int32 count)
{
  std::multiset<std::string> names;
  std::vector<char> buffer(bufferSize);
  auto* records = reinterpret_cast<struct dirent*>(buffer.data());
  int32 got;
  while ((got = dir.GetNextDirents(records, buffer.size(), count)) > 0) {
    EXPECT_LE(got, count);
    char* at = buffer.data();
    for (int32 i = 0; i < got; i++) {
      auto* record = reinterpret_cast<struct dirent*>(at);
      EXPECT_NE(record->d_ino, 0u);
      names.insert(record->d_name);
      at += record->d_reclen;
    }
  }
  EXPECT_EQ(got, 0);
  return names;
}

TEST(DirectoryTest, DirentsListEveryEntryInBatchesOfAnySize)
{
  TempFolder folder;
  std::multiset<std::string> expected = {".", ".."};
  for (int i = 0; i < 300; i++) {
    // The suffix runs from 0 to 39 characters, so records of many lengths meet the end of the
    // buffer at different places.
    std::string name = "entry-" + std::to_string(i) + std::string(i % 40, 'x');
    folder.Write(name, "");
    expected.insert(name);
  }
  BDirectory dir(folder.Path().c_str());
  ASSERT_EQ(dir.InitCheck(), B_OK);
  // Here the buffer limits a batch; below, it is first a count of 1 and then a count of 7 in a
  // large buffer.
  EXPECT_EQ(ReadAll(dir, 4096, INT32_MAX), expected);
  ASSERT_EQ(dir.Rewind(), B_OK);
  EXPECT_EQ(ReadAll(dir, 4096, 1), expected);
  ASSERT_EQ(dir.Rewind(), B_OK);
  EXPECT_EQ(ReadAll(dir, 65536, 7), expected);

  // A buffer too small for one record is an error, never an overrun.
  dir.Rewind();
  char tiny[8];
  EXPECT_LT(dir.GetNextDirents(reinterpret_cast<struct dirent*>(tiny), sizeof tiny), 0);
}

TEST(DirectoryTest, FindEntryDoesNotFollowLinks)
{
  TempFolder folder;
  ASSERT_EQ(symlink("nowhere", (folder / "Pn-Settings").c_str()), 0);
  BDirectory dir(folder.Path().c_str());
  BEntry entry;
  ASSERT_EQ(dir.FindEntry("Pn-Settings", &entry, false), B_OK);
  EXPECT_TRUE(entry.IsSymLink());
  // The link's target does not exist, so following it finds nothing, although the link itself is
  // there.
  EXPECT_EQ(dir.FindEntry("Pn-Settings", &entry, true), B_ENTRY_NOT_FOUND);
  EXPECT_EQ(dir.FindEntry("missing", &entry), B_ENTRY_NOT_FOUND);

  folder.Write("real", "");
  ASSERT_EQ(dir.FindEntry("real", &entry), B_OK);
  BPath path;
  ASSERT_EQ(entry.GetPath(&path), B_OK);
  EXPECT_EQ(std::string(path.Path()), folder / "real");
}

TEST(DirectoryTest, OpeningRefusesWhatIsNoFolder)
{
  TempFolder folder;
  folder.Write("file", "");
  EXPECT_EQ(BDirectory((folder / "file").c_str()).InitCheck(), B_NOT_A_DIRECTORY);
  EXPECT_EQ(BDirectory((folder / "missing").c_str()).InitCheck(), B_ENTRY_NOT_FOUND);

  BNode fileNode((folder / "file").c_str());
  BDirectory fromNode;
  // A node that is already open has to be checked for being a folder too, not only a path.
  EXPECT_EQ(fromNode.SetTo(&fileNode), B_NOT_A_DIRECTORY);
  BNode dirNode(folder.Path().c_str());
  EXPECT_EQ(fromNode.SetTo(&dirNode), B_OK);
  BEntry entry;
  EXPECT_EQ(fromNode.FindEntry("file", &entry), B_OK);
}

TEST(DirectoryTest, CreatesFoldersLinksAndFilesInside)
{
  TempFolder folder;
  BDirectory dir(folder.Path().c_str());
  BDirectory sub;
  ASSERT_EQ(dir.CreateDirectory("Plenna", &sub), B_OK);
  EXPECT_EQ(dir.CreateDirectory("Plenna", nullptr), B_FILE_EXISTS);
  BFile file;
  ASSERT_EQ(sub.CreateFile("2024.pn", &file), B_OK);
  EXPECT_EQ(file.Write("x", 1), 1);
  BSymLink link;
  ASSERT_EQ(dir.CreateSymLink("link", "Plenna/2024.pn", &link), B_OK);
  char text[64];
  // The length is that of the stored target: "Plenna/2024.pn" has 14 characters.
  EXPECT_EQ(link.ReadLink(text, sizeof text), 14);
  EXPECT_EQ(ReadWhole(folder / "link"), "x");
}

TEST(DirectoryTest, CreateDirectoryMakesEveryMissingFolderAndAcceptsExisting)
{
  TempFolder folder;
  std::string deep = folder / "a/b/c";
  EXPECT_EQ(create_directory(deep.c_str(), 0777), B_OK);
  struct stat st;
  ASSERT_EQ(stat(deep.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(create_directory(deep.c_str(), 0777), B_OK);
  // A trailing slash must not be taken for one more folder with an empty name.
  EXPECT_EQ(create_directory((deep + "/").c_str(), 0777), B_OK);
  folder.Write("plain", "");
  EXPECT_EQ(create_directory((folder / "plain").c_str(), 0777), B_NOT_A_DIRECTORY);
  EXPECT_NE(create_directory((folder / "plain/under").c_str(), 0777), B_OK);
  EXPECT_EQ(create_directory(nullptr, 0777), B_BAD_VALUE);
}

} // namespace
