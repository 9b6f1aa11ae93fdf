#include "storage/YearFile.h"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include <AttributeStore.h>
#include <File.h>
#include <Node.h>

#include "tests/platform/storage/CreationWatcher.h"
#include "tests/platform/storage/TempFolder.h"

namespace {

// The attribute store this user's spilled values go to.
std::string OwnStore()
{
  return AttributeStore::FolderNameFor(geteuid());
}

namespace fs = std::filesystem;

std::string ContentOf(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The raw extended attribute under the typed name, as another program sees it.
std::vector<unsigned char> RawAttr(const fs::path& path, const std::string& name)
{
  const std::string xname = "user.be." + name;
  const ssize_t size = ::getxattr(path.c_str(), xname.c_str(), nullptr, 0);
  if (size < 0) {
    return {};
  }
  std::vector<unsigned char> value(static_cast<size_t>(size));
  ::getxattr(path.c_str(), xname.c_str(), value.data(), value.size());
  return value;
}

std::vector<char> Bytes(const std::string& s)
{
  return std::vector<char>(s.begin(), s.end());
}

class YearFileTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_FALSE(fFolder.Path().empty()); }
  void TearDown() override { YearFile::SetSaveProbe(nullptr); }

  status_t Save(const std::string& text, const std::string& styles, const char* name = "2024.pn")
  {
    return YearFile::Write(fDir.c_str(), name, text, styles.data(), styles.size());
  }

  YearFileData Load(const char* name = "2024.pn", status_t expected = B_OK)
  {
    YearFileData data;
    EXPECT_EQ(YearFile::Read(fDir.c_str(), name, &data), expected);
    return data;
  }

  // Writes a year file the way an older program or a copy might have left it.
  void Plant(const std::string& text, const char* name = "2024.pn")
  {
    std::ofstream(fDir / name, std::ios::binary) << text;
  }

  void SetTypedAttr(const char* name, type_code type, const void* value, size_t size)
  {
    BNode node((fDir / "2024.pn").c_str());
    ASSERT_EQ(node.InitCheck(), B_OK);
    ASSERT_EQ(node.WriteAttr(name, type, 0, value, size), static_cast<ssize_t>(size));
  }

  // The companion files of the folder's attribute store.
  std::vector<std::string> Companions() const
  {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fDir / OwnStore(), error)) {
      names.push_back(entry.path().filename());
    }
    return names;
  }

  TempFolder fFolder;
  const fs::path fDir = fFolder.Path();
};

