// The recovery record's writing thread: the newest record reaches the disk, however
// fast records come, and none is dropped when the diary closes; a record it makes from
// a snapshot of a text is that text as it was, while the text goes on changing.
#include "window/RecoveryWriter.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <TextDocument.h>

#include "storage/RecoveryFile.h"
#include "tests/platform/storage/TempFolder.h"

namespace {

RecoveryRecord Header()
{
  RecoveryRecord record;
  record.fileName = "2026.pn";
  record.year = 2026;
  record.month = 12;
  record.day = 24;
  return record;
}

PendingRecord Record(const std::string& text)
{
  RecoveryRecord record = Header();
  record.text = text;
  return MadeRecord(std::move(record));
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

// The writing thread reads the snapshots while this thread types on: each record holds
// the text of its snapshot's moment, and the last one reaches the disk.
TEST(RecoveryWriter, ARecordOfASnapshotIsItsMomentWhileTheTextGoesOn)
{
  TempFolder folder;
  RecoveryWriter writer(folder.Path());
  TextDocument document;
  document.SetStylable(true);
  const std::string year(3 * 1024 * 1024, 'y');
  document.SetText(year.data(), static_cast<int32>(year.size()), nullptr);
  std::string expected;
  for (int i = 0; i < 60; i++) {
    const std::string typed = "key " + std::to_string(i) + "\n";
    document.Insert(static_cast<int32>(i * 4099 % year.size()), typed.data(),
                    static_cast<int32>(typed.size()), nullptr);
    if (i % 3 == 0) {
      PendingRecord pending;
      pending.record = Header();
      pending.year = document.Snapshot();
      // No day changed: the week is only where it is.
      pending.plan.located = DaySlices{};
      expected.assign(document.Text(), static_cast<size_t>(document.TextLength()));
      writer.Submit(std::move(pending));
    }
  }
  writer.Flush();
  EXPECT_EQ(OnDisk(folder), expected);
}

} // namespace
