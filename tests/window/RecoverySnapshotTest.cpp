// A recovery record holds what a save would write: taken before the week goes back,
// its text and flattened runs are, byte for byte, the year file's after PutWeek and
// the save. It is made on the writing thread from a snapshot of the year text view,
// and changes the view makes after the snapshot do not reach it.
#include "window/RecoverySnapshot.h"

#include <algorithm>
#include <filesystem>
#include <functional>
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

void Colour(PnTextView* view, int32 from, int32 to, uint8 red)
{
  view->Select(from, to);
  const rgb_color colour = {red, 0, 0, 0};
  view->SetFontAndColor(nullptr, B_FONT_ALL, &colour);
}

// Puts text into a pane as typing does, its first letters red.
void Type(PnTextView* pane, const std::string& text)
{
  pane->SetText(text.data(), static_cast<int32>(text.size()));
  Colour(pane, 0, std::min<int32>(3, pane->TextLength()), 255);
  pane->modified = true;
}

// The week window's views, a folder of their own, and the date they show.
struct Diary {
  TempFolder folder;
  QuietHost host;
  YearViews views{*be_plain_font};
  std::unique_ptr<PnTextView> fileText = MakeView(-1);
  std::unique_ptr<PnTextView> paneViews[7];
  PnTextView* panes[7] = {};

  explicit Diary(const std::string& text)
  {
    year = 2026;
    month = 12;
    day = 24;
    dateJp = false;
    getLabels(year, month, day);
    views.storage.SetDataFolder(folder.Path().c_str());
    views.storage.SetYear(2026, dateJp);
    for (int i = 0; i < 7; i++) {
      paneViews[i] = MakeView(i);
      panes[i] = paneViews[i].get();
    }
    views.GetFile(fileText.get(), host);
    if (!text.empty()) {
      fileText->SetText(text.data(), static_cast<int32>(text.size()));
      Colour(fileText.get(), 0, std::min<int32>(20, fileText->TextLength()), 40);
    }
    views.GetWeek(fileText.get(), panes, host);
  }
  // A step to another week and back, which writes the changed days into the year text.
  void Step(int32 days)
  {
    ASSERT_TRUE(views.PutWeek(fileText.get(), panes, host));
    day += days;
    normalizeYMD();
    getLabels(year, month, day);
    ASSERT_TRUE(views.GetWeek(fileText.get(), panes, host));
  }
  // Year mode: the year text edited in the year file window, the panes read-only.
  void EnterYearMode()
  {
    ASSERT_TRUE(views.PutWeek(fileText.get(), panes, host));
    views.storage.weekEditable = false;
    fileText->MakeEditable(true);
  }
  YearFileData Saved()
  {
    YearFileData saved;
    EXPECT_TRUE(views.PutWeek(fileText.get(), panes, host));
    EXPECT_TRUE(views.SaveYear(fileText.get(), host));
    EXPECT_EQ(YearFile::Read(folder.Path().c_str(), "2026.pn", &saved), B_OK);
    return saved;
  }
};

const std::string kWritten = "**Dec 20 Sun**\nOld line.\n**Dec 24 Thu**\nOld line.\n"
                             "**Dec 25 Fri**\nKept.\n**Dec 26 Sat**\n\n**Dec 27 Sun**\nNext.\n";

TEST(RecoverySnapshot, TheRecordIsWhatTheSaveThenWritesByteForByte)
{
  const struct {
    const char* name;
    std::string year;
    // What the person does before the record is taken.
    std::function<void(Diary&)> edits;
    // What the view does after it is taken and before the record is made on the
    // writing thread (which the record must not see), then the week goes back and the
    // year is saved.
    std::function<void(Diary&)> after;
  } cases[] = {
      {"a fresh year, two days", "",
       [](Diary& d) {
         Type(d.panes[4], "Bought a tree.");
         Type(d.panes[6], "Snow.");
       },
       nullptr},
      {"a written year, one day", kWritten, [](Diary& d) { Type(d.panes[4], "New."); }, nullptr},
      {"Thursday's header lost", "**Dec 20 Sun**\n\n**Dec 21 Mon**\n\n",
       [](Diary& d) { Type(d.panes[4], "Found again."); }, nullptr},
      {"an emptied day", kWritten, [](Diary& d) { Type(d.panes[5], ""); }, nullptr},
      {"a day without its line feed, in the pane's own style", kWritten,
       [](Diary& d) {
         d.panes[6]->Insert(0, "Saturday", 8);
         d.panes[6]->modified = true;
       },
       nullptr},
      {"after a step and back", kWritten,
       [](Diary& d) {
         Type(d.panes[4], "Before the step.");
         d.Step(7);
         Type(d.panes[0], "The week after.");
         d.Step(-7);
         Type(d.panes[5], "Back again.");
       },
       nullptr},
      {"year mode, the year text edited and restyled", kWritten,
       [](Diary& d) {
         Type(d.panes[4], "Written before year mode.");
         d.EnterYearMode();
         d.fileText->Insert(30, "typed into the year ", 20);
         Colour(d.fileText.get(), 10, 60, 200);
         d.fileText->modified = true;
       },
       nullptr},
      {"year mode, a day moved under a pane that changed", kWritten,
       [](Diary& d) {
         d.EnterYearMode();
         d.fileText->Insert(0, "A line before every day.\n", 25);
         // A file dropped onto a read-only pane still changes it.
         Type(d.panes[5], "Dropped.");
       },
       nullptr},
      {"a single-day window's pane in place of the week's", kWritten,
       [](Diary& d) {
         Type(d.panes[4], "In the week window.");
         auto single = MakeView(4);
         Type(single.get(), "In the single-day window.");
         d.paneViews[4] = std::move(single);
         d.panes[4] = d.paneViews[4].get();
       },
       nullptr},
      {"the week goes back after the snapshot", kWritten,
       [](Diary& d) { Type(d.panes[3], "Wednesday."); },
       [](Diary& d) {
         ASSERT_TRUE(d.views.PutWeek(d.fileText.get(), d.panes, d.host));
         d.fileText->Insert(0, "later\n", 6);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Diary diary(c.year);
    c.edits(diary);
    PendingRecord pending;
    ASSERT_TRUE(
        TakeRecoverySnapshot(diary.views, diary.fileText.get(), diary.panes, diary.host, &pending));
    // What a save writes now, through the views as the week window does it.
    YearFileData saved;
    if (c.after == nullptr) {
      saved = diary.Saved();
    } else {
      // Saved in another diary of the same moment: this one's view goes on changing.
      Diary twin(c.year);
      c.edits(twin);
      saved = twin.Saved();
      c.after(diary);
    }
    const RecoveryRecord record = MakeRecoveryRecord(std::move(pending));
    EXPECT_EQ(record.fileName, "2026.pn");
    EXPECT_EQ(record.text, saved.text);
    EXPECT_EQ(std::vector<char>(record.styles.begin(), record.styles.end()), saved.styles);
    EXPECT_FALSE(record.styles.empty());
  }
}

} // namespace