TEST_F(YearFileTest, TextAndStylesRoundTripWithTheirLength)
{
  const std::string text = "**Jan  1 Mon**\nNew Year \xe2\x9c\xa8\n**Jan  2 Tue**\n\n";
  const std::string styles("runs\0with\0zeros", 15);
  ASSERT_EQ(Save(text, styles), B_OK);

  const YearFileData data = Load();
  EXPECT_EQ(data.text, text);
  EXPECT_EQ(data.styles, Bytes(styles));
  EXPECT_EQ(ContentOf(fDir / "2024.pn"), text);

  const std::vector<unsigned char> length = RawAttr(fDir / "2024.pn", "lenStyles");
  ASSERT_EQ(length.size(), 8u);
  EXPECT_EQ(std::string(length.begin(), length.begin() + 4), "LONG");
  int32 stored = 0;
  std::memcpy(&stored, length.data() + 4, 4);
  EXPECT_EQ(stored, static_cast<int32>(styles.size()));
  const std::vector<unsigned char> raw = RawAttr(fDir / "2024.pn", "styles");
  EXPECT_EQ(std::string(raw.begin(), raw.begin() + 4), "RAWT");
  EXPECT_EQ(raw.size(), 4 + styles.size());

  EXPECT_EQ(fs::status(fDir / "2024.pn").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(fs::exists(fDir / YearFile::TemporaryName("2024.pn")));
}

TEST_F(YearFileTest, AShorterTextLeavesNoTail)
{
  ASSERT_EQ(Save(std::string(5000, 'x'), "a"), B_OK);
  ASSERT_EQ(Save("short\n", "bb"), B_OK);
  EXPECT_EQ(ContentOf(fDir / "2024.pn"), "short\n");
  EXPECT_EQ(Load().styles, Bytes("bb"));
}

TEST_F(YearFileTest, MissingAndEmptyFiles)
{
  const YearFileData none = Load("1999.pn", B_ENTRY_NOT_FOUND);
  EXPECT_TRUE(none.text.empty());

  Plant("");
  const YearFileData empty = Load();
  EXPECT_TRUE(empty.text.empty());
  EXPECT_TRUE(empty.styles.empty());
}

TEST_F(YearFileTest, StylesWithoutLengthOrWithAWrongLength)
{
  Plant("text\n");
  const std::string styles(300, 's');
  SetTypedAttr("styles", B_RAW_TYPE, styles.data(), styles.size());
  // No "lenStyles": read up to 10000 + 10 bytes, which holds these.
  EXPECT_EQ(Load().styles.size(), 300u);

  const int32 zero = 0;
  SetTypedAttr("lenStyles", B_INT32_TYPE, &zero, 4);
  EXPECT_EQ(Load().styles.size(), 300u);

  // A length that claims more than the attribute holds reads what is there.
  const int32 huge = 0x7ffffff0;
  SetTypedAttr("lenStyles", B_INT32_TYPE, &huge, 4);
  EXPECT_EQ(Load().styles.size(), 300u);

  // A length too short reads it plus the slack of 10 bytes: the runs then do not
  // unflatten and the text loads without them.
  const int32 small = 20;
  SetTypedAttr("lenStyles", B_INT32_TYPE, &small, 4);
  const YearFileData cut = Load();
  EXPECT_EQ(cut.styles.size(), 30u);
  EXPECT_EQ(cut.text, "text\n");
}

TEST_F(YearFileTest, ASaveKeepsOtherTypedAttributesAndReplacesALeftover)
{
  Plant("old\n");
  const char type[] = "text/x-diary";
  SetTypedAttr("BEOS:TYPE", 'MIMS', type, sizeof type);
  Plant("half a save", YearFile::TemporaryName("2024.pn").c_str());

  ASSERT_EQ(Save("new\n", "r"), B_OK);
  BNode node((fDir / "2024.pn").c_str());
  char value[64] = {};
  EXPECT_EQ(node.ReadAttr("BEOS:TYPE", 'MIMS', 0, value, sizeof value),
            static_cast<ssize_t>(sizeof type));
  EXPECT_STREQ(value, type);
  EXPECT_FALSE(fs::exists(fDir / YearFile::TemporaryName("2024.pn")));
}

// A save killed after each of its steps leaves the folder with the old file or the new
// one, each whole with the styles written beside it, inline or spilled to the store.
TEST_F(YearFileTest, ASaveKilledAtAnyStepLeavesAWholeFile)
{
  const std::string oldText = "**Jan  1 Mon**\nold text\n";
  const std::string newText = "**Jan  1 Mon**\nnew text, longer than the old one\n";
  const struct {
    const char* step;
    bool renamed;
  } steps[] = {{"created", false}, {"text", false},   {"lenStyles", false},
               {"styles", false},  {"synced", false}, {"renamed", true}};
  static const char* killAt = nullptr;
  for (size_t stylesSize : {size_t(0), size_t(300000)}) {
    const std::string oldStyles = "old-runs" + std::string(stylesSize, 'o');
    const std::string newStyles = "new-runs-longer" + std::string(stylesSize, 'n');
    for (const auto& s : steps) {
      SCOPED_TRACE(std::string(s.step) + (stylesSize > 0 ? ", spilled styles" : ""));
      ASSERT_EQ(Save(oldText, oldStyles), B_OK);
      killAt = s.step;
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        YearFile::SetSaveProbe([](const char* step) {
          if (std::strcmp(step, killAt) == 0) {
            ::raise(SIGKILL);
          }
        });
        Save(newText, newStyles);
        ::_exit(0);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status));
      const YearFileData data = Load();
      EXPECT_EQ(data.text, s.renamed ? newText : oldText);
      // "lenStyles" + 10 bytes are read: the whole of what was written.
      EXPECT_EQ(data.styles, Bytes(s.renamed ? newStyles : oldStyles));
    }
    // The next save goes through whatever the killed one left, and what that left in
    // the store goes with it.
    ASSERT_EQ(Save(newText, newStyles), B_OK);
    EXPECT_EQ(Load().text, newText);
    EXPECT_EQ(Companions().size(), stylesSize > 0 ? 1u : 0u);
  }
}

