// Typed attribute values too large for the file system's attribute space: they live in
// the folder's companion store and read back through the typed calls unchanged.
#include <AttributeStore.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include <AttrCodec.h>
#include <CollectAttributeStore.h>
#include <Directory.h>
#include <File.h>
#include <Node.h>

#include "tests/platform/storage/OtherUser.h"
#include "tests/platform/storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The same size and seed give the same bytes on each call, so a test can build the expected value
// again instead of keeping it, even in another process.
std::vector<char> RandomBytes(size_t size, unsigned seed)
{
  std::mt19937 generator(seed);
  std::vector<char> bytes(size);
  for (char& byte : bytes)
    byte = static_cast<char>(generator());
  return bytes;
}

class AttributeStoreTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Each test starts with one small file in a fresh folder. The probe attribute finds out
    // whether the file system takes user attributes at all; a skip here keeps the test body from
    // running, and the probe is removed so that listings do not show it.
    path = fFolder.Write("2024.pn", "text");
    if (setxattr(path.c_str(), "user.probe", "1", 1, 0) != 0)
      GTEST_SKIP() << "the test folder's file system refuses user extended attributes: "
                   << fFolder.Path();
    removexattr(path.c_str(), "user.probe");
  }

  // Works out the path only and creates nothing, so tests can also use it to check that no store
  // exists.
  std::string Store() const { return fFolder / AttributeStore::FolderNameFor(geteuid()); }

  std::vector<std::string> Companions() const
  {
    std::vector<std::string> names;
    // With the error code, a store that does not exist gives an empty list instead of an
    // exception. The list holds whatever lies in the store, including files that are not
    // companions.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(Store(), error))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The raw extended attribute, as another program sees it.
  static std::string RawValue(const std::string& file, const char* xname)
  {
    // The first call, with no buffer, asks for the size alone; the second fetches the bytes. A
    // missing attribute gives the marker text, so it can be told from one that exists with an
    // empty value.
    ssize_t size = getxattr(file.c_str(), xname, nullptr, 0);
    if (size < 0)
      return "<missing>";
    std::string value(static_cast<size_t>(size), '\0');
    getxattr(file.c_str(), xname, value.data(), value.size());
    return value;
  }

  // Reads a value through the typed calls with the type the attribute itself reports. A failed
  // GetAttrInfo gives a single '?', and a failed read gives an empty vector, so either differs
  // from the large values expected by the tests.
  static std::vector<char> ReadBack(const std::string& file, const char* name = "styles")
  {
    BNode node(file.c_str());
    attr_info info{};
    if (node.GetAttrInfo(name, &info) != B_OK)
      return {'?'};
    // The 16 spare bytes let a read that returns more than the reported size show up as a longer
    // vector instead of being cut to fit.
    std::vector<char> back(static_cast<size_t>(info.size) + 16);
    ssize_t got = node.ReadAttr(name, info.type, 0, back.data(), back.size());
    back.resize(got < 0 ? 0 : static_cast<size_t>(got));
    return back;
  }

  // Passes on WriteAttr's result: the number of bytes written, or a negative error that tests
  // compare with codes such as B_NOT_ALLOWED.
  static ssize_t Write(const std::string& file, const std::vector<char>& value,
                       const char* name = "styles")
  {
    BNode node(file.c_str());
    return node.WriteAttr(name, B_RAW_TYPE, 0, value.data(), value.size());
  }

  TempFolder fFolder;
  std::string path;
};

