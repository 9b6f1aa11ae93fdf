// A save goes only into the file the load found, its links followed once and only
// links of the user's own: another user's link or file in the way is never written
// through or over.
#include "storage/SaveTarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <Font.h>

#include "storage/YearStorage.h"
#include "tests/platform/storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Needs no account behind it, as chown takes bare numbers, but it must differ from the user
// running the test. The cases that use it run only as root, whose id is 0.
constexpr uid_t kOtherUser = 54321;

std::string Contents(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each case loads through the user's own link, changes the far end and then saves. The outcome
// turns on who owns the far end and whether it has become a link, not on its being the same file
// as before: the user's own replacement is accepted.
TEST(SaveTarget, ASaveThroughALinkGoesOnlyToTheFileTheLoadFound)
{
  const bool root = ::geteuid() == 0;
  const struct {
    const char* name;
    bool needsRoot; // giving a file to another user
    // What happens at the far end of "2026.pn" -> "group/2026.pn" after the load.
    std::function<void(const fs::path& group, const fs::path& profile)> change;
    bool saved;
    const char* why; // part of the refusal
  } cases[] = {
      {"nothing", false, [](const fs::path&, const fs::path&) {}, true, ""},
      {"another user's link to the writer's own file", true,
       [](const fs::path& group, const fs::path& profile) {
         fs::remove(group / "2026.pn");
         fs::create_symlink(profile, group / "2026.pn");
         // lchown changes the link itself, where chown would follow it and give .profile away. A
         // failed ASSERT leaves only this lambda, so the save below would still run.
         ASSERT_EQ(::lchown((group / "2026.pn").c_str(), kOtherUser, kOtherUser), 0);
       },
       false, "is now a link"},
      {"another user's file", true,
       [](const fs::path& group, const fs::path&) {
         std::ofstream(group / "planted") << "planted\n";
         ASSERT_EQ(::chown((group / "planted").c_str(), kOtherUser, kOtherUser), 0);
         fs::rename(group / "planted", group / "2026.pn");
       },
       false, "another user's file"},
      {"the user's editor saved it anew", false,
       [](const fs::path& group, const fs::path&) {
         std::ofstream(group / "new") << "edited\n";
         // The save then replaces the edited text without refusing. Noticing such an edit is the
         // job of ChangedOnDisk, which this test does not call.
         fs::rename(group / "new", group / "2026.pn");
       },
       true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without root these cases are passed over silently, so a passing run as an ordinary user says
    // nothing about them.
    if (c.needsRoot && !root)
      continue;
    TempFolder folder;
    const fs::path data = fs::path(folder.Path()) / "Plenna";
    const fs::path group = fs::path(folder.Path()) / "group";
    const fs::path profile = fs::path(folder.Path()) / ".profile";
    fs::create_directories(data);
    fs::create_directories(group);
    std::ofstream(group / "2026.pn") << "loaded\n";
    std::ofstream(profile) << "export PATH\n";
    fs::create_symlink(group / "2026.pn", data / "2026.pn");

    YearStorage storage(*be_plain_font);
    ASSERT_EQ(storage.SetDataFolder(data.c_str()), B_OK);
    storage.SetYear(2026, false);
    storage.Load();
    c.change(group, profile);
    std::string failure;
    const status_t status = storage.Save("mine\n", nullptr, &failure);
    EXPECT_EQ(status == B_OK, c.saved) << failure << " " << status_text(status);
    EXPECT_EQ(Contents(profile), "export PATH\n");
    // Saved or refused, the user's link must survive: a save writes to the file behind it and does
    // not put a plain file in its place.
    EXPECT_TRUE(fs::is_symlink(data / "2026.pn"));
    if (c.saved) {
      EXPECT_EQ(Contents(group / "2026.pn"), "mine\n");
    } else {
      EXPECT_NE(failure.find("\"2026.pn\""), std::string::npos) << failure;
      EXPECT_NE(failure.find(c.why), std::string::npos) << failure;
    }
  }
}

TEST(SaveTarget, ALinkAnotherUserMadeIsNeverFollowed)
{
  if (::geteuid() != 0)
    GTEST_SKIP() << "giving a link to another user needs root";
  TempFolder folder;
  const fs::path data = fs::path(folder.Path()) / "Plenna";
  const fs::path elsewhere = fs::path(folder.Path()) / "elsewhere";
  fs::create_directories(data);
  std::ofstream(elsewhere) << "someone's\n";
  fs::create_symlink(elsewhere, data / "2026.pn");
  // The link changes hands before the load, so nothing differs between load and save and the
  // refusal rests on the link's owner. File permissions would not stop root from writing the
  // target.
  ASSERT_EQ(::lchown((data / "2026.pn").c_str(), kOtherUser, kOtherUser), 0);
  // The rule is tried on ResolveSaveTarget first and then through Save, which must turn the
  // refusal into B_NOT_ALLOWED with a reason.
  const SaveTarget target = ResolveSaveTarget(data.string(), "2026.pn");
  EXPECT_NE(target.refusal.find("is a link another user made"), std::string::npos);

  YearStorage storage(*be_plain_font);
  ASSERT_EQ(storage.SetDataFolder(data.c_str()), B_OK);
  storage.SetYear(2026, false);
  storage.Load();
  std::string failure;
  EXPECT_EQ(storage.Save("mine\n", nullptr, &failure), B_NOT_ALLOWED);
  EXPECT_NE(failure.find("another user"), std::string::npos) << failure;
  EXPECT_EQ(Contents(elsewhere), "someone's\n");
}

} // namespace