TEST_F(YearFileTest, StylesOfTwentyThousandRunsSaveAndLoadWhateverTheAttributeSpaceHolds)
{
  // About 44 bytes a run: far beyond the 4 KiB that ext4 keeps for all attributes.
  const std::string text(2 * 1024 * 1024, 'x');
  std::string styles;
  for (int run = 0; run < 20000; run++) {
    styles += "run " + std::to_string(run) + std::string(36, static_cast<char>('a' + run % 26));
  }
  ASSERT_EQ(Save(text, styles), B_OK);
  EXPECT_EQ(Companions().size(), 1u);
  const YearFileData data = Load();
  EXPECT_EQ(data.text.size(), text.size());
  EXPECT_TRUE(data.styles == Bytes(styles));

  // Saved again and again: the old file's spilled styles never pile up.
  const std::string fewer = styles.substr(0, styles.size() / 2);
  ASSERT_EQ(Save(text, fewer), B_OK);
  ASSERT_EQ(Save(text, fewer), B_OK);
  EXPECT_EQ(Companions().size(), 1u);
  EXPECT_TRUE(Load().styles == Bytes(fewer));
  // Back to few runs: inline again, and the store is gone.
  ASSERT_EQ(Save("short\n", "r"), B_OK);
  EXPECT_FALSE(fs::exists(fDir / OwnStore()));
}

TEST_F(YearFileTest, ForeignAttributesOfTheOldFileSurviveASave)
{
  Plant("old\n");
  const std::string comment("a note\0with a zero", 18);
  ASSERT_EQ(
      ::setxattr((fDir / "2024.pn").c_str(), "user.xdg.comment", comment.data(), comment.size(), 0),
      0);
  ASSERT_EQ(::setxattr((fDir / "2024.pn").c_str(), "user.empty", "", 0, 0), 0);
  ASSERT_EQ(Save("new\n", "r"), B_OK);
  ASSERT_EQ(Save("newer\n", std::string(200000, 's')), B_OK);
  char value[64];
  ASSERT_EQ(::getxattr((fDir / "2024.pn").c_str(), "user.xdg.comment", value, sizeof value),
            static_cast<ssize_t>(comment.size()));
  EXPECT_EQ(std::string(value, comment.size()), comment);
  EXPECT_EQ(::getxattr((fDir / "2024.pn").c_str(), "user.empty", value, sizeof value), 0);
  EXPECT_EQ(Load().styles.size(), 200000u);
}

TEST_F(YearFileTest, AFailedWriteSaysSoAndKeepsTheOldFile)
{
  // A file size limit makes the text write, or the spilling of large styles, fail the
  // way a full disk does.
  const struct {
    size_t text;
    size_t styles;
  } cases[] = {{1000, 1}, {10, 300000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.styles);
    ASSERT_EQ(Save("old\n", "o"), B_OK);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{100, 100};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      const status_t status = Save(std::string(c.text, 'n'), std::string(c.styles, 'n'));
      ::_exit(status == B_OK ? 0 : (status == status_from_errno(EFBIG) ? 2 : 1));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(Load().text, "old\n");
    EXPECT_FALSE(fs::exists(fDir / YearFile::TemporaryName("2024.pn")));
    EXPECT_FALSE(fs::exists(fDir / OwnStore()));
  }
  // A save that fails at its very end takes what it spilled with it.
  fs::create_directory(fDir / "2025.pn");
  EXPECT_EQ(Save("x\n", std::string(300000, 's'), "2025.pn"), B_IS_A_DIRECTORY);
  EXPECT_FALSE(fs::exists(fDir / YearFile::TemporaryName("2025.pn")));
  EXPECT_FALSE(fs::exists(fDir / OwnStore()));
}

