// A text view read through Qt's text interface: offsets count characters while the
// view counts bytes, over Japanese text; what typing announces.
#include "AccessibilityFixture.h"

#include <TestInput.h>
#include <TextView.h>

#include <cstring>

using namespace accessibility_fixture;

namespace {

// Three bytes a character in UTF-8, one in Qt.
const char* const kDiary = "今日は晴れ。\n明日は雨 rain";

// Shows one text view holding kDiary and reads it through its node. The text has 16 characters in
// 36 bytes: offsets 0 to 5 are the first line, 6 is the line break, 7 to 10 Japanese again, 11 the
// space and 12 to 15 "rain".
class AccessibleTextTest : public Listening {
protected:
  void SetUp() override
  {
    Listening::SetUp();
    window = new BWindow(BRect(100, 100, 499, 399), "Diary", B_TITLED_WINDOW, 0);
    view = new BTextView(BRect(0, 0, 399, 299), "entry", BRect(4, 4, 395, 295), B_FOLLOW_ALL_SIDES,
                         B_WILL_DRAW | B_NAVIGABLE);
    BFont font(be_plain_font);
    font.SetSize(14);
    const rgb_color blue = {0, 0, 200, 255};
    // Gives the text a known size and colour, so that the attributes test can tell its own red run
    // from the rest.
    view->SetFontAndColor(&font, B_FONT_ALL, &blue);
    view->SetText(kDiary);
    view->SetAccessibleLabel("entry");
    window->AddChild(view);
    window->Show();
    TestApp::PumpUntilIdle();
    fNode = Find(WindowNode(window), QAccessible::EditableText, QStringLiteral("entry"));
    ASSERT_NE(fNode, nullptr);
    text = fNode->textInterface();
    ASSERT_NE(text, nullptr);
  }
  void TearDown() override
  {
    window->Lock();
    window->Quit();
    TestApp::PumpUntilIdle();
    Listening::TearDown();
  }

