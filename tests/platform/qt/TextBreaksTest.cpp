// Where the text view's lines break, against Qt's boundary finder as the oracle: the
// lines of a paragraph are those a greedy fill of QTextBoundaryFinder's break
// opportunities gives (a piece wider than the line broken between its clusters), for
// Japanese, mixed and Latin text. Every character is 8 pixels wide, so that widths do
// not depend on the fonts installed.
#include <StyleRunBuffer.h>
#include <TextBoundaries.h>
#include <TextBuffer.h>
#include <TextLayout.h>

#include "QtTextBoundaries.h"

#include <QList>
#include <QString>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr float kCharWidth = 8;

// What the layout measures with: 8 pixels a character, as the kit's own fallback does.
class EightPixels : public TextMeasurer {
public:
  float Width(const char* bytes, int32 length, int32) override
  {
    return kCharWidth * static_cast<float>(QString::fromUtf8(bytes, length).toUcs4().size());
  }
  TextLineMetrics Metrics(int32) override { return {10, 3, 0}; }
};

// The lines of text as the text view lays them out at a width of columns characters.
std::vector<std::string> ViewLines(const std::string& text, int columns)
{
  TextBuffer bytes;
  bytes.SetText(text.data(), static_cast<int32>(text.size()));
  StyleRunBuffer runs;
  runs.Reset(bytes.Length(), {}, 0);
  EightPixels measurer;
  TextLayout layout(bytes, runs);
  layout.SetMeasurer(&measurer);
  layout.SetWrap(true, kCharWidth * static_cast<float>(columns));
  std::vector<std::string> lines;
  for (const TextLine& line : layout.LinesBetween(0, 1e9f))
    lines.push_back(
        text.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.end - line.start)));
  return lines;
}

// The same from QTextBoundaryFinder alone, by the greedy fill the view's layout follows:
// pieces between break opportunities, their blanks hanging past the edge, a piece
// wider than a line broken before the first cluster (not a blank) that crosses it.
std::vector<std::string> OracleLines(const std::string& text, int columns)
{
  const QString q = QString::fromStdString(text);
  auto boundaries = [&](QTextBoundaryFinder::BoundaryType type) {
    std::vector<qsizetype> found{0};
    QTextBoundaryFinder finder(type, q);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
      found.push_back(at);
    return found;
  };
  const std::vector<qsizetype> breaks = boundaries(QTextBoundaryFinder::Line);
  const std::vector<qsizetype> clusters = boundaries(QTextBoundaryFinder::Grapheme);
  auto width = [&](qsizetype from, qsizetype to) {
    return kCharWidth * static_cast<float>(q.mid(from, to - from).toUcs4().size());
  };
  const float edge = kCharWidth * static_cast<float>(columns);
  std::vector<qsizetype> starts{0};
  float x = 0;
  for (size_t i = 0; i + 1 < breaks.size(); i++) {
    const qsizetype from = breaks[i];
    const qsizetype to = breaks[i + 1];
    qsizetype ink = to;
    while (ink > from && q.at(ink - 1) == QLatin1Char(' '))
      ink--;
    float right = x + width(from, ink);
    if (right > edge && x > 0) {
      starts.push_back(from);
      x = 0;
      right = width(from, ink);
    }
    if (right > edge) {
      for (size_t c = 0; c + 1 < clusters.size(); c++) {
        if (clusters[c] < from || clusters[c] >= ink)
          continue;
        float next = x + width(clusters[c], clusters[c + 1]);
        // Blanks inside the piece hang past the edge too.
        if (next > edge && x > 0 && q.at(clusters[c]) != QLatin1Char(' ')) {
          starts.push_back(clusters[c]);
          x = 0;
          next = width(clusters[c], clusters[c + 1]);
        }
        x = next;
      }
      right = x;
    }
    x = right + width(ink, to);
  }
  starts.push_back(q.size());
  std::vector<std::string> lines;
  for (size_t i = 0; i + 1 < starts.size(); i++)
    lines.push_back(q.mid(starts[i], starts[i + 1] - starts[i]).toStdString());
  return lines;
}

class TextBreaksTest : public ::testing::Test {
protected:
  void SetUp() override { set_text_boundaries(&fQt); }
  void TearDown() override { set_text_boundaries(nullptr); }

