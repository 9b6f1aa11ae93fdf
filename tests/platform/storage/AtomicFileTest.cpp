// A file replaced whole or not at all: written beside the old one, privately, renamed
// over it, and never through anything planted in its way.
#include <AtomicFile.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string ContentOf(const std::string& path)
{
  // A file that cannot be opened gives an empty string rather than an error: the iterator over a
  // failed stream is at its end at once. A comparison with any expected text then fails.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

mode_t ModeOf(const std::string& path)
{
  // lstat looks at the entry itself, so a link left at the name would show its own mode, not its
  // target's. The struct starts zeroed and the call's result is not checked: a missing file reads
  // as mode 0, which matches none of the modes expected here.
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// The names in the folder, hidden ones included.
std::vector<std::string> Names(const TempFolder& folder)
{
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.Path()))
    names.push_back(entry.path().filename());
  // A directory iterator promises no order, so the names are sorted before they are compared with
  // a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

status_t Save(const BDirectory& dir, const std::string& name, const std::string& content,
              const std::string& temporary = "")
{
  // Gives back the first status that is not B_OK, and skips the steps after it. When Open or Write
  // fails, the file object goes out of scope uncommitted.
  AtomicFile file(dir, name, temporary);
  status_t status = file.Open();
  if (status == B_OK)
    status = file.Write(content.data(), content.size());
  return status == B_OK ? file.Commit() : status;
}

TEST(AtomicFile, ACommitReplacesTheFileWholeAndPrivatelyWhateverTheUmask)
{
  TempFolder folder;
  BDirectory dir(folder.Path().c_str());
  folder.Write("record", "old");
  for (const char* temporary : {"", ".record.saving"}) {
    SCOPED_TRACE(temporary);
    // With this mask a plain creation with 0600 would end up as 0400 (0600 & ~0277). The mask
    // belongs to the whole process, so it is put back before the first ASSERT, which could leave
    // the test early.
    const mode_t umask = ::umask(0277); // would leave the owner unable to write
    const status_t status = Save(dir, "record", std::string("new ") + temporary, temporary);
    ::umask(umask);
    ASSERT_EQ(status, B_OK);
    EXPECT_EQ(ContentOf(folder / "record"), std::string("new ") + temporary);
    EXPECT_EQ(ModeOf(folder / "record"), 0600u);
    EXPECT_EQ(Names(folder), std::vector<std::string>{"record"});
  }
}

TEST(AtomicFile, AFileNotCommittedLeavesTheOldOneAndNothingBeside)
{
  TempFolder folder;
  BDirectory dir(folder.Path().c_str());
  folder.Write("record", "old");
  {
    // The inner block ends the object's life without a Commit, so the checks below see what its
    // destructor left.
    AtomicFile file(dir, "record");
    ASSERT_EQ(file.Open(), B_OK);
    ASSERT_EQ(file.Write("new", 3), B_OK);
  }
  EXPECT_EQ(ContentOf(folder / "record"), "old");
  EXPECT_EQ(Names(folder), std::vector<std::string>{"record"});

  // A name it cannot take (a folder holds it): nothing changes, nothing stays behind.
  fs::create_directory(folder / "taken");
  folder.Write("taken/inside", "kept");
  EXPECT_NE(Save(dir, "taken", "new"), B_OK);
  EXPECT_EQ(ContentOf(folder / "taken/inside"), "kept");
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"record", "taken"}));
}

TEST(AtomicFile, LinksPlantedInItsWayAreNeverFollowed)
{
  TempFolder folder;
  TempFolder elsewhere;
  BDirectory dir(folder.Path().c_str());
  const std::string victim = elsewhere.Write("victim", "untouched");
  // At the fixed temporary name, and at the name itself.
  fs::create_symlink(victim, folder / ".record.saving");
  ASSERT_EQ(Save(dir, "record", "new", ".record.saving"), B_OK);
  fs::create_symlink(victim, folder / "linked");
  ASSERT_EQ(Save(dir, "linked", "new"), B_OK);
  EXPECT_EQ(ContentOf(victim), "untouched");
  EXPECT_FALSE(fs::is_symlink(folder / "linked"));
  EXPECT_EQ(ContentOf(folder / "linked"), "new");
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"linked", "record"}));
}

TEST(AtomicFile, ACommitAsNewTakesOnlyAFreeName)
{
  TempFolder folder;
  BDirectory dir(folder.Path().c_str());
  folder.Write("page.html", "older page");
  // The link points at nothing, so a check that follows links would call the name free. The name
  // still has to count as taken.
  fs::create_symlink(folder / "nowhere", folder / "page-2.html");
  AtomicFile file(dir, "page.html");
  ASSERT_EQ(file.Open(), B_OK);
  ASSERT_EQ(file.Write("new page", 8), B_OK);
  EXPECT_EQ(file.CommitAsNew("page.html"), B_FILE_EXISTS);
  EXPECT_EQ(file.CommitAsNew("page-2.html"), B_FILE_EXISTS);
  // Two refusals leave the object uncommitted but still holding its content, so the third name can
  // take it without another Write.
  EXPECT_FALSE(file.Committed());
  ASSERT_EQ(file.CommitAsNew("page-3.html"), B_OK);
  EXPECT_TRUE(file.Committed());
  EXPECT_EQ(ContentOf(folder / "page.html"), "older page");
  EXPECT_EQ(ContentOf(folder / "page-3.html"), "new page");
  // In byte order '-' comes before '.', which puts page-2.html ahead of page.html.
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"page-2.html", "page-3.html", "page.html"}));
}

TEST(AtomicFile, ThePermissionsGivenReplaceThePrivateOnes)
{
  TempFolder folder;
  BDirectory dir(folder.Path().c_str());
  AtomicFile file(dir, "shared");
  ASSERT_EQ(file.Open(), B_OK);
  // Set between Open and Commit, while the file is not yet under its final name. Nothing is
  // written, so this also commits an empty file.
  ASSERT_EQ(file.SetPermissions(0644), B_OK);
  ASSERT_EQ(file.Commit(), B_OK);
  EXPECT_EQ(ModeOf(folder / "shared"), 0644u);
}

// Kept outside the test because the probe's lambda captures nothing and can reach only variables
// of static lifetime.
std::vector<std::string> steps;

TEST(AtomicFile, TheStepsComeInTheirOrder)
{
  TempFolder folder;
  BDirectory dir(folder.Path().c_str());
  steps.clear();
  AtomicFile::SetStepProbe([](const char* step) { steps.emplace_back(step); });
  ASSERT_EQ(Save(dir, "record", "new"), B_OK);
  // The probe is set on the class, not on one object, so without this reset later saves in the
  // same process would go on adding to the list.
  AtomicFile::SetStepProbe(nullptr);
  EXPECT_EQ(steps, (std::vector<std::string>{"created", "synced", "renamed"}));
}

} // namespace
