/*
 * Runs BFile, BDirectory::CreateFile and the whole-file helpers against real files on disk. Each
 * test builds its own TempFolder, fills it by plain streams or system calls, opens something in it
 * and compares exact status codes or byte counts. Content is mostly read back with ReadWhole,
 * which uses a standard stream, so a fault in BFile's own reading cannot hide a fault in its
 * writing. The tests share no state and may run in any order.
 */
#include <File.h>

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <Directory.h>
#include <WholeFile.h>

#include "tests/platform/storage/TempFolder.h"

namespace {

TEST(FileTest, OpenModesGiveTheStatusCallersRelyOn)
{
  TempFolder folder;
  folder.Write("old", "x");
  BDirectory dir(folder.Path().c_str());
  ASSERT_EQ(dir.InitCheck(), B_OK);
  struct Case {
    const char* name;
    uint32 mode;
    status_t expected;
  };
  // The rows run in order against one folder. The second "missing" row would find a file if the
  // first had created one, so together they show that write access without B_CREATE_FILE makes
  // nothing. B_FAIL_IF_EXISTS refuses "old" but lets "new2" through, as nothing has that name yet.
  const Case cases[] = {
      {"missing", B_READ_WRITE, B_ENTRY_NOT_FOUND},
      {"missing", B_READ_ONLY, B_ENTRY_NOT_FOUND},
      {"old", B_READ_WRITE, B_OK},
      {"old", B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS, B_FILE_EXISTS},
      {"new", B_READ_WRITE | B_CREATE_FILE, B_OK},
      {"new2", B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS, B_OK},
      {".", B_READ_ONLY, B_IS_A_DIRECTORY},
  };
  for (const Case& c : cases) {
    BFile file(&dir, c.name, c.mode);
    EXPECT_EQ(file.InitCheck(), c.expected) << c.name << " mode " << c.mode;
  }
  BFile readOnly(&dir, "old", B_READ_ONLY);
  EXPECT_TRUE(readOnly.IsReadable());
  EXPECT_FALSE(readOnly.IsWritable());
  // Fixes just the sign: a refused write gives a negative status in place of a byte count.
  EXPECT_LT(readOnly.Write("y", 1), 0);
}

TEST(FileTest, ReadWriteSeekAndSetSizeCutTheTail)
{
  TempFolder folder;
  BFile file((folder / "2024.pnj").c_str(), B_READ_WRITE | B_CREATE_FILE);
  ASSERT_EQ(file.InitCheck(), B_OK);
  // The text has 17 characters; the eighteenth byte is the literal's closing NUL.
  EXPECT_EQ(file.Write("a long first text", 18), 18);
  EXPECT_EQ(file.Seek(0, SEEK_SET), 0);
  EXPECT_EQ(file.Write("short", 5), 5);
  EXPECT_EQ(file.Position(), 5);
  // Writing 5 bytes over the first 18 leaves 13 old ones behind them. Without this cut the later
  // read would return 18 bytes, not 5.
  EXPECT_EQ(file.SetSize(5), B_OK);
  // Starts at a value no file can have, so a GetSize that leaves it alone is noticed.
  off_t size = -1;
  EXPECT_EQ(file.GetSize(&size), B_OK);
  EXPECT_EQ(size, 5);

  char buffer[32] = {};
  EXPECT_EQ(file.Seek(0, SEEK_SET), 0);
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 5);
  EXPECT_EQ(std::string(buffer, 5), "short");
  // The position is now at the end, where a read gives 0 and not an error.
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0);
  // Takes its own offset: the file position stands at 5, yet bytes 1 to 3 of "short" come back.
  EXPECT_EQ(file.ReadAt(1, buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "hor");
  EXPECT_EQ(ReadWhole(folder / "2024.pnj"), "short");
}

TEST(FileTest, CreateFileEmptiesAnExistingFileUnlessAskedToFail)
{
  TempFolder folder;
  folder.Write("Pn-Settings", "old contents");
  BDirectory dir(folder.Path().c_str());
  BFile file;
  // With true as the last argument an existing name is refused, and the refusal must come before
  // anything is truncated, as the next check shows.
  EXPECT_EQ(dir.CreateFile("Pn-Settings", &file, true), B_FILE_EXISTS);
  EXPECT_EQ(ReadWhole(folder / "Pn-Settings"), "old contents");
  // With false the same call succeeds, empties the file and leaves it open for writing.
  EXPECT_EQ(dir.CreateFile("Pn-Settings", &file, false), B_OK);
  EXPECT_TRUE(file.IsWritable());
  EXPECT_EQ(ReadWhole(folder / "Pn-Settings"), "");
}

