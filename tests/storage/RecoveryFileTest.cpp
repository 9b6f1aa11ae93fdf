// The recovery record on disk: what it holds comes back whole, it is written private
// and atomically, and a damaged record is refused whole and kept aside.
#include "storage/RecoveryFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include <RunArrayFlattener.h>

#include "tests/platform/storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A valid record that other tests copy and then damage. The text is 30 bytes, a 15-byte header
// line and 15 bytes of entry, so the run at offset 15 styles the entry alone. The year must match
// the file name and the date must exist, or reading refuses the record.
RecoveryRecord SampleRecord()
{
  RecoveryRecord record;
  record.fileName = "2026.pn";
  record.year = 2026;
  record.month = 12;
  record.day = 24;
  record.takenAt = 1798102973;
  record.text = "**Dec 24 Thu**\nBought a tree.\n";
  text_run_array runs(2);
  runs.runs[0].offset = 0;
  runs.runs[0].color = {0, 0, 0, 0};
  runs.runs[1].offset = 15;
  runs.runs[1].font.SetSize(24);
  runs.runs[1].color = {255, 0, 0, 0};
  const std::vector<uint8> flat = RunArrayFlattener::Flatten(runs);
  record.styles.assign(flat.begin(), flat.end());
  return record;
}

// Encodes in memory, so a test can cut or alter the bytes before they reach Decode or the disk.
std::string Bytes(const RecoveryRecord& record)
{
  const std::vector<char> bytes = RecoveryFile::Encode(record);
  return std::string(bytes.begin(), bytes.end());
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(RecoveryFile, WhatIsWrittenComesBackWithItsRunsAndIsPrivate)
{
  TempFolder folder;
  const RecoveryRecord record = SampleRecord();
  ASSERT_EQ(RecoveryFile::Write(folder.Path().c_str(), record), B_OK);
  const fs::path path = fs::path(folder.Path()) / RecoveryFile::kName;
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_FALSE(fs::exists(fs::path(folder.Path()) / ".Pn-Recovery.writing"));

  RecoveryRecord read;
  std::string reason;
  ASSERT_EQ(RecoveryFile::Read(folder.Path().c_str(), &read, &reason), B_OK) << reason;
  EXPECT_EQ(read.fileName, "2026.pn");
  EXPECT_EQ(read.year, 2026);
  EXPECT_EQ(read.month, 12);
  EXPECT_EQ(read.day, 24);
  EXPECT_EQ(read.takenAt, record.takenAt);
  EXPECT_EQ(read.text, record.text);
  const auto runs = RecoveryFile::Runs(read);
  ASSERT_NE(runs, nullptr);
  ASSERT_EQ(runs->Count(), 2);
  EXPECT_EQ(runs->runs[1].offset, 15);
  EXPECT_EQ(runs->runs[1].font.Size(), 24);
  EXPECT_EQ(runs->runs[1].color.red, 255);

  ASSERT_EQ(RecoveryFile::Remove(folder.Path().c_str()), B_OK);
  EXPECT_FALSE(fs::exists(path));
  // A missing record has its own status, apart from B_BAD_DATA for a damaged one, and removing a
  // record that is already gone counts as success.
  EXPECT_EQ(RecoveryFile::Read(folder.Path().c_str(), &read, &reason), B_ENTRY_NOT_FOUND);
  EXPECT_EQ(RecoveryFile::Remove(folder.Path().c_str()), B_OK);
}

// The link stands at the working name, not at the final one. The write has to succeed without
// passing through it: victim keeps its bytes, and the finished record is no link. Had the link
// been reused and renamed, the final name would be a link itself.
TEST(RecoveryFile, AWriteNeverFollowsALinkPlantedInItsPlace)
{
  TempFolder folder;
  const fs::path victim = fs::path(folder.Path()) / "victim";
  WriteFile(victim, "keep");
  fs::create_symlink(victim, fs::path(folder.Path()) / ".Pn-Recovery.writing");
  ASSERT_EQ(RecoveryFile::Write(folder.Path().c_str(), SampleRecord()), B_OK);
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
  EXPECT_FALSE(fs::is_symlink(fs::path(folder.Path()) / RecoveryFile::kName));
}

// The base is the year file the changes were made on; a record from before it was kept
// has none and still reads.
TEST(RecoveryFile, TheBaseComesBackAsWrittenAndARecordWithoutOneStillReads)
{
  YearFileIdentity file;
  file.exists = true;
  file.device = 2049;
  // The largest unsigned 64-bit value; a signed or narrower field on the way would lose it. One
  // more than this is refused in the damage cases below.
  file.node = 18446744073709551615ull;
  file.size = 6051;
  file.changeSeconds = 1798102801;
  // Together with 999999999 below this tries one digit and all nine, so lost leading zeros or a
  // rounded fraction would make the bases unequal.
  file.changeNanoseconds = 5;
  file.modificationSeconds = 1798102800;
  file.modificationNanoseconds = 999999999;
  const struct {
    const char* name;
    std::optional<YearFileIdentity> base;
  } cases[] = {
      {"a file", file},
      {"no file yet", YearFileIdentity()},
      {"an older record", std::nullopt},
  };
  for (const auto& with : cases) {
    SCOPED_TRACE(with.name);
    RecoveryRecord record = SampleRecord();
    record.base = with.base;
    const std::string bytes = Bytes(record);
    // No file yet and no base are different states: a default identity still writes a base line,
    // while nullopt writes none and must come back as nullopt.
    EXPECT_EQ(bytes.find("base ") != std::string::npos, with.base.has_value());
    RecoveryRecord read;
    std::string reason;
    ASSERT_EQ(RecoveryFile::Decode(bytes.data(), bytes.size(), &read, &reason), B_OK) << reason;
    EXPECT_EQ(read.base, with.base);
    EXPECT_EQ(read.text, record.text);
    EXPECT_EQ(read.styles, record.styles);
  }
}

TEST(RecoveryFile, ADamagedRecordIsRefusedAndKeptAsideWithoutReplacingAnything)
{
  const std::string good = Bytes(SampleRecord());
  RecoveryRecord wrongYear = SampleRecord();
  wrongYear.fileName = "2025.pn";
  RecoveryRecord wrongDate = SampleRecord();
  wrongDate.month = 2;
  wrongDate.day = 30;
  RecoveryRecord runsPastText = SampleRecord();
  {
    text_run_array runs(2);
    // Offset 400 lies far behind the sample's 30 bytes of text, so the runs have to be held
    // against the text's length.
    runs.runs[1].offset = 400;
    const std::vector<uint8> flat = RunArrayFlattener::Flatten(runs);
    runsPastText.styles.assign(flat.begin(), flat.end());
  }
  RecoveryRecord garbledRuns = SampleRecord();
  // The record is encoded only after this, so its lengths still agree and the refusal has to come
  // from the runs themselves.
  for (size_t i = 0; i < garbledRuns.styles.size() && i < 8; i++)
    garbledRuns.styles[i] = 0xff;
  // The header ends with a blank line, and both line feeds count as part of it. Cutting ten bytes
  // behind it therefore lands inside the 30-byte text.
  const std::string header = good.substr(0, good.find("\n\n") + 2);
  // Puts a base line just before the text line. The sample sets no base, so a refusal that names
  // the header comes from the line passed in.
  const auto withBase = [&](const std::string& line) {
    const size_t text = good.find("text ");
    return good.substr(0, text) + "base " + line + "\n" + good.substr(text);
  };
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "not a recovery record"},
      {"cut in the header", good.substr(0, 40), "cut short"},
      {"cut in the text", good.substr(0, header.size() + 10), "cut short"},
      {"cut in the runs", good.substr(0, good.size() - 3), "cut short"},
      {"longer than it says", good + "x", "longer"},
      {"wrong year", Bytes(wrongYear), "year"},
      {"no such date", Bytes(wrongDate), "date"},
      {"runs past the text", Bytes(runsPastText), "runs"},
      {"garbled runs", Bytes(garbledRuns), "runs"},
      {"base cut short", withBase("2049 1835021 6051 1798102801.250314776"), "header"},
      {"base time without nanoseconds", withBase("2049 1835021 6051 1798102801 1798102801"),
       "header"},
      {"base with a sign", withBase("-1 1835021 6051 1.000000000 1.000000000"), "header"},
      {"base past 64 bits", withBase("18446744073709551616 1 1 1.000000000 1.000000000"), "header"},
  };
  // Each case has a fresh folder with one earlier damaged record in it, so the name given to the
  // new one must come out as -2 each time.
  for (const auto& damage : cases) {
    SCOPED_TRACE(damage.name);
    TempFolder folder;
    const fs::path path = fs::path(folder.Path()) / RecoveryFile::kName;
    WriteFile(path, damage.bytes);
    RecoveryRecord record;
    std::string reason;
    EXPECT_EQ(RecoveryFile::Read(folder.Path().c_str(), &record, &reason), B_BAD_DATA);
    EXPECT_NE(reason.find(damage.reason), std::string::npos) << reason;
    // An earlier damaged record stays as it was.
    WriteFile(fs::path(folder.Path()) / "Pn-Recovery.damaged", "older");
    std::string keptAs;
    ASSERT_EQ(RecoveryFile::KeepAside(folder.Path().c_str(), &keptAs), B_OK);
    EXPECT_EQ(keptAs, "Pn-Recovery.damaged-2");
    EXPECT_FALSE(fs::exists(path));
    // The sizes tell the two files apart: the new one keeps the length of the damaged bytes, 0 in
    // the empty case, and the older one its 5 bytes.
    EXPECT_EQ(fs::file_size(fs::path(folder.Path()) / keptAs), damage.bytes.size());
    EXPECT_EQ(fs::file_size(fs::path(folder.Path()) / "Pn-Recovery.damaged"), 5u);
  }
}

} // namespace
