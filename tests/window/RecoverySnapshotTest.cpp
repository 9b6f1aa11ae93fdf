// A recovery record holds what a save would write: taken before the week goes back,
// its text and runs are the year file's after PutWeek and the save.
#include "window/RecoverySnapshot.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <RunArrayFlattener.h>

#include "calendar/WeekLabels.h"
#include "calendar/YYMMDD.h"
#include "storage/YearFile.h"
#include "tests/platform/storage/TempFolder.h"
#include "tests/support/FakeStorageHost.h"
#include "text/PnTextView.h"
#include "window/StorageHost.h"
#include "window/YearViews.h"

namespace {

// Says "Yes" to the save question and keeps the alerts to itself.
class QuietHost : public FakeStorageHost {
public:
  QuietHost()
  {
    saveAnswer = SaveAnswer::kSave;
    recordAlerts = true;
  }
};

std::unique_ptr<PnTextView> MakeView(int32 dayIndex)
{
  auto view = std::make_unique<PnTextView>(BRect(0, 0, 400, 200), "view", BRect(2, 2, 396, 196),
                                           B_FOLLOW_ALL_SIDES, B_WILL_DRAW, dayIndex);
  view->SetStylable(true);
  return view;
}

// The runs as (offset, red) pairs, neighbours of one style merged: two arrays that
// style every byte alike compare equal.
std::vector<std::pair<int32, int>> Styling(const std::vector<uint8>& flat)
{
  std::vector<std::pair<int32, int>> styling;
  const auto runs = RunArrayFlattener::Unflatten(flat.data(), flat.size());
  if (runs == nullptr)
    return styling;
  const text_run* last = nullptr;
  for (int32 i = 0; i < runs->Count(); i++) {
    const text_run& run = runs->runs[static_cast<size_t>(i)];
    if (last != nullptr && last->font == run.font && last->color == run.color)
      continue;
    styling.emplace_back(run.offset, run.color.red);
    last = &run;
  }
  return styling;
}

TEST(RecoverySnapshot, TheRecordIsWhatTheSaveThenWrites)
{
  const struct {
    const char* name;
    // The year text loaded, and what is typed into Thursday and Saturday.
    std::string year;
    std::string thursday;
    std::string saturday;
  } cases[] = {
      {"a fresh year, two days", "", "Bought a tree.", "Snow."},
      {"a written year, one day", "**Dec 24 Thu**\nOld line.\n**Dec 25 Fri**\nKept.\n", "New.", ""},
      {"Thursday's header lost", "**Dec 20 Sun**\n\n**Dec 21 Mon**\n\n", "Found again.", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    year = 2026;
    month = 12;
    day = 24;
    dateJp = false;
    getLabels(year, month, day);
    YearViews views(*be_plain_font);
    ASSERT_EQ(views.storage.SetDataFolder(folder.Path().c_str()), B_OK);
    views.storage.SetYear(2026, dateJp);
    QuietHost host;
    auto fileText = MakeView(-1);
    std::unique_ptr<PnTextView> paneViews[7];
    PnTextView* panes[7];
    for (int i = 0; i < 7; i++) {
      paneViews[i] = MakeView(i);
      panes[i] = paneViews[i].get();
    }
    views.GetFile(fileText.get(), host);
    if (!c.year.empty())
      fileText->SetText(c.year.data(), static_cast<int32>(c.year.size()));
    views.GetWeek(fileText.get(), panes, host);
    const auto typeRed = [](PnTextView* pane, const std::string& text) {
      if (text.empty())
        return;
      pane->SetText(text.data(), static_cast<int32>(text.size()));
      pane->Select(0, 3);
      const rgb_color red = {255, 0, 0, 0};
      pane->SetFontAndColor(nullptr, B_FONT_ALL, &red);
      pane->modified = true;
    };
    typeRed(panes[4], c.thursday);
    typeRed(panes[6], c.saturday);

    RecoveryRecord record;
    ASSERT_TRUE(TakeRecoverySnapshot(views, fileText.get(), panes, host, &record));
    ASSERT_TRUE(views.PutWeek(fileText.get(), panes, host));
    ASSERT_TRUE(views.PutFile(fileText.get(), host));
    YearFileData saved;
    ASSERT_EQ(YearFile::Read(folder.Path().c_str(), "2026.pn", &saved), B_OK);
    EXPECT_EQ(record.text, saved.text);
    const std::vector<uint8> savedStyles(saved.styles.begin(), saved.styles.end());
    const auto styling = Styling(record.styles);
    EXPECT_EQ(styling, Styling(savedStyles));
    EXPECT_TRUE(std::any_of(styling.begin(), styling.end(),
                            [](const auto& run) { return run.second == 255; }));
    EXPECT_NE(record.text.find(c.thursday), std::string::npos);
  }
}

} // namespace