TEST_F(YearFileTest, AFolderThatIsGoneOrNoFolderFailsTheSave)
{
  const fs::path gone = fDir / "gone";
  EXPECT_EQ(YearFile::Write(gone.c_str(), "2024.pn", "x\n", "s", 1), B_ENTRY_NOT_FOUND);
  std::ofstream(fDir / "file") << "x";
  const fs::path notFolder = fDir / "file";
  EXPECT_EQ(YearFile::Write(notFolder.c_str(), "2024.pn", "x\n", "s", 1), B_NOT_A_DIRECTORY);
  YearFileData data;
  EXPECT_EQ(YearFile::Read(notFolder.c_str(), "2024.pn", &data), B_NOT_A_DIRECTORY);
}

} // namespace

namespace {

TEST_F(YearFileTest, AYearFileThatIsALinkStaysALink)
{
  fs::create_directory(fDir / "elsewhere");
  ASSERT_EQ(YearFile::Write((fDir / "elsewhere").c_str(), "real.pn", "old\n", "o", 1), B_OK);
  fs::create_symlink(fDir / "elsewhere" / "real.pn", fDir / "2024.pn");
  ASSERT_EQ(Save("new\n", "n"), B_OK);
  EXPECT_TRUE(fs::is_symlink(fDir / "2024.pn"));
  EXPECT_EQ(ContentOf(fDir / "elsewhere" / "real.pn"), "new\n");
  EXPECT_EQ(Load().styles, Bytes("n"));
  EXPECT_FALSE(fs::exists(fDir / "elsewhere" / YearFile::TemporaryName("real.pn")));
}

} // namespace

namespace {

// A folder the user may not write: as root the test takes a plain user's place.
TEST_F(YearFileTest, AFolderThatIsNotWritableFailsTheSaveAndKeepsTheOldFile)
{
  ASSERT_EQ(Save("old\n", "o"), B_OK);
  fs::permissions(fDir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(fDir / "2024.pn", fs::perms::owner_read | fs::perms::owner_write |
                                        fs::perms::others_read | fs::perms::others_write);
  if (::geteuid() != 0) {
    fs::permissions(fDir, fs::perms::owner_read | fs::perms::owner_exec);
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      ::_exit(3);
    }
    const status_t status = Save("new\n", "n");
    ::_exit(status == B_PERMISSION_DENIED ? 2 : (status == B_OK ? 0 : 1));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  fs::permissions(fDir, fs::perms::owner_all);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(Load().text, "old\n");
  EXPECT_FALSE(fs::exists(fDir / YearFile::TemporaryName("2024.pn")));
}

TEST_F(YearFileTest, ASaveNeverLetsAnotherUserReadItsNewFile)
{
  fs::permissions(fDir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  // A usual umask: a file made with the default mode would be readable to all.
  const mode_t umaskBefore = ::umask(022);
  CreationWatcher watcher(fDir);
  for (int i = 0; i < 300; i++) {
    ASSERT_EQ(Save("text " + std::to_string(i) + "\n", "runs"), B_OK);
  }
  const int readable = watcher.Stop();
  ::umask(umaskBefore);
  ASSERT_GE(readable, 0) << "the watcher could not watch the folder";
  EXPECT_EQ(readable, 0);
  EXPECT_EQ(fs::status(fDir / "2024.pn").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(YearFileTest, ANamedPipeOrADeviceInTheYearFilesPlaceIsNotRead)
{
  ASSERT_EQ(::mkfifo((fDir / "2024.pn").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", (fDir / "2025.pn").c_str()), 0);
  for (const char* name : {"2024.pn", "2025.pn"}) {
    SCOPED_TRACE(name);
    YearFileData data = Load(name, B_BAD_TYPE);
    EXPECT_TRUE(data.text.empty());
  }
}

} // namespace
