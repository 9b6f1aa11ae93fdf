/*
 * Checks the times, kinds and sizes that BStatable reports and sets, through both BNode and
 * BEntry. The objects are driven through base class pointers, so the same steps cover each
 * implementation, and stat, lstat or statx gives an independent answer. Links need lstat, since
 * stat would report the target.
 */
#include <Statable.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <Entry.h>
#include <Node.h>

#include "tests/platform/storage/TempFolder.h"

namespace {

TEST(StatableTest, ModificationAndAccessTimesAreSetAndReadInWholeSeconds)
{
  TempFolder folder;
  std::string path = folder.Write("file", "data");
  BNode node(path.c_str());
  BEntry entry(path.c_str());
  for (BStatable* object : {static_cast<BStatable*>(&node), static_cast<BStatable*>(&entry)}) {
    // The two times are set by separate calls and read afterwards, so a setter that disturbed the
    // other time would be caught.
    ASSERT_EQ(object->SetModificationTime(1000000000), B_OK);
    ASSERT_EQ(object->SetAccessTime(1100000000), B_OK);
    time_t mtime = 0, atime = 0;
    EXPECT_EQ(object->GetModificationTime(&mtime), B_OK);
    EXPECT_EQ(object->GetAccessTime(&atime), B_OK);
    EXPECT_EQ(mtime, 1000000000);
    EXPECT_EQ(atime, 1100000000);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    // Setting whole seconds must also clear the fraction left from when the file was written.
    EXPECT_EQ(st.st_mtim.tv_nsec, 0);
    // Leaves other times than the loop starts with, so the second object has to change them again
    // and cannot pass on the first one's work.
    ASSERT_EQ(object->SetAccessAndModificationTimes(1250000000, 1260000000), B_OK);
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_atime, 1250000000);
    EXPECT_EQ(st.st_mtime, 1260000000);
  }
}

TEST(StatableTest, ExactTimesAreSetAndReadToTheNanosecond)
{
  TempFolder folder;
  std::string path = folder.Write("file", "data");
  std::string link = folder / "link";
  ASSERT_EQ(symlink("file", link.c_str()), 0);
  BNode node(path.c_str());
  // Opens the link itself, so this pass sets the link's times and the lstat below can find them
  // there.
  BNode linkNode(link.c_str());
  BEntry entry(path.c_str());
  // The two fractions differ, so swapped access and modification times would show.
  const timespec access{1250000000, 123456789};
  // The fraction is over half a second: rounding would give 1260000001 where cutting gives
  // 1260000000.
  const timespec modification{1260000000, 987654321};
  for (BStatable* object : {static_cast<BStatable*>(&node), static_cast<BStatable*>(&linkNode),
                            static_cast<BStatable*>(&entry)}) {
    ASSERT_EQ(object->SetAccessAndModificationTimes(access, modification), B_OK);
    timespec mtime{}, atime{};
    EXPECT_EQ(object->GetModificationTime(&mtime), B_OK);
    EXPECT_EQ(object->GetAccessTime(&atime), B_OK);
    EXPECT_EQ(mtime.tv_sec, modification.tv_sec);
    EXPECT_EQ(mtime.tv_nsec, modification.tv_nsec);
    EXPECT_EQ(atime.tv_sec, access.tv_sec);
    EXPECT_EQ(atime.tv_nsec, access.tv_nsec);
    // The whole-second form reads the same time, cut to its second.
    time_t seconds = 0;
    EXPECT_EQ(object->GetModificationTime(&seconds), B_OK);
    EXPECT_EQ(seconds, modification.tv_sec);
  }
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_nsec, modification.tv_nsec);
  BNode unset;
  timespec when{};
  // An unset object reports B_NO_INIT and has no time to give.
  EXPECT_EQ(unset.GetModificationTime(&when), B_NO_INIT);
  // The cast picks the timespec overload; a bare nullptr would fit the time_t one as well.
  EXPECT_EQ(node.GetAccessTime(static_cast<timespec*>(nullptr)), B_BAD_VALUE);
}

TEST(StatableTest, CreationTimeReadsBirthOrChangeTimeAndCannotBeSet)
{
  TempFolder folder;
  std::string path = folder.Write("file", "data");
  BNode node(path.c_str());
  time_t created = 0;
  ASSERT_EQ(node.GetCreationTime(&created), B_OK);
  struct statx sx;
  ASSERT_EQ(statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_CTIME, &sx), 0);
  // Not every file system records a birth time. The mask says whether stx_btime was filled in; if
  // not, the change time is the expected answer.
  time_t expected = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_ctime.tv_sec;
  EXPECT_EQ(created, expected);
  EXPECT_EQ(node.SetCreationTime(12345), B_NOT_SUPPORTED);
  // Read again to show that the refused call changed nothing.
  node.GetCreationTime(&created);
  EXPECT_EQ(created, expected);
}

TEST(StatableTest, LinkTimesAreTheLinksOwnNotTheTargets)
{
  TempFolder folder;
  std::string target = folder.Write("target", "");
  std::string link = folder / "link";
  ASSERT_EQ(symlink("target", link.c_str()), 0);
  // Taken before the link is touched, to compare the target's time with afterwards.
  struct stat before;
  ASSERT_EQ(stat(target.c_str(), &before), 0);
  BNode node(link.c_str());
  ASSERT_EQ(node.SetModificationTime(999999999), B_OK);
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 999999999);
  // stat follows the link, so this is the target's time.
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, before.st_mtime);
}

TEST(StatableTest, KindAndSizeComeFromTheStatusRecord)
{
  TempFolder folder;
  std::string path = folder.Write("file", "12345");
  BNode file(path.c_str());
  BNode dir(folder.Path().c_str());
  EXPECT_TRUE(file.IsFile());
  EXPECT_FALSE(file.IsDirectory());
  EXPECT_TRUE(dir.IsDirectory());
  off_t size = 0;
  EXPECT_EQ(file.GetSize(&size), B_OK);
  EXPECT_EQ(size, 5);
  BNode unset;
  EXPECT_EQ(unset.GetSize(&size), B_NO_INIT);
  // A yes or no answer has no room for a status, so an unset node simply is not a file.
  EXPECT_FALSE(unset.IsFile());
}

} // namespace