TEST(FileTest, SaveThroughTemporaryFileAndRenameKeepsTypedAttributes)
{
  TempFolder folder;
  std::string target = folder.Write("2024.pnj", "old text");
  BDirectory dir(folder.Path().c_str());
  // The new file lies in the target's own folder, because rename cannot move a file across file
  // systems.
  BFile temp(&dir, ".2024.pnj.new", B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS);
  ASSERT_EQ(temp.InitCheck(), B_OK);
  ASSERT_EQ(temp.Write("new text", 8), 8);
  // The attribute goes on before the rename. It belongs to the file and not to its name, so it
  // moves along when the name changes.
  ssize_t written = temp.WriteAttr("styles", B_RAW_TYPE, 0, "runs", 4);
  if (written < 0)
    GTEST_SKIP() << "the test folder's file system refuses extended attributes";
  ASSERT_EQ(temp.Sync(), B_OK);
  ASSERT_EQ(std::rename((folder / ".2024.pnj.new").c_str(), target.c_str()), 0);

  // Opened by name after the rename, so this is the new file and not the one it replaced.
  BFile saved(target.c_str(), B_READ_ONLY);
  char runs[8] = {};
  // Gives 4 although 8 bytes were offered: the count is that of the stored value.
  EXPECT_EQ(saved.ReadAttr("styles", B_RAW_TYPE, 0, runs, sizeof runs), 4);
  EXPECT_EQ(std::string(runs, 4), "runs");
  EXPECT_EQ(ReadWhole(target), "new text");
}

TEST(FileTest, OpeningFollowsLinks)
{
  TempFolder folder;
  folder.Write("real", "through the link");
  // A relative link text is resolved from the folder that holds the link, not from the working
  // directory.
  ASSERT_EQ(symlink("real", (folder / "link").c_str()), 0);
  BFile file((folder / "link").c_str(), B_READ_ONLY);
  ASSERT_EQ(file.InitCheck(), B_OK);
  EXPECT_TRUE(file.IsFile());
  char buffer[32] = {};
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 16);

  // The link itself exists here, so B_ENTRY_NOT_FOUND can come only from looking for its target.
  ASSERT_EQ(symlink("gone", (folder / "dangling").c_str()), 0);
  BFile dangling((folder / "dangling").c_str(), B_READ_ONLY);
  EXPECT_EQ(dangling.InitCheck(), B_ENTRY_NOT_FOUND);
}

TEST(FileTest, ANewFileHasAtMostThePermissionsAskedFor)
{
  TempFolder folder;
  BDirectory dir(folder.Path().c_str());
  // The umask belongs to the whole process. It is fixed so the expected modes do not depend on who
  // runs the test, and put back before the first assertion that could return early.
  const mode_t umaskBefore = umask(022);
  BFile defaults(&dir, "defaults", B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS);
  BFile private_(&dir, "private", B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS, 0600);
  // 010000 lies outside the permission bits 07777, so the open is refused with B_BAD_VALUE.
  BFile bad(&dir, "bad", B_READ_WRITE | B_CREATE_FILE, 010000);
  umask(umaskBefore);
  struct stat st;
  ASSERT_EQ(defaults.GetStat(&st), B_OK);
  // A umask of 022 takes write permission from group and others: 0666 would become 0644, while the
  // 0600 below has nothing to lose.
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  ASSERT_EQ(private_.GetStat(&st), B_OK);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(bad.InitCheck(), B_BAD_VALUE);
}

TEST(WholeFileTest, OnlyARegularFileIsOpenedAndReadWhole)
{
  TempFolder folder;
  folder.Write("text", "all of it");
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
  // Reading this device never reaches an end, so it has to be turned down before a whole read
  // begins.
  ASSERT_EQ(symlink("/dev/zero", (folder / "device").c_str()), 0);
  ASSERT_EQ(symlink((folder / "text").c_str(), (folder / "link").c_str()), 0);
  BDirectory dir(folder.Path().c_str());
  // Links are judged by what they lead to: "link" passes as the text file, "device" fails as a
  // device. The pipe has no writer, so a plain blocking open for reading would hang the test.
  const struct {
    const char* name;
    uint32 mode;
    status_t expected;
  } cases[] = {
      {"text", B_READ_ONLY, B_OK},         {"link", B_READ_WRITE, B_OK},
      {"pipe", B_READ_ONLY, B_BAD_TYPE},   {"pipe", B_READ_WRITE, B_BAD_TYPE},
      {"device", B_READ_ONLY, B_BAD_TYPE}, {".", B_READ_ONLY, B_IS_A_DIRECTORY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BFile file;
    EXPECT_EQ(open_regular_file(&file, &dir, c.name, c.mode), c.expected);
    // Ties the returned status to the object: a refused open must not leave an initialised BFile
    // behind.
    EXPECT_EQ(file.InitCheck() == B_OK, c.expected == B_OK);
    if (c.expected != B_OK)
      continue;
    char buffer[64] = {};
    size_t done = 0;
    // The buffer is larger than the 9 bytes stored. Reaching the end early still counts as B_OK,
    // and done tells how much of the buffer is valid.
    EXPECT_EQ(read_all(file, buffer, sizeof buffer, &done), B_OK);
    EXPECT_EQ(std::string(buffer, done), "all of it");
  }

  BFile out(&dir, "out", B_WRITE_ONLY | B_CREATE_FILE);
  EXPECT_EQ(write_all(out, "written whole", 13), B_OK);
  // Read while out is still open, so the bytes must have reached the file without waiting for a
  // close.
  EXPECT_EQ(ReadWhole(folder / "out"), "written whole");
  BFile readOnly(&dir, "out", B_READ_ONLY);
  EXPECT_LT(write_all(readOnly, "x", 1), 0);
}

} // namespace
