// The diary under a Japanese messages locale: every menu, alert and window speaks
// Japanese from the built catalogue, every menu's items keep a letter of their own
// that chooses them, and a first start takes Japanese dates and the holidays.
#include <stdlib.h>

#include <clocale>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Mnemonics.h>
#include <TestAlerts.h>
#include <Translation.h>

#include "DiaryFixture.h"
#include "app/PnApp.h"
#include "calendar/YYMMDD.h"
#include "prefs/PnPreference.h"
#include "text/PnTextView.h"
#include "text/StyleMenus.h"
#include "window/PnWindow.h"
#include "window/WindowGlobals.h"
#include "yearwindow/PnFileWindow.h"

namespace {

// Runs the diary with the Japanese catalogue loaded. LC_ALL is set before the translation starts,
// and the application is created later, by each test's own Start. Where the language does not come
// out as "ja" the test body is skipped, but TearDown still runs and undoes the setup.
class DiaryJapaneseTest : public DiaryTest {
protected:
  void SetUp() override
  {
    DiaryTest::SetUp();
    ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
    StartTranslation("plenna-diary", PN_TEST_LOCALE_DIR);
    if (InterfaceLanguage() != "ja")
      GTEST_SKIP() << "no Japanese locale here (scripts/install-deps.sh makes ja_JP.UTF-8)";
  }

  void TearDown() override
  {
    DiaryTest::TearDown();
    StopTranslation();
    ::unsetenv("LC_ALL");
    // Removing LC_ALL does not alter a locale already set in the process, so the messages category
    // is put back explicitly for the tests that follow.
    std::setlocale(LC_MESSAGES, "C");
  }
};

bool IsAscii(const std::string& text)
{
  // The bytes are taken as unsigned: where char is signed, UTF-8 bytes above 0x7F would be
  // negative and pass as ASCII.
  for (unsigned char c : text) {
    if (c >= 0x80)
      return false;
  }
  return true;
}

// Every item of the menu and of its submenus (not the font families', which are the
// families' own names) reads in Japanese and is chosen by the letter its label names.
void ExpectJapaneseWithLetters(BMenu* menu, const std::string& path)
{
  std::vector<std::string> labels;
  for (int32 i = 0; i < menu->CountItems(); i++) {
    BMenuItem* item = menu->ItemAt(i);
    // Separators keep an empty entry so that labels, letters and menu items share one index.
    labels.push_back(item->IsSeparator() ? std::string() : item->Label());
  }
  const std::vector<int32> letters = menu_mnemonics(labels);
  const bool fontMenu = path.ends_with("フォント(O)");
  for (int32 i = 0; i < menu->CountItems(); i++) {
    const std::string& label = labels[static_cast<size_t>(i)];
    if (label.empty())
      continue;
    if (fontMenu && i >= kFirstFamilyItem)
      break;
    const std::string where = path + " > " + label;
    // Labels made only of digits need neither Japanese text nor a letter, though a submenu under
    // one is still visited.
    const bool number = label.find_first_not_of("0123456789") == std::string::npos;
    if (!number) {
      EXPECT_FALSE(IsAscii(label)) << where << " is not translated";
      const size_t close = label.rfind(')');
      ASSERT_NE(close, std::string::npos) << where << " names no letter";
      // Positions count bytes. In "編集(E)" the two characters take six bytes, "(" is at 6, "E" at 7
      // and ")" at 8, so the letter expected is 8 - 1 = 7. Any other position means the item did
      // not get the letter its label names.
      EXPECT_EQ(letters[static_cast<size_t>(i)], static_cast<int32>(close) - 1)
          << where << ": its letter is taken by an item before it";
    }
    if (BMenu* submenu = menu->ItemAt(i)->Submenu())
      ExpectJapaneseWithLetters(submenu, where);
  }
}

TEST_F(DiaryJapaneseTest, EveryMenuReadsInJapaneseAndEachItemKeepsALetterOfItsOwn)
{
  Start();
  const std::vector<std::string> weekTitles = {"ファイル(F)", "編集(E)", "検索(S)", "フォント(O)",
                                               "オプション(P)"};
  BMenuBar* weekBar = MenuBar(Week());
  ASSERT_EQ(weekBar->CountItems(), static_cast<int32>(weekTitles.size()));
  for (int32 i = 0; i < weekBar->CountItems(); i++)
    EXPECT_EQ(weekBar->ItemAt(i)->Label(), weekTitles[static_cast<size_t>(i)]);
  EXPECT_EQ(weekBar->FindItem(kMsgExpand)->Label(), std::string("拡大(E)"));
  EXPECT_STREQ(Week()->Title(), "Plenna 日記");

  ClickPane(3);
  PressCommand('e');
  // Pane 3 is Wednesday 23 December, counting from Sunday the 20th as 0. Its day window exists
  // only once the command has opened it, so the menus are walked after that.
  PnWindow* dayWindow = Week()->dayWindows[3];
  ASSERT_NE(dayWindow, nullptr);
  for (BWindow* window : {static_cast<BWindow*>(Week()), static_cast<BWindow*>(dayWindow),
                          static_cast<BWindow*>(YearWindow())}) {
    ASSERT_TRUE(window->Lock());
    ExpectJapaneseWithLetters(MenuBar(window), window->Title());
    window->Unlock();
  }
}

TEST_F(DiaryJapaneseTest, TheSaveQuestionAsksInJapaneseAndItsAnswersKeepTheirMeaning)
{
  Start();
  ClickPane(4);
  Type("大晦日の前に書いた。");
  // The answer is queued before the click because the question comes up while the click is
  // handled. Index 2 is the third button, "はい".
  TestAlerts::AnswerNext({2});
  ClickButton("nextYearButton");
  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  const AlertRecord& asked = TestAlerts::Records()[0];
  EXPECT_EQ(asked.title, "ファイルの保存");
  EXPECT_EQ(asked.text, "日記ファイルへの変更を保存しますか？");
  EXPECT_EQ(asked.buttons, (std::vector<std::string>{"いいえ", "キャンセル", "はい"}));
  // "はい" saved: the year's file holds the day.
  std::ifstream saved(DataFolder() / "2026.pnj");
  const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("大晦日の前に書いた。"), std::string::npos);
}

