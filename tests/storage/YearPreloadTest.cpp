// The year read ahead at the start: taken only when it is of the very file the load
// reads, as that file is now; else the load reads the file itself.
#include "storage/YearPreload.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "storage/YearStorage.h"
#include "tests/platform/storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;

void WriteText(const fs::path& file, const std::string& text)
{
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Lets the reading ahead finish before the test changes the file under it.
void LetItRead()
{
  WaitForYearPreload();
}

class YearPreloadTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_EQ(fStorage.SetDataFolder(fFolder.Path().c_str()), B_OK);
    fStorage.SetYear(2024, false);
    fStorage.Load();
    text_run_array runs(2);
    runs.runs[1].offset = 4;
    runs.runs[1].font.SetSize(20);
    std::string failure;
    ASSERT_EQ(fStorage.Save("red words\n", &runs, &failure), B_OK) << failure;
  }
  std::string Folder() const { return fFolder.Path(); }

  TempFolder fFolder;
  YearStorage fStorage{*be_plain_font};
};

TEST_F(YearPreloadTest, TheFileReadAheadIsTakenOnceWithItsRuns)
{
  StartYearPreload(Folder(), "2024.pn");
  LoadedYear year = fStorage.Load();
  EXPECT_EQ(year.text, "red words\n");
  ASSERT_NE(year.runs, nullptr);
  EXPECT_EQ(year.runs->Count(), 2);
  EXPECT_FALSE(fStorage.ChangedOnDisk());
  EXPECT_FALSE(TakeYearPreload(Folder(), "2024.pn").has_value());
}

TEST_F(YearPreloadTest, AFileChangedSinceItWasReadAheadIsReadAgain)
{
  // However the reading and the change fall, the load has the text on disk now, and
  // knows the file as it is (so a save does not take it for another program's).
  StartYearPreload(Folder(), "2024.pn");
  LetItRead();
  WriteText(fs::path(Folder()) / "2024.pn", "changed by another program\n");
  LoadedYear year = fStorage.Load();
  EXPECT_EQ(year.text, "changed by another program\n");
  EXPECT_FALSE(fStorage.ChangedOnDisk());
}

TEST_F(YearPreloadTest, WhatWasReadAheadOfAnotherFileOrFolderIsNotTaken)
{
  WriteText(fs::path(Folder()) / "2025.pn", "the next year\n");
  for (const auto& [folder, name] : {std::pair<std::string, std::string>{Folder(), "2025.pn"},
                                     {Folder() + "/elsewhere", "2024.pn"}}) {
    StartYearPreload(folder, name);
    LetItRead();
    EXPECT_EQ(fStorage.Load().text, "red words\n") << folder << " " << name;
  }
}

TEST_F(YearPreloadTest, AYearWithoutAFileWhenReadAheadLoadsTheFileMadeSince)
{
  fStorage.SetYear(2026, false);
  StartYearPreload(Folder(), "2026.pn");
  LetItRead();
  WriteText(fs::path(Folder()) / "2026.pn", "written meanwhile\n");
  EXPECT_EQ(fStorage.Load().text, "written meanwhile\n");
}

} // namespace