  BWindow* window = nullptr;
  BTextView* view = nullptr;
  QAccessibleInterface* fNode = nullptr;
  QAccessibleTextInterface* text = nullptr;
};

TEST_F(AccessibleTextTest, TextAndOffsetsCountCharacters)
{
  EXPECT_EQ(text->characterCount(), 16);
  EXPECT_EQ(text->text(0, 16), QString::fromUtf8(kDiary));
  // The end offset is not included: 2 to 5 gives the three characters at 2, 3 and 4.
  EXPECT_EQ(text->text(2, 5), QString::fromUtf8("は晴れ"));
  EXPECT_EQ(fNode->text(QAccessible::Value), QString::fromUtf8(kDiary));

  window->Lock();
  view->Select(3 * 2, 3 * 4); // bytes of "は晴"
  window->Unlock();
  int start = -1;
  int end = -1;
  ASSERT_EQ(text->selectionCount(), 1);
  text->selection(0, &start, &end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 4);
  EXPECT_EQ(text->cursorPosition(), 4);

  // The first argument is the number of the selection, the other two its range. Offset 7 comes
  // after six characters of three bytes and a line break of one, so it is byte 19; two more
  // characters end at byte 25.
  text->setSelection(0, 7, 9);
  int32 byteStart = 0;
  int32 byteEnd = 0;
  window->Lock();
  view->GetSelection(&byteStart, &byteEnd);
  window->Unlock();
  EXPECT_EQ(byteStart, 3 * 6 + 1);
  EXPECT_EQ(byteEnd, 3 * 6 + 1 + 6);
  text->setCursorPosition(16);
  // Placing the caret collapses the selection, which then no longer counts as one. Offset 16 is
  // the end of the text, one past the last character.
  EXPECT_EQ(text->selectionCount(), 0);
  EXPECT_EQ(text->cursorPosition(), 16);
}

TEST_F(AccessibleTextTest, CharactersBeyondTheFirstPlaneAndStrayBytesCountOnceEach)
{
  // "a", a four-byte emoji (two units in Qt), a stray byte, "b".
  window->Lock();
  // The bytes are "a" at 0, the emoji at 1 to 4, the stray byte at 5 and "b" at 6. The literal is
  // split because "b" is a hexadecimal digit and would otherwise be read as part of the escape
  // before it.
  view->SetText("a\xF0\x9F\x98\x80\xFF"
                "b");
  view->Select(5, 6);
  window->Unlock();
  // Four characters, although the same text has five units in a QString; offsets here must not be
  // taken for QString positions.
  EXPECT_EQ(text->characterCount(), 4);
  EXPECT_EQ(text->text(1, 2), QString::fromUtf8("\xF0\x9F\x98\x80"));
  EXPECT_EQ(text->text(2, 3), QString(QChar(QChar::ReplacementCharacter)));
  EXPECT_EQ(text->text(3, 4), QStringLiteral("b"));
  int start = -1;
  int end = -1;
  text->selection(0, &start, &end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 3);
  text->setCursorPosition(3);
  int32 byteStart = 0;
  window->Lock();
  view->GetSelection(&byteStart, nullptr);
  window->Unlock();
  // Character 3 comes after 1 + 4 + 1 bytes.
  EXPECT_EQ(byteStart, 6);
}

TEST_F(AccessibleTextTest, TextAroundAnOffsetByCharacterWordAndLine)
{
  // A line includes its line break, and a missing neighbour is an empty string. Offset 13 is the
  // "a" in "rain", so the word before it is the space at 11 and nothing follows.
  const struct {
    QAccessible::TextBoundaryType type;
    int offset;
    const char* at;
    const char* before;
    const char* after;
  } cases[] = {
      {QAccessible::CharBoundary, 1, "日", "今", "は"},
      {QAccessible::LineBoundary, 2, "今日は晴れ。\n", "", "明日は雨 rain"},
      {QAccessible::LineBoundary, 13, "明日は雨 rain", "今日は晴れ。\n", ""},
      {QAccessible::WordBoundary, 13, "rain", " ", ""},
  };
  for (const auto& c : cases) {
    int start = -1;
    int end = -1;
    EXPECT_EQ(text->textAtOffset(c.offset, c.type, &start, &end), QString::fromUtf8(c.at))
        << c.offset;
    // Checks the reported range against the text while it is still that of textAtOffset; the next
    // call overwrites start and end.
    EXPECT_EQ(text->text(start, end), QString::fromUtf8(c.at));
    EXPECT_EQ(text->textBeforeOffset(c.offset, c.type, &start, &end), QString::fromUtf8(c.before))
        << c.offset;
    EXPECT_EQ(text->textAfterOffset(c.offset, c.type, &start, &end), QString::fromUtf8(c.after))
        << c.offset;
  }
}

TEST_F(AccessibleTextTest, CharactersStandInARowOnTheScreen)
{
  const QRect first = text->characterRect(0);
  const QRect second = text->characterRect(1);
  // Offset 6 is the line break, so 7 is the first character of the second line.
  const QRect nextLine = text->characterRect(7);
  ASSERT_FALSE(first.isEmpty());
  EXPECT_TRUE(fNode->rect().contains(first));
  EXPECT_EQ(second.top(), first.top());
  // QRect's right edge is its last column, so a character that follows directly begins one beyond
  // it.
  EXPECT_GE(second.left(), first.right());
  EXPECT_GT(nextLine.top(), first.top());
  EXPECT_EQ(text->offsetAtPoint(second.center()), 1);
  EXPECT_EQ(text->offsetAtPoint(nextLine.center()), 7);
}

TEST_F(AccessibleTextTest, AttributesGiveTheRunAtAnOffset)
{
  BFont bold(be_plain_font);
  bold.SetSize(20);
  bold.SetFace(B_BOLD_FACE);
  const rgb_color red = {200, 0, 0, 255};
  window->Lock();
  view->SetFontAndColor(3 * 2, 3 * 4, &bold, B_FONT_ALL, &red);
  window->Unlock();
  int start = -1;
  int end = -1;
  // Any offset inside a run gives the whole run: bytes 6 to 12 were restyled, so asking at 3
  // answers 2 to 4. The run before it ends at 2, where this one begins.
  const QString attributes = text->attributes(3, &start, &end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 4);
  EXPECT_TRUE(attributes.contains(QStringLiteral("font-size:20pt"))) << attributes.toStdString();
  EXPECT_TRUE(attributes.contains(QStringLiteral("font-weight:700")));
  EXPECT_TRUE(attributes.contains(QStringLiteral("color:rgb(200,0,0)")));
  EXPECT_TRUE(attributes.contains(
      QStringLiteral("font-family:\"%1\"").arg(QString::fromUtf8(bold.FamilyName()))));
  const QString plain = text->attributes(0, &start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 2);
  EXPECT_TRUE(plain.contains(QStringLiteral("font-weight:400")));
  EXPECT_TRUE(plain.contains(QStringLiteral("color:rgb(0,0,200)")));
}

TEST_F(AccessibleTextTest, TypingAnnouncesTextAndCaretInCharacters)
{
  window->Lock();
  view->MakeFocus();
  view->Select(3 * 2, 3 * 4);
  window->Unlock();
  // Forgets what the focus and the selection announced, so that only the typing is examined.
  Recorded().clear();
  // Typing over the selection.
  TestInput::Type(window, "雪");
  TestApp::PumpUntilIdle();
  std::vector<Told> told;
  for (const Told& t : Recorded()) {
    // Keeps the text and caret events of this node, in order; events of other kinds may come in
    // between without upsetting the count.
    if (t.node == fNode &&
        (t.type == QAccessible::TextRemoved || t.type == QAccessible::TextInserted ||
         t.type == QAccessible::TextCaretMoved))
      told.push_back(t);
  }
  // The removal, the caret where it was, the insertion, the caret after it.
  ASSERT_EQ(told.size(), 4u);
  EXPECT_EQ(told[0].type, QAccessible::TextRemoved);
  EXPECT_EQ(told[0].position, 2);
  EXPECT_EQ(told[0].text, QString::fromUtf8("は晴"));
  EXPECT_EQ(told[1].type, QAccessible::TextCaretMoved);
  EXPECT_EQ(told[1].position, 2);
  EXPECT_EQ(told[2].type, QAccessible::TextInserted);
  EXPECT_EQ(told[2].position, 2);
  EXPECT_EQ(told[2].text, QString::fromUtf8("雪"));
  EXPECT_EQ(told[3].type, QAccessible::TextCaretMoved);
  // The caret moves on by one character, from 2 to 3, though the character typed takes three
  // bytes.
  EXPECT_EQ(told[3].position, 3);
  EXPECT_EQ(text->text(0, 5), QString::fromUtf8("今日雪れ。"));
}

} // namespace