  QtTextBoundaries fQt;
};

struct BreakCase {
  const char* text;
  int columns;
  std::vector<std::string> lines;
};

TEST_F(TextBreaksTest, LinesBreakWhereTheLibraryAllows)
{
  const std::vector<BreakCase> cases = {
      // No line begins with 。、」）！？・ー or a small kana, none ends with 「（: the
      // character before goes along.
      {"今日は日記を書いた。", 9, {"今日は日記を書い", "た。"}},
      {"日記を書いた、明日も", 6, {"日記を書い", "た、明日も"}},
      {"彼は「はい」と言った", 3, {"彼は", "「は", "い」と", "言った"}},
      {"本を読む（小説）。", 5, {"本を読む", "（小説）。"}},
      {"本当！？すごい", 3, {"本", "当！？", "すごい"}},
      {"東京・大阪", 2, {"東", "京・", "大阪"}},
      {"コーヒーを飲む", 2, {"コー", "ヒー", "を飲", "む"}},
      {"ちょっと待って", 3, {"ちょっ", "と待っ", "て"}},
      // Mixed: a Latin word or a number stays whole beside Japanese.
      {"今日はPlennaで日記", 7, {"今日は", "Plennaで", "日記"}},
      {"Qtの「boundary」を使う", 10, {"Qtの", "「boundary」", "を使う"}},
      {"1,000円です", 5, {"1,000", "円です"}},
      // Latin: between words, the blanks hanging past the edge, and after a hyphen; a
      // word wider than the line is broken between its letters.
      {"Dear diary, today we walked", 12, {"Dear diary, ", "today we ", "walked"}},
      {"a   wide   gap", 4, {"a   ", "wide   ", "gap"}},
      {"well-known words", 7, {"well-", "known ", "words"}},
      {"Supercalifragilistic", 8, {"Supercal", "ifragili", "stic"}},
  };
  for (const BreakCase& c : cases) {
    EXPECT_EQ(ViewLines(c.text, c.columns), c.lines) << c.text << " at " << c.columns;
    EXPECT_EQ(OracleLines(c.text, c.columns), c.lines) << "the library: " << c.text;
  }
}

TEST_F(TextBreaksTest, AnyTextBreaksAsTheLibrarySays)
{
  // Pieces of Japanese, Latin, digits, punctuation, blanks, marks and flags, at random,
  // wrapped at random widths: the plain shortcuts between Latin words and the windows
  // the library reads must give the lines a reading of the whole paragraph gives.
  const char* const pieces[] = {
      "a",     "bc",   "Z",       "7",  "42", " ",        "  ",     ",",          ".",
      "!",     "?",    ";",       ":",  "-",  "/",        "(",      ")",          "\"",
      "'",     "%",    "$",       "日", "記", "。",       "、",     "「",         "」",
      "（",    "）",   "ー",      "っ", "ゃ", "・",       "！",     "？",         "カ",
      "　",    "é",    "e\u0301", "🇯🇵", "ש",  "ل",        "word",   "well-known", "http://x.org/a",
      "1,000", "e.g.", "は",      "を", "書", "テ",       "ス",     "ぁ",         "ヶ",
      "々",    "〇",   "Diary",   "I",  "９", "か\u3099", "\u200b", "\u00a0",
  };
  std::mt19937 random(29);
  std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> count(0, 40);
  std::uniform_int_distribution<int> columns(1, 24);
  for (int round = 0; round < 20000; round++) {
    std::string text;
    for (int i = count(random); i > 0; i--)
      text += pieces[piece(random)];
    const int width = columns(random);
    const std::vector<std::string> view = ViewLines(text, width);
    const std::vector<std::string> oracle = OracleLines(text, width);
    size_t first = 0;
    while (first < view.size() && first < oracle.size() && view[first] == oracle[first])
      first++;
    ASSERT_EQ(view, oracle) << "\"" << text << "\" at " << width << " characters: line " << first
                            << " is \"" << (first < view.size() ? view[first] : "")
                            << "\", the library's \""
                            << (first < oracle.size() ? oracle[first] : "") << "\"";
  }
}

} // namespace
