// The text view's words, clusters and carets through a person's input, against the
// libraries: a double click selects the word QTextBoundaryFinder finds (ICU's word
// iterator with its dictionary in text with Japanese), the arrows, Backspace and
// Delete step over whole grapheme clusters, and in right-to-left text the caret stands
// where QTextLayout puts it when it lays the text out as QPainter draws it.
#include <Font.h>
#include <InterfaceDefs.h>
#include <OS.h>
#include <TestApp.h>
#include <TestInput.h>
#include <TestSnapshot.h>
#include <TextView.h>
#include <Window.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QtFontEngine.h"

namespace {

constexpr rgb_color kBlue = {0, 0, 200, 255};

class TextBoundariesTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    fWindow = new BWindow(BRect(100, 100, 699, 299), "text", B_TITLED_WINDOW, 0);
    fView = new BTextView(BRect(0, 0, 599, 199), "text", BRect(4, 4, 595, 195), B_FOLLOW_NONE,
                          B_WILL_DRAW);
    fFont.SetFamilyAndStyle("DejaVu Sans", "Book");
    fFont.SetSize(16);
    fView->SetFontAndColor(&fFont, B_FONT_ALL, &kBlue);
    fWindow->AddChild(fView);
    fWindow->Show();
    fWindow->Lock();
    fView->MakeFocus(true);
    fWindow->Unlock();
    TestApp::PumpUntilIdle();
  }
  void TearDown() override
  {
    fWindow->Lock();
    fWindow->Quit();
    TestApp::PumpUntilIdle();
  }

  void SetText(const std::string& text)
  {
    fWindow->Lock();
    fView->SetText(text.c_str());
    fWindow->Unlock();
  }
  void Select(int32 start, int32 end)
  {
    fWindow->Lock();
    fView->Select(start, end);
    fWindow->Unlock();
    TestApp::PumpUntilIdle();
  }
  std::string Selection()
  {
    int32 start = 0, end = 0;
    fWindow->Lock();
    fView->GetSelection(&start, &end);
    fWindow->Unlock();
    return std::to_string(start) + "-" + std::to_string(end);
  }
  std::string Text()
  {
    fWindow->Lock();
    std::string text = fView->Text();
    fWindow->Unlock();
    return text;
  }
  // The top left of the character at offset, and its line's height, in the window.
  BPoint WindowPointAt(int32 offset, float* height = nullptr)
  {
    fWindow->Lock();
    const BPoint point = fView->ConvertToParent(fView->PointAt(offset, height));
    fWindow->Unlock();
    return point;
  }

  BWindow* fWindow = nullptr;
  BTextView* fView = nullptr;
  BFont fFont;
};

// The bytes of the UTF-16 offset at in text.
int32 ByteOffset(const QString& text, qsizetype at)
{
  return static_cast<int32>(text.left(at).toUtf8().size());
}

// The word ends in a text with Japanese, as ICU's word iterator (with its dictionary of
// Japanese words) finds them, in UTF-16 units.
std::vector<qsizetype> DictionaryWordEnds(const QString& text)
{
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> words(
      icu::BreakIterator::createWordInstance(icu::Locale::getJapanese(), status));
  EXPECT_TRUE(U_SUCCESS(status));
  const icu::UnicodeString units(reinterpret_cast<const char16_t*>(text.utf16()),
                                 static_cast<int32_t>(text.size()));
  words->setText(units);
  std::vector<qsizetype> ends;
  for (int32_t at = words->next(); at != icu::BreakIterator::DONE; at = words->next())
    ends.push_back(at);
  return ends;
}

// The word ICU finds around the character at a byte offset, in bytes.
std::string LibraryWordAt(const std::string& bytes, int32 offset)
{
  const QString text = QString::fromStdString(bytes);
  const qsizetype at = QString::fromUtf8(bytes.data(), offset).size();
  qsizetype start = 0;
  for (qsizetype end : DictionaryWordEnds(text)) {
    if (at < end)
      return std::to_string(ByteOffset(text, start)) + "-" + std::to_string(ByteOffset(text, end));
    start = end;
  }
  return "none";
}

