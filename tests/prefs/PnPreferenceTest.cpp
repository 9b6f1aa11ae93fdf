/*
 * Exercises PnPreference on a throwaway folder and checks the 144-byte record it keeps there as
 * Pn-Settings. A test plants a record or lets the first start write one, builds a PnPreference on
 * the folder, then compares its fields and the bytes on disk. Where nothing may be written,
 * AgeFile has to come after the test's own last write and before the code under test, because
 * ExpectUntouched compares with the time it stored. Checks that need another user or a
 * process-wide limit run in a forked child and report by exit code, since a gtest failure recorded
 * there would not reach the parent.
 */
#include "prefs/PnPreference.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/storage/CreationWatcher.h"
#include "tests/platform/storage/OtherUser.h"
#include "tests/platform/storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8> BytesOf(const fs::path& path)
{
  // A file that cannot be opened gives an empty vector, so a missing record and an empty one look
  // the same here.
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::vector<uint8>& bytes)
{
  // Truncating clears what an earlier, longer record left behind; the stream closes on return, so
  // the bytes are there for the next reader.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Reads a number in the machine's byte order. The copy avoids an unaligned or wrongly typed access
// into the byte buffer. There is no range check: at + sizeof(T) must not exceed the size, which is
// why callers assert the 144 bytes first.
template <typename T> T ValueAt(const std::vector<uint8>& bytes, size_t at)
{
  T value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

// Overwrites bytes that exist already and does not grow the vector, so a record is cut short after
// its numbers are put in, not before.
template <typename T> void PutValue(std::vector<uint8>& bytes, size_t at, T value)
{
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

// The name is copied out of the local character array into the returned string, so it outlives the
// call.
std::string PlainFamily()
{
  font_family family;
  font_style style;
  be_plain_font->GetFamilyAndStyle(&family, &style);
  return family;
}

std::string PlainStyle()
{
  font_family family;
  font_style style;
  be_plain_font->GetFamilyAndStyle(&family, &style);
  return style;
}

// A record as a good file holds it.
std::vector<uint8> StoredRecord()
{
  // Layout: flags at 0 and 1, family in 2 to 65, style in 66 to 129, size at 132, tab width at
  // 136, flags at 140 and 141. Filling with zeros supplies the NUL after each name and clears the
  // unused bytes. The values differ from the defaults (35 against 28, for one), so a test can tell
  // which source a field came from.
  std::vector<uint8> bytes(144, 0);
  bytes[0] = 0; // no word wrap
  bytes[1] = 1;
  std::strcpy(reinterpret_cast<char*>(&bytes[2]), "Stored Family");
  std::strcpy(reinterpret_cast<char*>(&bytes[66]), "Stored Style");
  PutValue<float>(bytes, 132, 18.0f);
  PutValue<int32>(bytes, 136, 35);
  bytes[140] = 1;
  bytes[141] = 1;
  return bytes;
}

class PnPreferenceTest : public ::testing::Test {
protected:
  // With an empty folder path fSettings would be the relative name Pn-Settings, and the tests
  // would write into the current directory.
  void SetUp() override { ASSERT_FALSE(fFolder.Path().empty()); }

  // Sets the file's modification time far back, so that any write shows.
  void AgeFile()
  {
    fs::last_write_time(fSettings, fs::file_time_type::clock::now() - std::chrono::hours(48));
    // The time is read back instead of keeping the computed one, because the file system may store
    // it more coarsely.
    fStamp = fs::last_write_time(fSettings);
  }

  void ExpectUntouched(const std::vector<uint8>& bytes)
  {
    // Both checks are needed: rewriting identical bytes passes the first and changes the time,
    // which fails the second.
    EXPECT_EQ(BytesOf(fSettings), bytes);
    EXPECT_EQ(fs::last_write_time(fSettings), fStamp);
  }

  // Members are initialised in this order: the folder must exist before fDir takes its path, and
  // fSettings is built from fDir.
  TempFolder fFolder;
  const fs::path fDir = fFolder.Path();
  const fs::path fSettings = fDir / "Pn-Settings";
  fs::file_time_type fStamp;
};

TEST_F(PnPreferenceTest, FirstStartWritesTheDefaultsAsAPrivateRecord)
{
  {
    // The inner scope destroys the object before the file is read, so the checks below see what a
    // finished run leaves behind.
    PnPreference prefs(fDir.c_str());
    EXPECT_TRUE(prefs.wordWrap);
    EXPECT_TRUE(prefs.autoIndent);
    EXPECT_EQ(prefs.tabWidth, 28);
    EXPECT_STREQ(prefs.fontFamily, PlainFamily().c_str());
    EXPECT_STREQ(prefs.fontStyle, PlainStyle().c_str());
    EXPECT_EQ(prefs.fontSize, be_plain_font->Size());
    EXPECT_FALSE(prefs.dateJp);
    EXPECT_FALSE(prefs.showHolidays);
    ASSERT_NE(prefs.font, nullptr);
    EXPECT_EQ(*prefs.font, *be_plain_font);
    EXPECT_NE(prefs.file, nullptr);
  }
  const std::vector<uint8> bytes = BytesOf(fSettings);
  ASSERT_EQ(bytes.size(), 144u);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[1], 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[2]), PlainFamily().c_str());
  EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[66]), PlainStyle().c_str());
  EXPECT_EQ(ValueAt<float>(bytes, 132), be_plain_font->Size());
  EXPECT_EQ(ValueAt<int32>(bytes, 136), 28);
  EXPECT_EQ(bytes[140], 0);
  EXPECT_EQ(bytes[141], 0);
  // Only the permission bits are compared: the record must be 0600, with nothing for group or
  // others.
  EXPECT_EQ(fs::status(fSettings).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(PnPreferenceTest, SecondStartReadsTheFileWithoutWritingIt)
{
  const std::vector<uint8> bytes = StoredRecord();
  WriteBytes(fSettings, bytes);
  AgeFile();
  {
    PnPreference prefs(fDir.c_str());
    EXPECT_FALSE(prefs.wordWrap);
    EXPECT_TRUE(prefs.autoIndent);
    EXPECT_EQ(prefs.fontSize, 18.0f);
    EXPECT_EQ(prefs.font->Size(), 18.0f);
    // A family that is not installed keeps its name; the font keeps the plain family.
    EXPECT_STREQ(prefs.fontFamily, "Stored Family");
    EXPECT_STREQ(prefs.fontStyle, "Stored Style");
    // The stored name and the font in use may differ: keeping "Stored Family" in the field means a
    // later save does not lose the user's choice while that font is absent.
    EXPECT_STREQ(prefs.font->FamilyName(), PlainFamily().c_str());
    EXPECT_EQ(prefs.tabWidth, 35);
    EXPECT_TRUE(prefs.dateJp);
    EXPECT_TRUE(prefs.showHolidays);
    // Edited values start equal to the applied ones.
    EXPECT_EQ(prefs.editWordWrap, prefs.wordWrap);
    EXPECT_EQ(prefs.editTabWidth, 35);
    EXPECT_EQ(prefs.editFontSize, 18.0f);
    EXPECT_STREQ(prefs.editFontFamily, prefs.fontFamily);
    EXPECT_STREQ(prefs.editFontStyle, prefs.fontStyle);
    EXPECT_TRUE(prefs.editDateJp);
    EXPECT_TRUE(prefs.editShowHolidays);
  }
  ExpectUntouched(bytes);
}

TEST_F(PnPreferenceTest, RevertDropsEditsAndLeavesTheFile)
{
  PnPreference prefs(fDir.c_str());
  // The first start has just written the defaults, so these bytes are the baseline that Revert
  // must leave alone.
  const std::vector<uint8> bytes = BytesOf(fSettings);
  AgeFile();
  prefs.editTabWidth = 70;
  prefs.editDateJp = true;
  std::strcpy(prefs.editFontFamily, "Something Else");
  prefs.Revert();
  EXPECT_EQ(prefs.editTabWidth, 28);
  EXPECT_FALSE(prefs.editDateJp);
  EXPECT_STREQ(prefs.editFontFamily, prefs.fontFamily);
  EXPECT_EQ(prefs.tabWidth, 28);
  ExpectUntouched(bytes);
}

TEST_F(PnPreferenceTest, ResetAppliesEditsAndRewritesTheWholeRecord)
{
  PnPreference prefs(fDir.c_str());
  prefs.editWordWrap = false;
  prefs.editAutoIndent = false;
  prefs.editTabWidth = 42;
  prefs.editFontSize = 24.5f;
  std::strcpy(prefs.editFontStyle, "Bold");
  prefs.editDateJp = true;
  prefs.editShowHolidays = true;
  // Reset takes the edited values over as the applied ones and saves them in one call; the fields
  // and the file are checked separately below.
  EXPECT_EQ(prefs.Reset(), B_OK);
  EXPECT_EQ(prefs.tabWidth, 42);
  EXPECT_FALSE(prefs.wordWrap);
  EXPECT_STREQ(prefs.fontStyle, "Bold");

  const std::vector<uint8> bytes = BytesOf(fSettings);
  ASSERT_EQ(bytes.size(), 144u);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[1], 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[66]), "Bold");
  EXPECT_EQ(ValueAt<float>(bytes, 132), 24.5f);
  EXPECT_EQ(ValueAt<int32>(bytes, 136), 42);
  EXPECT_EQ(bytes[140], 1);
  EXPECT_EQ(bytes[141], 1);
  // The font is built once per run; the new values reach it at the next start.
  EXPECT_EQ(prefs.font->Size(), be_plain_font->Size());

  // A second object on the same folder stands for the next start, and it can only know 42 and 24.5
  // from the file.
  PnPreference next(fDir.c_str());
  EXPECT_EQ(next.tabWidth, 42);
  EXPECT_EQ(next.fontSize, 24.5f);
  EXPECT_EQ(next.font->Size(), 24.5f);
  EXPECT_TRUE(next.dateJp);
}