TEST_F(DiaryJapaneseTest, AFirstStartTakesJapaneseDatesAndHolidaysAndStoresThem)
{
  Start();
  EXPECT_TRUE(app->prefs->dateJp);
  EXPECT_TRUE(app->prefs->showHolidays);
  EXPECT_TRUE(dateJp);
  EXPECT_STREQ(YearWindow()->Title(), "2026.pnj");
  std::ifstream record(fHome / ".config/Pn-Settings", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(record)),
                          std::istreambuf_iterator<char>());
  // Fatal on purpose: a shorter record would put the indexes 140 and 141 below outside the string.
  ASSERT_EQ(bytes.size(), PnPreference::kRecordSize);
  EXPECT_EQ(bytes[140], 1);
  EXPECT_EQ(bytes[141], 1);
}

TEST_F(DiaryJapaneseTest, ARecordWrittenInEnglishKeepsItsDatesUnderAJapaneseLocale)
{
  // The first run happens without the catalogue and leaves its settings record in this test's
  // home. The second run finds that record there, so it is no first start and the Japanese
  // defaults are not taken, which also shows in the title: "2026.pn" instead of "2026.pnj".
  StopTranslation();
  Start();
  Stop();
  StartTranslation("plenna-diary", PN_TEST_LOCALE_DIR);
  Start();
  EXPECT_FALSE(app->prefs->dateJp);
  EXPECT_FALSE(app->prefs->showHolidays);
  EXPECT_STREQ(YearWindow()->Title(), "2026.pn");
}

} // namespace