TEST_F(TextBoundariesTest, ADoubleClickSelectsTheWordTheLibraryFinds)
{
  // "今日は" is 9 bytes: "Plenna" is bytes 9 to 15.
  const std::string text = "今日はPlennaで日記を書いた。Dear diary, 1,000 words";
  SetText(text);
  struct Case {
    const char* word; // the word clicked in, at its second character (each far enough
                      // from the one before that the clicks count afresh)
    const char* selection;
  };
  const Case cases[] = {
      {"Plenna", "9-15"},  // a Latin word among Japanese, not the whole run
      {"日記", "18-24"},   // a Japanese word whole, as a Japanese editor selects it
      {"diary", nullptr},  // a word of an English sentence
      {"1,000", nullptr},  // a number with its separator
      {"書いた", nullptr}, // kanji and kana
  };
  for (const Case& c : cases) {
    const int32 start = static_cast<int32>(text.find(c.word));
    const int32 second = start + (static_cast<unsigned char>(c.word[0]) < 0x80 ? 1 : 3);
    float height = 0;
    BPoint where = WindowPointAt(second, &height);
    where.x += 2;
    where.y += height / 2;
    TestInput::Click(fWindow, where, 2);
    EXPECT_EQ(Selection(), LibraryWordAt(text, second)) << c.word;
    if (c.selection != nullptr) {
      EXPECT_EQ(Selection(), c.selection) << c.word;
    }
  }
}

TEST_F(TextBoundariesTest, ArrowsBackspaceAndDeleteStepOverWholeClusters)
{
  // "a", a flag of two regional indicators (8 bytes), "e" with a combining acute
  // (3 bytes), "b", a line feed, then "か" with a combining voiced mark (6 bytes).
  const std::string text = "a\U0001F1EF\U0001F1F5e\u0301b\nか\u3099";
  SetText(text);
  Select(0, 0);
  struct Step {
    uint32 key;
    uint32 modifiers;
    const char* selection;
  };
  const Step steps[] = {
      {B_RIGHT_ARROW, 0, "1-1"},           {B_RIGHT_ARROW, 0, "9-9"},
      {B_RIGHT_ARROW, 0, "12-12"},         {B_RIGHT_ARROW, 0, "13-13"},
      {B_RIGHT_ARROW, 0, "14-14"},         {B_RIGHT_ARROW, 0, "20-20"},
      {B_LEFT_ARROW, 0, "14-14"},          {B_LEFT_ARROW, 0, "13-13"},
      {B_LEFT_ARROW, 0, "12-12"},          {B_LEFT_ARROW, B_SHIFT_KEY, "9-12"},
      {B_LEFT_ARROW, B_SHIFT_KEY, "1-12"},
  };
  for (const Step& step : steps) {
    TestInput::PressKey(fWindow, step.key, step.modifiers);
    EXPECT_EQ(Selection(), step.selection) << step.key << " " << step.modifiers;
  }
  // Backspace takes the accented letter whole, then the flag whole; Delete the voiced
  // kana.
  Select(12, 12);
  TestInput::PressKey(fWindow, B_BACKSPACE);
  EXPECT_EQ(Text(), "a\U0001F1EF\U0001F1F5b\nか\u3099");
  TestInput::PressKey(fWindow, B_BACKSPACE);
  EXPECT_EQ(Text(), "ab\nか\u3099");
  Select(3, 3);
  TestInput::PressKey(fWindow, B_DELETE);
  EXPECT_EQ(Text(), "ab\n");
}

TEST_F(TextBoundariesTest, ControlArrowsStepByTheLibrarysWords)
{
  const std::string text = "今日はPlennaで日記";
  SetText(text);
  Select(0, 0);
  // Each word's end, then back to each start, as ICU's dictionary divides the text.
  const QString q = QString::fromStdString(text);
  std::vector<std::string> ends;
  for (qsizetype at : DictionaryWordEnds(q))
    ends.push_back(std::to_string(ByteOffset(q, at)));
  for (const std::string& end : ends) {
    TestInput::PressKey(fWindow, B_RIGHT_ARROW, B_COMMAND_KEY);
    EXPECT_EQ(Selection(), end + "-" + end);
  }
  EXPECT_EQ(Selection(), std::to_string(text.size()) + "-" + std::to_string(text.size()));
  TestInput::PressKey(fWindow, B_LEFT_ARROW, B_COMMAND_KEY);
  EXPECT_EQ(Selection(), "18-18"); // "日記" is one word: back to its start
}

