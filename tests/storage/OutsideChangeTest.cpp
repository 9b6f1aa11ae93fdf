// A year file changed by another program: the storage sees it before it writes over it,
// and keeps the other version beside it.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "storage/OutsideCopy.h"
#include "storage/YearStorage.h"
#include "tests/platform/storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class OutsideChange : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_EQ(storage.SetDataFolder(fFolder.Path().c_str()), B_OK);
    storage.SetYear(2026, false);
    storage.Load();
    std::string failure;
    ASSERT_EQ(storage.Save("mine\n", nullptr, &failure), B_OK) << failure;
    file = fFolder / storage.fileName;
  }

  TempFolder fFolder;
  YearStorage storage{*be_plain_font};
  std::string file;
};

TEST_F(OutsideChange, TheDiarysOwnSaveAndLoadAreNoOutsideChange)
{
  EXPECT_FALSE(storage.ChangedOnDisk());
  std::string failure;
  ASSERT_EQ(storage.Save("mine again\n", nullptr, &failure), B_OK);
  EXPECT_FALSE(storage.ChangedOnDisk());
  storage.Load();
  EXPECT_FALSE(storage.ChangedOnDisk());
}

TEST_F(OutsideChange, EveryWayAnotherProgramChangesTheFileIsSeen)
{
  const struct {
    const char* what;
    std::function<void(const std::string&, const std::string&)> change;
  } cases[] = {
      {"rewritten in place, same length",
       [](const std::string& path, const std::string&) {
         std::ofstream(path, std::ios::binary | std::ios::in) << "MINE";
       }},
      {"renamed over, as editors save",
       [](const std::string& path, const std::string& dir) {
         const std::string other = dir + "/new";
         std::ofstream(other, std::ios::binary) << "mine\n";
         ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
       }},
      {"removed", [](const std::string& path, const std::string&) { fs::remove(path); }},
      {"an attribute set",
       [](const std::string& path, const std::string&) {
         ASSERT_EQ(::setxattr(path.c_str(), "user.note", "x", 1, 0), 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string failure;
    ASSERT_EQ(storage.Save("mine\n", nullptr, &failure), B_OK);
    ASSERT_FALSE(storage.ChangedOnDisk());
    c.change(file, fFolder.Path());
    EXPECT_TRUE(storage.ChangedOnDisk());
  }
}

TEST_F(OutsideChange, TheOutsideVersionIsKeptPrivateWithItsAttributes)
{
  std::ofstream(file, std::ios::binary) << "theirs\n";
  ASSERT_EQ(::setxattr(file.c_str(), "user.be.styles", "RAWTab", 6, 0), 0);
  ::chmod(file.c_str(), 0644);
  std::string copyName;
  std::string failure;
  ASSERT_EQ(storage.KeepOutsideVersion(&copyName, &failure), B_OK) << failure;
  ASSERT_EQ(copyName.rfind("2026.pn.outside-", 0), 0u) << copyName;
  EXPECT_EQ(copyName.size(), std::string("2026.pn.outside-20261224-093015").size());
  const std::string copy = fFolder / copyName;
  EXPECT_EQ(Contents(copy), "theirs\n");
  char value[16] = {};
  EXPECT_EQ(::getxattr(copy.c_str(), "user.be.styles", value, sizeof value), 6);
  EXPECT_EQ(std::string(value, 6), "RAWTab");
  struct stat st {};
  ASSERT_EQ(::stat(copy.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(OutsideChange, ACopyIsNeverMadeThroughALinkAndALinkedYearFileIsFollowed)
{
  // Someone plants a link at the name the copy would take: it is left alone and the copy
  // takes the next name.
  const time_t when = ::time(nullptr);
  const std::string planted = fFolder / OutsideCopyName(storage.fileName.c_str(), when);
  const std::string victim = fFolder / "victim";
  std::ofstream(victim) << "keep\n";
  ASSERT_EQ(::symlink(victim.c_str(), planted.c_str()), 0);
  std::string copyName;
  ASSERT_EQ(KeepOutsideCopy(fFolder.Path().c_str(), storage.fileName.c_str(), when, &copyName),
            B_OK);
  EXPECT_EQ(fFolder / copyName, planted + "-2");
  EXPECT_EQ(Contents(victim), "keep\n");

  // A year file that is a link (a save writes where it points) is copied from its
  // target, into a file of its own; a change made at the target is seen.
  const std::string elsewhere = fFolder.Write("synced/2026.pn", "theirs through the link\n");
  fs::remove(file);
  ASSERT_EQ(::symlink(elsewhere.c_str(), file.c_str()), 0);
  std::string failure;
  // A save goes only where the load found the file: the link is refused until the
  // user answers the question about the change ("Keep Mine" keeps theirs aside).
  EXPECT_TRUE(storage.ChangedOnDisk());
  EXPECT_EQ(storage.Save("mine\n", nullptr, &failure), B_NOT_ALLOWED);
  EXPECT_NE(failure.find("is now a link"), std::string::npos) << failure;
  EXPECT_EQ(Contents(elsewhere), "theirs through the link\n");
  ASSERT_EQ(storage.KeepOutsideVersion(&copyName, &failure), B_OK) << failure;
  ASSERT_EQ(storage.Save("mine\n", nullptr, &failure), B_OK) << failure;
  EXPECT_EQ(Contents(elsewhere), "mine\n");
  EXPECT_FALSE(storage.ChangedOnDisk());
  std::ofstream(elsewhere, std::ios::binary | std::ios::in) << "MINE";
  EXPECT_TRUE(storage.ChangedOnDisk());
  ASSERT_EQ(KeepOutsideCopy(fFolder.Path().c_str(), storage.fileName.c_str(), when + 60, &copyName),
            B_OK);
  EXPECT_FALSE(fs::is_symlink(fFolder / copyName));
  EXPECT_EQ(Contents(fFolder / copyName), "MINE\n");
  EXPECT_TRUE(fs::is_symlink(file));
  // A named pipe is no year file to copy.
  fs::remove(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  EXPECT_EQ(KeepOutsideCopy(fFolder.Path().c_str(), storage.fileName.c_str(), when, &copyName),
            B_BAD_TYPE);
  // No file at all: nothing to keep.
  fs::remove(file);
  EXPECT_EQ(storage.KeepOutsideVersion(&copyName, &failure), B_OK);
  EXPECT_TRUE(copyName.empty());
}

} // namespace