TEST_F(AttributeStoreTest, LargeValuesRoundTripWithTheirTypeAndRealSize)
{
  // The second round writes 5,000,000 bytes over the 200,000 of the first under the same name. The
  // count of one companion further down therefore also shows that the first round's companion is
  // gone.
  for (size_t size : {size_t(200) * 1000, size_t(5) * 1000 * 1000}) {
    SCOPED_TRACE(size);
    const std::vector<char> value = RandomBytes(size, static_cast<unsigned>(size));
    BNode node(path.c_str());
    ASSERT_EQ(node.WriteAttr("styles", B_RAW_TYPE, 0, value.data(), value.size()),
              static_cast<ssize_t>(size));

    attr_info info{};
    ASSERT_EQ(node.GetAttrInfo("styles", &info), B_OK);
    EXPECT_EQ(info.type, B_RAW_TYPE);
    EXPECT_EQ(info.size, static_cast<off_t>(size));
    // The buffer is 10 bytes too large on purpose: the read must stop at the value's end and
    // return its real size, not the size of the buffer.
    std::vector<char> back(size + 10);
    EXPECT_EQ(node.ReadAttr("styles", B_RAW_TYPE, 0, back.data(), back.size()),
              static_cast<ssize_t>(size));
    back.resize(size);
    EXPECT_TRUE(back == value);
    // Reads further in take their bytes from the same place in the value.
    char middle[8];
    ASSERT_EQ(node.ReadAttr("styles", B_RAW_TYPE, static_cast<off_t>(size / 2), middle, 8), 8);
    EXPECT_EQ(std::memcmp(middle, value.data() + size / 2, 8), 0);
    // An offset exactly at the end is not an error: it reads 0 bytes.
    EXPECT_EQ(node.ReadAttr("styles", B_RAW_TYPE, static_cast<off_t>(size), middle, 8), 0);

    // On disk: the type code and a reference of fixed size; one private companion.
    const std::string raw = RawValue(path, "user.be.styles");
    // The length of the raw attribute is the same in both rounds, however large the value is.
    EXPECT_EQ(raw.size(), attr_codec::kHeaderSize + attr_codec::kReferenceSize);
    EXPECT_EQ(raw.substr(0, 4), "RAWT");
    ASSERT_EQ(Companions().size(), 1u);
    struct stat st;
    ASSERT_EQ(stat(Store().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat((Store() + "/" + Companions()[0]).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The companion is a fixed header followed by the value's bytes, with nothing after them.
    EXPECT_EQ(static_cast<size_t>(st.st_size), AttributeStore::kCompanionHeaderSize + size);
  }
  // The name is listed once, like any other.
  BNode node(path.c_str());
  std::vector<std::string> names;
  char name[B_ATTR_NAME_LENGTH];
  while (node.GetNextAttrName(name) == B_OK)
    names.push_back(name);
  EXPECT_EQ(names, std::vector<std::string>{"styles"});
}

TEST_F(AttributeStoreTest, SmallValuesStayInlineAndNoStoreAppears)
{
  // Inline values carry just the four bytes of type code in front, so the raw lengths are 4, 104
  // and 3004. A size of 0 still makes an attribute that exists: ReadBack would give '?' if it did
  // not.
  for (size_t size : {size_t(0), size_t(100), size_t(3000)}) {
    const std::vector<char> value = RandomBytes(size, 7);
    ASSERT_EQ(Write(path, value), static_cast<ssize_t>(size));
    EXPECT_EQ(ReadBack(path), value);
    EXPECT_EQ(RawValue(path, "user.be.styles").size(), 4 + size);
  }
  EXPECT_FALSE(fs::exists(Store()));
}

TEST_F(AttributeStoreTest, OverwritingASpilledValueLeavesExactlyOneCompanion)
{
  ASSERT_GT(Write(path, RandomBytes(300000, 1)), 0);
  ASSERT_EQ(Companions().size(), 1u);
  // The name is kept to show that the overwrite uses a companion of another name instead of
  // rewriting the old one in place. A copied file that still refers to the old name depends on
  // that.
  const std::string first = Companions()[0];

  const std::vector<char> second = RandomBytes(250000, 2);
  ASSERT_GT(Write(path, second), 0);
  ASSERT_EQ(Companions().size(), 1u);
  EXPECT_NE(Companions()[0], first);
  EXPECT_EQ(ReadBack(path), second);

  // Back to a small value: inline again, and the empty store goes.
  ASSERT_EQ(Write(path, {'a', 'b'}), 2);
  EXPECT_EQ(ReadBack(path), (std::vector<char>{'a', 'b'}));
  EXPECT_FALSE(fs::exists(Store()));
}

TEST_F(AttributeStoreTest, RemovingASpilledAttributeRemovesItsCompanion)
{
  ASSERT_GT(Write(path, RandomBytes(200000, 3)), 0);
  // Two attributes of one file get two companions. Removing the first must leave the second
  // readable, and the store itself goes with the last one.
  ASSERT_GT(Write(path, RandomBytes(200000, 4), "other"), 0);
  ASSERT_EQ(Companions().size(), 2u);
  BNode node(path.c_str());
  ASSERT_EQ(node.RemoveAttr("styles"), B_OK);
  EXPECT_EQ(Companions().size(), 1u);
  attr_info info{};
  EXPECT_EQ(node.GetAttrInfo("styles", &info), B_ENTRY_NOT_FOUND);
  EXPECT_EQ(ReadBack(path, "other"), RandomBytes(200000, 4));
  ASSERT_EQ(node.RemoveAttr("other"), B_OK);
  EXPECT_FALSE(fs::exists(Store()));
}

TEST_F(AttributeStoreTest, AMissingOrDamagedCompanionReadsAsAnErrorNeverAsWrongBytes)
{
  using Damage = void (*)(const std::string& companion, const std::string& file);
  // Each case damages either the companion or the raw attribute, behind the back of the typed
  // calls. The lambdas capture nothing, so plain function pointers are enough, and each ignores
  // the parameter it does not need.
  const struct {
    const char* what;
    Damage damage;
  } cases[] = {
      {"removed", [](const std::string& c, const std::string&) { unlink(c.c_str()); }},
      {"cut short", [](const std::string& c, const std::string&) { truncate(c.c_str(), 1000); }},
      {"one byte longer",
       [](const std::string& c, const std::string&) { std::ofstream(c, std::ios::app) << 'x'; }},
      {"another id in its header",
       [](const std::string& c, const std::string&) {
         std::fstream f(c, std::ios::in | std::ios::out | std::ios::binary);
         f.seekg(25);
         // Turning over all eight bits gives a different byte whatever was there, so the damage is
         // certain.
         const char byte = static_cast<char>(f.get() ^ 0xff);
         // Reading the byte moved the position on by one, and a file stream needs a seek between a
         // read and a write. Without it the changed byte would not land at offset 25.
         f.seekp(25);
         f.put(byte);
       }},
      {"another type in the attribute",
       [](const std::string&, const std::string& file) {
         std::string raw = RawValue(file, "user.be.styles");
         // Both codes are four bytes long, so the type alone changes and the reference behind it
         // stays as it was.
         raw.replace(0, 4, "LONG");
         setxattr(file.c_str(), "user.be.styles", raw.data(), raw.size(), 0);
       }},
      {"another size in the attribute",
       [](const std::string&, const std::string& file) {
         std::string raw = RawValue(file, "user.be.styles");
         // One turned bit in the last byte changes the reference but not its length.
         raw[raw.size() - 1] ^= 1;
         setxattr(file.c_str(), "user.be.styles", raw.data(), raw.size(), 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_GT(Write(path, RandomBytes(200000, 5)), 0);
    ASSERT_EQ(Companions().size(), 1u);
    c.damage(Store() + "/" + Companions()[0], path);
    BNode node(path.c_str());
    std::vector<char> back(200000);
    ssize_t got = node.ReadAttr("styles", B_RAW_TYPE, 0, back.data(), back.size());
    // Either code will do, since the kinds of damage are noticed in different ways. What matters
    // is that no byte count comes back. GetAttrInfo has to refuse as well, so that a caller does
    // not size a buffer from a damaged value.
    EXPECT_TRUE(got == B_IO_ERROR || got == B_BAD_DATA) << got;
    attr_info info{};
    status_t status = node.GetAttrInfo("styles", &info);
    EXPECT_TRUE(status == B_IO_ERROR || status == B_BAD_DATA) << status;
    // A write in place of the damaged value still works.
    ASSERT_EQ(node.RemoveAttr("styles"), B_OK);
    // Clears whatever the damaged case left behind, so that the next round again finds exactly one
    // companion.
    fs::remove_all(Store());
  }
}

TEST_F(AttributeStoreTest, FilesSharingAReferenceKeepTheirValueWhenOneOfThemChanges)
{
  const std::vector<char> value = RandomBytes(400000, 6);
  ASSERT_GT(Write(path, value), 0);
  const std::string copy = fFolder / "copy.pn";
  const std::string copy2 = fFolder / "copy2.pn";
  // GNU cp carries the reference as it stands: both copies share the companion.
  ASSERT_EQ(std::system(("cp -a '" + path + "' '" + copy + "'").c_str()), 0);
  ASSERT_EQ(std::system(("cp -a '" + path + "' '" + copy2 + "'").c_str()), 0);
  // The rest of the test depends on this: if cp had not carried the attribute over, the copies
  // would not share anything.
  ASSERT_EQ(RawValue(copy, "user.be.styles"), RawValue(path, "user.be.styles"));
  BDirectory dir(fFolder.Path().c_str());

  // Rewritten with another large value, with a small one, removed: the others keep it.
  ASSERT_GT(Write(path, RandomBytes(300000, 7)), 0);
  EXPECT_EQ(ReadBack(copy), value);
  // One companion for the new value of the first file, and the old one, which both copies still
  // use. The write must not delete the old companion just because its own file no longer needs it.
  EXPECT_EQ(Companions().size(), 2u);
  ASSERT_EQ(Write(copy2, {'s'}), 1);
  EXPECT_EQ(ReadBack(copy), value);
  // The collection has to find the remaining reference in copy.pn by itself, after one of the
  // sharing files was rewritten and the other went inline.
  EXPECT_EQ(collect_attribute_store(dir), B_OK);
  EXPECT_EQ(ReadBack(copy), value);
  // Takes away the first file's own companion, the one of 300,000 bytes. With copy2.pn unlinked as
  // well, the shared companion is held by copy.pn alone, hence the count of one below.
  ASSERT_EQ(BNode(path.c_str()).RemoveAttr("styles"), B_OK);
  ASSERT_EQ(unlink(copy2.c_str()), 0);
  EXPECT_EQ(collect_attribute_store(dir), B_OK);
  EXPECT_EQ(ReadBack(copy), value);
  EXPECT_EQ(Companions().size(), 1u);

  // The last one gone by name: the next collection takes the companion and the store.
  ASSERT_EQ(unlink(copy.c_str()), 0);
  EXPECT_EQ(collect_attribute_store(dir), B_OK);
  EXPECT_FALSE(fs::exists(Store()));
}

TEST_F(AttributeStoreTest, CollectRemovesOnlyUnreferencedCompanions)
{
  BDirectory dir(fFolder.Path().c_str());
  EXPECT_EQ(collect_attribute_store(dir), B_OK); // no store: nothing to do

  const std::vector<char> kept = RandomBytes(200000, 8);
  ASSERT_GT(Write(path, kept), 0);
  // A folder's own value spills beside it, into the store of the folder it lies in.
  ASSERT_EQ(mkdir((fFolder / "sub").c_str(), 0700), 0);
  const std::vector<char> folderValue = RandomBytes(200000, 9);
  {
    // The block closes the folder's node before the collection runs.
    BDirectory sub((fFolder / "sub").c_str());
    ASSERT_EQ(sub.WriteAttr("styles", B_RAW_TYPE, 0, folderValue.data(), folderValue.size()),
              200000);
  }
  const std::string gone = fFolder.Write("gone.pn", "x");
  ASSERT_GT(Write(gone, RandomBytes(200000, 10)), 0);
  // Unlinking goes past the typed calls, so nothing removes the companion at this point. It stays
  // behind unreferenced, which is what a collection is for.
  ASSERT_EQ(unlink(gone.c_str()), 0);
  std::ofstream(Store() + "/notes") << "not a companion";
  // Three companions, of 2024.pn, sub and gone.pn, and the notes file. The collection takes the
  // one of gone.pn and leaves three entries.
  ASSERT_EQ(Companions().size(), 4u);

  EXPECT_EQ(collect_attribute_store(dir), B_OK);
  EXPECT_EQ(Companions().size(), 3u);
  EXPECT_TRUE(fs::exists(Store() + "/notes"));
  EXPECT_EQ(ReadBack(path), kept);
  EXPECT_EQ(ReadBack(fFolder / "sub"), folderValue);
  BNode node(path.c_str());
  EXPECT_TRUE(refers_to_attribute_store(node));
}

// Writers in other processes and collections of the same folder run at once: a
// collection never takes a companion between its writing and its reference.
TEST_F(AttributeStoreTest, CollectionsBesideWritersNeverTakeAValueInUse)
{
  constexpr int kWriters = 2;
  constexpr int kRounds = 25;
  pid_t writers[kWriters];
  for (int w = 0; w < kWriters; w++) {
    const std::string file = fFolder.Write("writer" + std::to_string(w), "");
    // Each writer is a process of its own, so the writes and the collections have to keep out of
    // each other's way across processes, not just within one.
    writers[w] = fork();
    ASSERT_GE(writers[w], 0);
    if (writers[w] == 0) {
      // The child reports through its exit code: 1 for a failed write, 2 for a value that reads
      // back differently. It leaves with _exit, so it does not run the test's teardown on the
      // folder the parent is still using.
      for (int round = 0; round < kRounds; round++) {
        // The seeds run from 0 to 24 for the first writer and from 1000 to 1024 for the second, so
        // no two rounds share a value and a mix-up between files or rounds shows.
        const std::vector<char> value =
            RandomBytes(100000, static_cast<unsigned>(w * 1000 + round));
        if (Write(file, value) < 0)
          _exit(1);
        if (ReadBack(file) != value)
          _exit(2);
      }
      _exit(0);
    }
  }
  BDirectory dir(fFolder.Path().c_str());
  int running = kWriters;
  bool allPassed = true;
  while (running > 0) {
    EXPECT_EQ(collect_attribute_store(dir), B_OK);
    int status = 0;
    // WNOHANG returns 0 at once while no child has ended, so the loop goes on collecting while the
    // writers work instead of waiting for them.
    pid_t done = waitpid(-1, &status, WNOHANG);
    if (done > 0) {
      running--;
      // A child killed by a signal counts as failed too: WIFEXITED is false for it.
      allPassed = allPassed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
  }
  EXPECT_TRUE(allPassed);
  for (int w = 0; w < kWriters; w++) {
    // The values of the last round, with seeds 24 and 1024, must have outlived the collections.
    EXPECT_EQ(ReadBack(fFolder / ("writer" + std::to_string(w))),
              RandomBytes(100000, static_cast<unsigned>(w * 1000 + kRounds - 1)));
  }
  EXPECT_EQ(collect_attribute_store(dir), B_OK);
  EXPECT_EQ(Companions().size(), static_cast<size_t>(kWriters));
}

TEST_F(AttributeStoreTest, AWriteFurtherInKeepsTheSpilledBytesBeforeIt)
{
  std::vector<char> value = RandomBytes(200000, 11);
  ASSERT_GT(Write(path, value), 0);
  BNode node(path.c_str());
  // Starts two bytes before the end: "ta" replaces the last two bytes and "il" makes the value
  // longer, 200,002 bytes in all. The bytes before the offset have to be carried over from the old
  // companion.
  ASSERT_EQ(node.WriteAttr("styles", B_RAW_TYPE, 199998, "tail", 4), 4);
  value.resize(199998);
  value.insert(value.end(), {'t', 'a', 'i', 'l'});
  EXPECT_EQ(ReadBack(path), value);
  EXPECT_EQ(Companions().size(), 1u);
}

TEST_F(AttributeStoreTest, AFileReachedThroughALinkFindsTheStoreWhereItLives)
{
  ASSERT_EQ(mkdir((fFolder / "elsewhere").c_str(), 0700), 0);
  const std::string real = fFolder.Write("elsewhere/real.pn", "x");
  ASSERT_EQ(symlink(real.c_str(), (fFolder / "link.pn").c_str()), 0);
  const std::vector<char> value = RandomBytes(200000, 12);
  {
    // Opening a BFile by this path follows the link, so the attribute belongs to real.pn and its
    // store must lie in elsewhere, not beside the link.
    BFile file((fFolder / "link.pn").c_str(), B_READ_WRITE);
    ASSERT_EQ(file.WriteAttr("styles", B_RAW_TYPE, 0, value.data(), value.size()), 200000);
  }
  EXPECT_TRUE(fs::exists(fFolder / "elsewhere/" + AttributeStore::FolderNameFor(geteuid())));
  EXPECT_FALSE(fs::exists(Store()));
  BDirectory dir(fFolder.Path().c_str());
  // Opened through the folder and a leaf name this time. The store must still be looked for where
  // the file really lies, not in the folder passed in.
  BFile file(&dir, "link.pn", B_READ_ONLY);
  std::vector<char> back(value.size());
  EXPECT_EQ(file.ReadAttr("styles", B_RAW_TYPE, 0, back.data(), back.size()), 200000);
  EXPECT_EQ(back, value);
  EXPECT_EQ(ReadBack(real), value);
}

TEST_F(AttributeStoreTest, ValuesThatLookLikeReferencesAndOversizedValues)
{
  // Inline, such a value would read as a reference: it goes to the store instead.
  std::vector<char> lookalike(attr_codec::kReferenceSize, '\x11');
  std::memcpy(lookalike.data(), attr_codec::kReferenceMarker, 8);
  ASSERT_EQ(Write(path, lookalike), static_cast<ssize_t>(lookalike.size()));
  EXPECT_EQ(ReadBack(path), lookalike);
  // The value is only as long as a reference, far below the inline sizes tested above, so it is
  // its form and not its size that sends it to the store.
  EXPECT_EQ(Companions().size(), 1u);

  BNode node(path.c_str());
  char byte = 0;
  // There is just one byte behind the pointer, so the refusal has to come before the buffer is
  // read.
  EXPECT_EQ(node.WriteAttr("styles", B_RAW_TYPE, 0, &byte, attr_codec::kMaxValueSize + 1),
            B_BUFFER_OVERFLOW);
  // One byte is a small write, but at this offset the value would end one past the limit. The
  // limit applies to offset plus size.
  EXPECT_EQ(node.WriteAttr("styles", B_RAW_TYPE, attr_codec::kMaxValueSize, &byte, 1),
            B_BUFFER_OVERFLOW);
  EXPECT_EQ(ReadBack(path), lookalike);
}

TEST_F(AttributeStoreTest, RefusalsForOtherReasonsAreNotSpilled)
{
  // An immutable file refuses every attribute write (EPERM), whatever its size.
  if (std::system(("chattr +i '" + path + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "cannot make a file immutable here";
  ssize_t small = Write(path, {'x'});
  ssize_t large = Write(path, RandomBytes(200000, 13));
  // The flag comes off before the results are checked, because an immutable file could not be
  // removed with its folder.
  std::system(("chattr -i '" + path + "'").c_str());
  // Both sizes must give the same error. Only a lack of room may send a value to the store; a
  // refusal for another reason is passed on, and no store is created on the way.
  EXPECT_EQ(small, B_NOT_ALLOWED);
  EXPECT_EQ(large, B_NOT_ALLOWED);
  EXPECT_FALSE(fs::exists(Store()));
}

} // namespace

namespace {

// A folder shared by all (sticky, as /tmp is), with a file of the test's own user.
class SharedFolderTest : public AttributeStoreTest {
protected:
  void SetUp() override
  {
    AttributeStoreTest::SetUp();
    // A skip in the base class returns from its own SetUp only, so this one has to ask before it
    // goes on.
    if (IsSkipped())
      return;
    if (!OtherUser::Available())
      GTEST_SKIP() << "acting as a second user needs root";
    // The other user must be able to pass through the outer folder to reach the shared one.
    ASSERT_EQ(chmod(fFolder.Path().c_str(), 0755), 0);
    ASSERT_EQ(mkdir(fShared.c_str(), 0777), 0);
    // mkdir's mode is cut down by the umask, so the full mode is set again here, together with the
    // sticky bit: anyone may create entries, but not remove or rename those of others.
    ASSERT_EQ(chmod(fShared.c_str(), 01777), 0);
    fMine = fFolder.Write("shared/mine.pn", "text");
  }

  std::string StoreOf(uid_t owner) const
  {
    return fShared + "/" + AttributeStore::FolderNameFor(owner);
  }

  // Can be built from fFolder here because the base class and its members are constructed first.
  // The folder itself does not exist until SetUp.
  const std::string fShared = fFolder / "shared";
  std::string fMine;
};

TEST_F(SharedFolderTest, AStoreAnotherUserPlantedIsNeverWritten)
{
  const std::string planted = StoreOf(geteuid());
  const struct {
    const char* what;
    // The cases capture local paths, so they need std::function; a plain function pointer could
    // not hold them.
    std::function<int()> plant;
    const char* reason;
  } cases[] = {
      {"a folder open to all",
       [&] {
         return mkdir(planted.c_str(), 0777) == 0 && chmod(planted.c_str(), 0777) == 0 ? 0 : 1;
       },
       "belongs to another user"},
      {"a link to a folder of theirs",
       [&] {
         const std::string theirs = fShared + "/theirs";
         return mkdir(theirs.c_str(), 0777) == 0 && symlink(theirs.c_str(), planted.c_str()) == 0
                    ? 0
                    : 1;
       },
       "is not a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The plant runs as the other user, so what it creates belongs to them. It returns 0 when
    // everything is in place.
    ASSERT_EQ(OtherUser::Run(c.plant), 0);
    EXPECT_EQ(Write(fMine, RandomBytes(200000, 21)), B_NOT_ALLOWED);
    // The refusal text has to name the planted path in quotes as well as the reason, so that a
    // user can find what is in the way.
    const std::string reason = attribute_store_refusal();
    EXPECT_NE(reason.find("\"" + planted + "\""), std::string::npos) << reason;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    // Nothing went into the planted folder, and no reference was set.
    std::error_code error;
    // In the first case there is no such folder, so is_empty reports an error, which counts as
    // nothing written.
    EXPECT_TRUE(fs::is_empty(fShared + "/theirs", error) || error);
    // For a link, the folder behind it was checked on the line above.
    EXPECT_TRUE(!fs::is_symlink(planted) ? fs::is_empty(planted) : true);
    EXPECT_EQ(RawValue(fMine, "user.be.styles"), "<missing>");
    // For a link this removes the link alone, so the folder it points to needs a removal of its
    // own.
    fs::remove_all(planted);
    fs::remove_all(fShared + "/theirs");
  }
}

TEST_F(SharedFolderTest, ACompanionAnotherUserPutInPlaceIsNotBelieved)
{
  // The value is written honestly first, so that a forgery can copy its header.
  const std::vector<char> value = RandomBytes(200000, 22);
  ASSERT_EQ(Write(fMine, value), 200000);
  const std::string own = StoreOf(geteuid());
  ASSERT_EQ(fs::directory_iterator(own)->path().filename().string().size(), 32u);
  // The companion's file name is its id, 32 characters long. The attribute refers to it, so a
  // forgery has to carry the same name to be found.
  const std::string id = fs::directory_iterator(own)->path().filename();
  std::string forged = ReadWhole(own + "/" + id);
  // The header and the total size stay as they were and just the value's bytes change. Checks of
  // the header or the length would let this pass, so who owns the companion has to decide.
  std::fill(forged.begin() + AttributeStore::kCompanionHeaderSize, forged.end(), 'F');
  // With the user's own store gone, the id can be found only in the store under the older name.
  // The attribute still holds its reference.
  fs::remove_all(own);

  const std::string legacy = fShared + "/" + AttributeStore::kFolderName;
  const struct {
    const char* what;
    bool storeIsMine;
  } cases[] = {
      {"in a store of earlier versions that they own", false},
      {"renamed into my store of earlier versions that was left open", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.storeIsMine) {
      ASSERT_EQ(mkdir(legacy.c_str(), 0777), 0);
      ASSERT_EQ(chmod(legacy.c_str(), 0777), 0);
    }
    ASSERT_EQ(OtherUser::Run([&] {
                if (!c.storeIsMine &&
                    (mkdir(legacy.c_str(), 0777) != 0 || chmod(legacy.c_str(), 0777) != 0))
                  return 1;
                // Written outside the store and then renamed into it, so the file belongs to the
                // other user in both cases, even where the store itself does not.
                const std::string staged = fShared + "/staged";
                std::ofstream(staged, std::ios::binary) << forged;
                return rename(staged.c_str(), (legacy + "/" + id).c_str()) == 0 ? 0 : 2;
              }),
              0);
    BNode node(fMine.c_str());
    std::vector<char> back(value.size());
    // The refusal must come as an error and not as the forged bytes, and GetAttrInfo has to agree
    // with it.
    EXPECT_EQ(node.ReadAttr("styles", B_RAW_TYPE, 0, back.data(), back.size()), B_NOT_ALLOWED);
    attr_info info{};
    EXPECT_EQ(node.GetAttrInfo("styles", &info), B_NOT_ALLOWED);
    EXPECT_NE(std::string(attribute_store_refusal()).find(fShared), std::string::npos);
    fs::remove_all(legacy);
  }
}

TEST_F(SharedFolderTest, TwoUsersFilesInOneFolderEachGetAStoreOfTheirOwn)
{
  const std::vector<char> myValue = RandomBytes(200000, 23);
  const std::vector<char> theirValue = RandomBytes(300000, 24);
  ASSERT_EQ(Write(fMine, myValue), 200000);
  const std::string theirs = fShared + "/theirs.pn";
  ASSERT_EQ(OtherUser::Run([&] {
              std::ofstream(theirs) << "their text";
              // Runs as the other user, so the value must go into the store named after their id,
              // although the folder already holds one of the first user.
              if (Write(theirs, theirValue) != 300000)
                return 1;
              return ReadBack(theirs) == theirValue ? 0 : 2;
            }),
            0);
  EXPECT_EQ(ReadBack(fMine), myValue);
  EXPECT_EQ(ReadBack(theirs), theirValue);
  for (uid_t owner : {geteuid(), OtherUser::kUid}) {
    struct stat st;
    // lstat does not follow links, so a link to a suitable folder would fail the check for a
    // directory below.
    ASSERT_EQ(lstat(StoreOf(owner).c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, owner);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }

  // A file of mine that others may write gets no value of theirs that I would not believe.
  ASSERT_EQ(chmod(fMine.c_str(), 0666), 0);
  // The file's mode allows the write, but the value would end in a companion owned by the writer
  // and not by the file's owner. The write is refused and the old value stays.
  EXPECT_EQ(OtherUser::Run([&] { return Write(fMine, theirValue) == B_NOT_ALLOWED ? 0 : 1; }), 0);
  EXPECT_EQ(ReadBack(fMine), myValue);
}

TEST_F(AttributeStoreTest, StoresOfEarlierVersionsAreReadAndEmptiedAsValuesChange)
{
  const std::vector<char> value = RandomBytes(200000, 25);
  ASSERT_EQ(Write(path, value), 200000);
  const std::string legacy = fFolder / AttributeStore::kFolderName;
  // Renaming the store gives it the name without a user id, which stands in for one written before
  // the ids were added. The attribute is not touched, so the read has to look there too.
  fs::rename(Store(), legacy);
  EXPECT_EQ(ReadBack(path), value);

  // A new value goes into the user's store; the old one leaves the store of before.
  const std::vector<char> next = RandomBytes(200000, 26);
  ASSERT_EQ(Write(path, next), 200000);
  EXPECT_EQ(ReadBack(path), next);
  // Counts the user's own store, which the new write created. The old store lost its last
  // companion to the same write and is gone.
  EXPECT_EQ(Companions().size(), 1u);
  EXPECT_FALSE(fs::exists(legacy));
}

TEST_F(AttributeStoreTest, AStoreOfMineThatOthersMayEnterIsNotWritten)
{
  ASSERT_EQ(Write(path, RandomBytes(200000, 27)), 200000);
  // Mode 0750 lets the group in. Ownership alone is not enough: the store must be closed to others
  // as well before anything new is written there.
  ASSERT_EQ(chmod(Store().c_str(), 0750), 0);
  const std::string other = fFolder.Write("other.pn", "x");
  EXPECT_EQ(Write(other, RandomBytes(200000, 28)), B_NOT_ALLOWED);
  EXPECT_NE(std::string(attribute_store_refusal()).find("is open to other users"),
            std::string::npos);
  // The refused write neither added a companion nor removed the one already there.
  EXPECT_EQ(Companions().size(), 1u);
}

TEST(AttributeStoreNames, BothFormsAreStoresAndNothingElse)
{
  EXPECT_EQ(AttributeStore::FolderNameFor(1000), ".be-attrs-1000");
  // The bare name and the name with a number are both stores. A dash without digits, a letter
  // among the digits, a missing dash or a missing leading dot rules a name out.
  for (const char* name : {".be-attrs", ".be-attrs-0", ".be-attrs-65534"})
    EXPECT_TRUE(AttributeStore::IsStoreName(name)) << name;
  for (const char* name : {".be-attrs-", ".be-attrs-x", ".be-attrs-1x", ".be-attrsx", "be-attrs"})
    EXPECT_FALSE(AttributeStore::IsStoreName(name)) << name;
}

} // namespace
