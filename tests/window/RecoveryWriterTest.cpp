// The recovery record's writing thread: the newest record reaches the disk, however
// fast records come, and none is dropped when the diary closes.
#include "window/RecoveryWriter.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "storage/RecoveryFile.h"
#include "tests/platform/storage/TempFolder.h"

namespace {

RecoveryRecord Record(const std::string& text)
{
  RecoveryRecord record;
  record.fileName = "2026.pn";
  record.year = 2026;
  record.month = 12;
  record.day = 24;
  record.text = text;
  return record;
}

std::string OnDisk(const TempFolder& folder)
{
  RecoveryRecord record;
  std::string reason;
  if (RecoveryFile::Read(folder.Path().c_str(), &record, &reason) != B_OK)
    return "(none)";
  return record.text;
}

TEST(RecoveryWriter, TheNewestOfManyRecordsReachesTheDisk)
{
  TempFolder folder;
  RecoveryWriter writer(folder.Path());
  for (int i = 0; i < 200; i++)
    writer.Submit(Record("typed " + std::to_string(i) + "\n"));
  writer.Flush();
  EXPECT_TRUE(writer.HasRecord());
  EXPECT_EQ(OnDisk(folder), "typed 199\n");

  // Written at once, after whatever was under way; then removed with what waited.
  writer.Submit(Record("waiting\n"));
  EXPECT_EQ(writer.WriteNow(Record("at once\n")), B_OK);
  writer.Flush();
  EXPECT_EQ(OnDisk(folder), "at once\n");
  writer.Submit(Record("dropped\n"));
  writer.Remove();
  writer.Flush();
  EXPECT_FALSE(writer.HasRecord());
  EXPECT_EQ(OnDisk(folder), "(none)");
}

TEST(RecoveryWriter, ARecordWaitingWhenTheWriterGoesIsWritten)
{
  TempFolder folder;
  {
    RecoveryWriter writer(folder.Path());
    for (int i = 0; i < 20; i++)
      writer.Submit(Record("last words " + std::to_string(i) + "\n"));
  }
  EXPECT_EQ(OnDisk(folder), "last words 19\n");
}

} // namespace