TEST_F(TextBoundariesTest, InRightToLeftTextTheCaretIsWhereQtDrawsIt)
{
  const std::string text = "abc \u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD def";
  SetText(text);
  const QString q = QString::fromStdString(text);
  QTextLayout layout(q, QtFontEngine::ToQFont(fFont), QtFontEngine::MeasuringDevice());
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(QGuiApplication::layoutDirection());
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  const float left = WindowPointAt(0).x;
  int checked = 0;
  for (qsizetype at = 0; at <= q.size(); at++) {
    const int32 offset = ByteOffset(q, at);
    const float expected = static_cast<float>(line.cursorToX(at));
    float height = 0;
    const BPoint caret = WindowPointAt(offset, &height);
    EXPECT_NEAR(caret.x - left, expected, 0.01) << "caret before character " << at;
    // And it is drawn there: a black line over the blue text.
    Select(offset, offset);
    int darkest = 765;
    for (float dx : {-1.0f, 0.0f, 1.0f}) {
      const rgb_color drawn =
          TestSnapshot::PixelAt(fWindow, BPoint(std::round(caret.x) + dx, caret.y + height / 2));
      darkest = std::min(darkest, drawn.red + drawn.green + drawn.blue);
    }
    EXPECT_LT(darkest, 200) << "caret drawn before " << at;
    // A click there puts the caret there.
    const int32 clicked = static_cast<int32>(
        ByteOffset(q, line.xToCursor(expected, QTextLine::CursorBetweenCharacters)));
    fWindow->Lock();
    EXPECT_EQ(fView->OffsetAt(fView->ConvertFromParent(BPoint(caret.x, caret.y + 2))), clicked)
        << "click at the caret of " << at;
    fWindow->Unlock();
    checked++;
  }
  EXPECT_EQ(checked, 18);
  // The caret inside the Hebrew word is not where the width of what comes before it
  // would put it.
  const int32 insideHebrew = ByteOffset(q, 6);
  const float prefix = fFont.StringWidth(text.c_str(), insideHebrew);
  EXPECT_GT(std::abs(WindowPointAt(insideHebrew).x - left - prefix), 5);
}

TEST_F(TextBoundariesTest, ASelectionInRightToLeftTextIsMarkedWhereQtMarksIt)
{
  // "abc" and a Hebrew word; selected: "c" and the word's first two letters, which
  // stand at its right end.
  const std::string text = "abc \u05E9\u05DC\u05D5\u05DD def";
  SetText(text);
  const QString q = QString::fromStdString(text);
  const int32 from = ByteOffset(q, 2);
  const int32 to = ByteOffset(q, 6);
  Select(from, to);
  fWindow->Lock();
  fView->MakeFocus(true);
  fWindow->Unlock();
  TestApp::PumpUntilIdle();

  // Qt marks the same characters on an image of its own.
  QTextLayout layout(q, QtFontEngine::ToQFont(fFont), QtFontEngine::MeasuringDevice());
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(QGuiApplication::layoutDirection());
  layout.setTextOption(option);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  QImage image(600, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  QTextLayout::FormatRange selection;
  selection.start = 2;
  selection.length = 4;
  selection.format.setBackground(QColor(255, 0, 255));
  layout.draw(&painter, QPointF(0, 0), {selection});
  painter.end();

  // The marked columns as stretches, at the line's top edge (no glyph reaches it): the
  // view marks in light blue.
  const BPoint origin = WindowPointAt(0);
  auto stretches = [](const std::function<bool(int)>& marked) {
    std::vector<std::pair<int, int>> found;
    for (int x = 0; x < 300; x++) {
      if (!marked(x))
        continue;
      if (!found.empty() && found.back().second == x - 1)
        found.back().second = x;
      else
        found.emplace_back(x, x);
    }
    return found;
  };
  auto near = [](rgb_color c, int red, int green, int blue) {
    return std::abs(c.red - red) + std::abs(c.green - green) + std::abs(c.blue - blue) < 60;
  };
  const auto byQt = stretches([&](int x) {
    const QRgb pixel = image.pixel(x, 1);
    return near(rgb_color{static_cast<uint8>(qRed(pixel)), static_cast<uint8>(qGreen(pixel)),
                          static_cast<uint8>(qBlue(pixel)), 255},
                255, 0, 255);
  });
  const auto byView = stretches([&](int x) {
    return near(TestSnapshot::PixelAt(fWindow, BPoint(origin.x + x, origin.y + 1)), 178, 204, 255);
  });
  // "c" and the two letters at the Hebrew word's right end: two stretches.
  ASSERT_EQ(byView.size(), 2u);
  ASSERT_EQ(byQt.size(), byView.size());
  for (size_t i = 0; i < byQt.size(); i++) {
    EXPECT_NEAR(byView[i].first, byQt[i].first, 1) << "stretch " << i;
    EXPECT_NEAR(byView[i].second, byQt[i].second, 1) << "stretch " << i;
  }
}

} // namespace