TEST_F(PnPreferenceTest, ShortOrBrokenRecordsTakeDefaultsForWhatIsMissing)
{
  std::vector<uint8> tenBytes = StoredRecord();
  // Ten bytes hold both flags and the first eight characters of the family, with no NUL, so the
  // flags count and the name does not.
  tenBytes.resize(10);
  std::vector<uint8> familyWithoutNul = StoredRecord();
  // Fills bytes 2 to 65 completely. A reader that went on to the next NUL would run into the style
  // at 66.
  std::memset(&familyWithoutNul[2], 'A', 64);
  std::vector<uint8> cutInTheSize = StoredRecord();
  // The size occupies 132 to 135, so a cut at 134 leaves half of it. Both names are still whole,
  // and everything from the size on falls back to its default.
  cutInTheSize.resize(134);
  std::vector<uint8> unusableNumbers = StoredRecord();
  // Complete but unusable numbers fall back one by one; dateJp behind them at 140 is still taken
  // from the file.
  PutValue<float>(unusableNumbers, 132, -3.0f);
  PutValue<int32>(unusableNumbers, 136, 0);

  const struct {
    const char* name;
    std::vector<uint8> bytes;
    bool wordWrap;
    bool familyFromFile;
    float size;
    int32 tabWidth;
    bool dateJp;
  } cases[] = {
      {"empty", {}, true, false, be_plain_font->Size(), 28, false},
      {"ten bytes", tenBytes, false, false, be_plain_font->Size(), 28, false},
      {"family without NUL", familyWithoutNul, false, false, 18.0f, 35, true},
      {"cut inside the size", cutInTheSize, false, true, be_plain_font->Size(), 28, false},
      {"unusable size and tab width", unusableNumbers, false, true, be_plain_font->Size(), 28,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(fSettings, c.bytes);
    AgeFile();
    {
      PnPreference prefs(fDir.c_str());
      EXPECT_EQ(prefs.wordWrap, c.wordWrap);
      EXPECT_STREQ(prefs.fontFamily, c.familyFromFile ? "Stored Family" : PlainFamily().c_str());
      EXPECT_EQ(prefs.fontSize, c.size);
      EXPECT_EQ(prefs.tabWidth, c.tabWidth);
      EXPECT_EQ(prefs.dateJp, c.dateJp);
      EXPECT_NE(prefs.file, nullptr);
    }
    ExpectUntouched(c.bytes);
  }
}

TEST_F(PnPreferenceTest, WithoutAUsableFileItRunsOnDefaultsAndWritesNothing)
{
  // The settings name taken by a folder, and a settings folder that is a file.
  fs::create_directory(fSettings);
  {
    PnPreference prefs(fDir.c_str());
    EXPECT_EQ(prefs.file, nullptr);
    EXPECT_EQ(prefs.tabWidth, 28);
    prefs.editTabWidth = 14;
    // Nothing can be saved, yet Reset still applies the edit for this run, so tabWidth becomes 14
    // beside the error. ApplyEdits behaves differently when its save fails: it keeps the old
    // applied values.
    EXPECT_EQ(prefs.Reset(), B_NO_INIT);
    EXPECT_EQ(prefs.tabWidth, 14);
  }
  EXPECT_TRUE(fs::is_directory(fSettings));
  EXPECT_TRUE(fs::is_empty(fSettings));

  // Now the parent is the obstacle: no file can be opened below a path that is itself a regular
  // file.
  const fs::path notAFolder = fDir / "plain-file";
  WriteBytes(notAFolder, {1, 2, 3});
  PnPreference prefs(notAFolder.c_str());
  EXPECT_EQ(prefs.file, nullptr);
  EXPECT_TRUE(prefs.wordWrap);
  EXPECT_EQ(BytesOf(notAFolder), (std::vector<uint8>{1, 2, 3}));
}

TEST_F(PnPreferenceTest, TheProgramsRecordLivesInTheUserSettingsDirectory)
{
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // Copied before setenv, which may invalidate the pointer from getenv. The pointer is afterwards
  // only compared with null, to tell an unset variable from an empty one.
  const std::string saved = old != nullptr ? old : "";
  // The test does not create this folder, so the start has to make it.
  const fs::path config = fDir / "config";
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  {
    PnPreference prefs;
    EXPECT_NE(prefs.file, nullptr);
  }
  if (old != nullptr) {
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
  EXPECT_EQ(fs::file_size(config / "Pn-Settings"), 144u);
}

TEST_F(PnPreferenceTest, ANewRecordIsNeverReadableToOthersForAMoment)
{
  fs::permissions(fDir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  // Under 022 a file created with mode 0666 becomes 0644. A start that relied on the umask and
  // tightened the mode afterwards would therefore be readable for a moment.
  const mode_t umaskBefore = ::umask(022);
  CreationWatcher watcher(fDir);
  // The moment would be short, so the creation is repeated; removing the record first makes each
  // round a first start.
  for (int i = 0; i < 200; i++) {
    fs::remove(fSettings);
    PnPreference prefs(fDir.c_str());
    ASSERT_NE(prefs.file, nullptr);
  }
  const int readable = watcher.Stop();
  ::umask(umaskBefore);
  ASSERT_GE(readable, 0) << "the watcher could not watch the folder";
  EXPECT_EQ(readable, 0);
}

TEST_F(PnPreferenceTest, WhatIsNoRegularFileIsLeftAloneAndTheStartDoesNotWait)
{
  const struct {
    const char* what;
    void (*make)(const fs::path& settings, const fs::path& dir);
  } cases[] = {
      {"a named pipe", [](const fs::path& s, const fs::path&) { ::mkfifo(s.c_str(), 0600); }},
      {"a link to a named pipe",
       [](const fs::path& s, const fs::path& d) {
         ::mkfifo((d / "pipe").c_str(), 0600);
         fs::create_symlink(d / "pipe", s);
       }},
      {"a link to a device",
       [](const fs::path& s, const fs::path&) { fs::create_symlink("/dev/zero", s); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make(fSettings, fDir);
    // Opening a pipe for reading can block until a writer comes, so the start runs on its own
    // thread and the test can time it. The async policy matters: a deferred task would not run
    // during wait_for.
    auto start = std::async(std::launch::async, [&] {
      PnPreference prefs(fDir.c_str());
      return std::make_tuple(prefs.file == nullptr, prefs.wordWrap, prefs.tabWidth, prefs.Save());
    });
    if (start.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      // Let a start that waits on the pipe go on, so that the test can end.
      const int pipe = ::open(fSettings.c_str(), O_WRONLY | O_NONBLOCK);
      ::write(pipe, StoredRecord().data(), 144);
      ::close(pipe);
      ADD_FAILURE() << "the start waited on it";
    }
    const auto [noFile, wordWrap, tabWidth, saved] = start.get();
    EXPECT_TRUE(noFile);
    // Also shows that the device was not read: the zero bytes of /dev/zero would have turned word
    // wrap off.
    EXPECT_TRUE(wordWrap);
    EXPECT_EQ(tabWidth, 28);
    EXPECT_EQ(saved, B_NO_INIT);
    EXPECT_TRUE(fs::is_symlink(fSettings) || fs::is_fifo(fSettings));
    fs::remove(fSettings);
    // Removing a name that does not exist is no error, so the cases without a pipe pass here too.
    fs::remove(fDir / "pipe");
  }
}

TEST_F(PnPreferenceTest, AReadOnlyRecordIsReadAndASaveSaysItCannotWrite)
{
  const std::vector<uint8> bytes = StoredRecord();
  WriteBytes(fSettings, bytes);
  fs::permissions(fSettings,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  AgeFile();
  // Root may write any file: the record is then read by a plain user.
  auto start = [&] {
    PnPreference prefs(fDir.c_str());
    // Each check has its own bit, so the exit code names what failed: 10 is 2 + 8, wrong values
    // and a wrong status from Reset. The highest sum, 31, stays below the 126 that OtherUser::Run
    // reserves.
    int wrong = 0;
    wrong |= prefs.file == nullptr ? 1 : 0;
    wrong |= prefs.tabWidth != 35 || prefs.wordWrap || !prefs.dateJp ? 2 : 0;
    wrong |= std::strcmp(prefs.fontFamily, "Stored Family") != 0 ? 4 : 0;
    prefs.editTabWidth = 14;
    wrong |= prefs.Reset() != B_PERMISSION_DENIED ? 8 : 0;
    wrong |= prefs.tabWidth != 14 ? 16 : 0;
    return wrong;
  };
  if (OtherUser::Available()) {
    // mkdtemp makes the folder private to its owner; the other user needs read and search
    // permission to reach the record.
    fs::permissions(fDir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EQ(OtherUser::Run(start), 0);
  } else {
    EXPECT_EQ(start(), 0);
  }
  ExpectUntouched(bytes);
}

TEST_F(PnPreferenceTest, ASaveThatCannotBeWrittenLeavesTheOldRecordWhole)
{
  WriteBytes(fSettings, StoredRecord());
  const std::vector<uint8> bytes = StoredRecord();
  AgeFile();
  // In a child: a file size limit cuts the write short the way a full disk does; a
  // plain user cannot put a new record into a read-only folder.
  const struct {
    const char* what;
    bool asOtherUser;
    status_t expected;
  } cases[] = {
      {"a full disk", false, status_from_errno(EFBIG)},
      {"a read-only folder", true, B_PERMISSION_DENIED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.asOtherUser && !OtherUser::Available()) {
      // Skips just this case; the full-disk one needs no second user.
      continue;
    }
    auto set = [&, expected = c.expected, full = !c.asOtherUser] {
      PnPreference prefs(fDir.c_str());
      prefs.editTabWidth = 70;
      prefs.editDateJp = false;
      if (full) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Less than the 144 bytes of a record, so a write stops at 100 and going on gives EFBIG.
        // With SIGXFSZ ignored the process survives to see that error. The limit is set after the
        // record was read and ends with the child.
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
      }
      int wrong = 0;
      wrong |= prefs.ApplyEdits() != expected ? 1 : 0;
      // The applied values are what the file still holds; the edits are kept.
      wrong |= prefs.tabWidth != 35 || !prefs.dateJp ? 2 : 0;
      // A failed ApplyEdits changes neither side: 35 stays applied and 70 stays as the edit, so
      // the user can try again.
      wrong |= prefs.editTabWidth != 70 || prefs.editDateJp ? 4 : 0;
      return wrong;
    };
    if (c.asOtherUser) {
      // The record is the other user's own and writable to them; its folder is not.
      ASSERT_TRUE(OtherUser::Own(fSettings.string()));
      fs::permissions(fDir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
      EXPECT_EQ(OtherUser::Run(set), 0);
    } else {
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ::_exit(set());
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    // Changing the owner or the folder's mode does not touch the record's modification time, so
    // the stamp from before the loop holds for both cases.
    ExpectUntouched(bytes);
    EXPECT_FALSE(fs::exists(fDir / ".Pn-Settings.saving"));
  }
}

TEST_F(PnPreferenceTest, ASavedRecordKeepsItsLinkAndHowReadableItWas)
{
  const fs::path kept = fDir / "kept";
  fs::create_directory(kept);
  WriteBytes(kept / "record", StoredRecord());
  fs::permissions(kept / "record", fs::perms::owner_read | fs::perms::owner_write |
                                       fs::perms::group_read | fs::perms::others_read);
  fs::create_symlink(kept / "record", fSettings);
  {
    PnPreference prefs(fDir.c_str());
    prefs.editTabWidth = 70;
    // The first save must not turn the link into a plain file or leave the object holding a
    // replaced file; otherwise the second save would miss the target and 70 would remain there.
    ASSERT_EQ(prefs.ApplyEdits(), B_OK);
    // Saved again through the file it keeps open.
    prefs.editTabWidth = 77;
    ASSERT_EQ(prefs.ApplyEdits(), B_OK);
  }
  EXPECT_TRUE(fs::is_symlink(fSettings));
  const std::vector<uint8> bytes = BytesOf(kept / "record");
  ASSERT_EQ(bytes.size(), 144u);
  EXPECT_EQ(ValueAt<int32>(bytes, 136), 77);
  // A new record is made 0600, but one that exists keeps its own mode, here 0644.
  EXPECT_EQ(fs::status(kept / "record").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
  // Looks beside the link's target, not beside the link, for a leftover of the save.
  EXPECT_FALSE(fs::exists(kept / ".Pn-Settings.saving"));
}

} // namespace
