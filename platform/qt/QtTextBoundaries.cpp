#include "QtTextBoundaries.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QString>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include "QtFontEngine.h"

namespace {

// UTF-8 bytes as Qt's UTF-16 text, with the byte where each unit's character starts
// (and the length after the last). A malformed byte is a character of its own, as the
// text view steps. One per thread, kept for its memory: layout asks often.
struct Utf16Text {
  std::vector<QChar> units;
  std::vector<int32> byteOf;
  std::vector<unsigned char> attributes;

  static Utf16Text& Of(const char* bytes, int32 length)
  {
    thread_local Utf16Text text;
    text.Fill(bytes, length);
    return text;
  }

  void Fill(const char* bytes, int32 length)
  {
    units.clear();
    byteOf.clear();
    int32 at = 0;
    while (at < length) {
      const int32 start = at;
      const char32_t code = Decode(bytes, length, &at);
      if (QChar::requiresSurrogates(code)) {
        units.push_back(QChar(QChar::highSurrogate(code)));
        units.push_back(QChar(QChar::lowSurrogate(code)));
        byteOf.push_back(start);
      } else {
        units.push_back(QChar(static_cast<char16_t>(code)));
      }
      byteOf.push_back(start);
    }
    byteOf.push_back(length);
    // QTextBoundaryFinder keeps one byte of attributes a unit, and one more.
    attributes.resize(units.size() + 1);
  }

  int32 Size() const { return static_cast<int32>(units.size()); }
  QString Text() const { return QString(units.data(), static_cast<qsizetype>(units.size())); }
  // The unit where the character at a byte offset starts.
  int32 UnitAt(int32 byte) const
  {
    auto found = std::lower_bound(byteOf.begin(), byteOf.end(), byte);
    return static_cast<int32>(found - byteOf.begin());
  }

  template <typename Each> void ForEachBoundary(QTextBoundaryFinder::BoundaryType type, Each each)
  {
    QTextBoundaryFinder finder(type, units.data(), static_cast<qsizetype>(units.size()),
                               attributes.data(), static_cast<qsizetype>(attributes.size()));
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
      each(static_cast<int32>(at));
  }

  static char32_t Decode(const char* bytes, int32 length, int32* at)
  {
    const auto lead = static_cast<unsigned char>(bytes[*at]);
    const int32 size = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 1;
    bool formed = size > 1 && *at + size <= length;
    for (int32 i = 1; formed && i < size; i++)
      formed = (static_cast<unsigned char>(bytes[*at + i]) & 0xC0) == 0x80;
    if (!formed) {
      *at += 1;
      return lead < 0x80 ? lead : char32_t(QChar::ReplacementCharacter);
    }
    char32_t code = lead & (0x7F >> size);
    for (int32 i = 1; i < size; i++)
      code = (code << 6) | (static_cast<unsigned char>(bytes[*at + i]) & 0x3F);
    *at += size;
    return code > 0x10FFFF ? char32_t(QChar::ReplacementCharacter) : code;
  }
};

TextPieceKind KindOf(const std::vector<QChar>& units, int32 at)
{
  char32_t code = units[static_cast<size_t>(at)].unicode();
  if (QChar::isHighSurrogate(code) && static_cast<size_t>(at) + 1 < units.size())
    code =
        QChar::surrogateToUcs4(units[static_cast<size_t>(at)], units[static_cast<size_t>(at) + 1]);
  if (QChar::isLetterOrNumber(code) || QChar::isMark(code) || code == '_')
    return TextPieceKind::word;
  return QChar::isSpace(code) ? TextPieceKind::blank : TextPieceKind::other;
}

// Kana and the ideographs of Chinese, Japanese and Korean: text that runs words together
// without spaces, which Qt's finder cuts into single characters.
bool HoldsIdeographsOrKana(const std::vector<QChar>& units)
{
  return std::any_of(units.begin(), units.end(), [](QChar unit) {
    const char16_t code = unit.unicode();
    return (code >= 0x3040 && code <= 0x30FF) || (code >= 0x3400 && code <= 0x9FFF) ||
           (code >= 0xF900 && code <= 0xFAFF) || (code >= 0xFF66 && code <= 0xFF9F) ||
           (code >= 0xD840 && code <= 0xD87F); // the ideographs past the first plane
  });
}

// ICU's word iterator, whose dictionary knows the words of such text ("日記" is one);
// one per thread, made once: making one reads its rules and dictionary.
icu::BreakIterator* DictionaryWords()
{
  thread_local std::unique_ptr<icu::BreakIterator> words = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(
        icu::BreakIterator::createWordInstance(icu::Locale::getJapanese(), status));
    return U_SUCCESS(status) ? std::move(made) : nullptr;
  }();
  return words.get();
}

// One line of text in a font as QPainter lays it out when it draws it.
class OneLine {
public:
  OneLine(const BFont& font, const QString& text)
      : fLayout(text, QtFontEngine::ToQFont(font), QtFontEngine::MeasuringDevice())
  {
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(QGuiApplication::layoutDirection());
    fLayout.setTextOption(option);
    fLayout.setCacheEnabled(false);
    fLayout.beginLayout();
    fLine = fLayout.createLine();
    fLayout.endLayout();
  }

  QTextLine& Line() { return fLine; }

private:
  QTextLayout fLayout;
  QTextLine fLine;
};

} // namespace

void QtTextBoundaries::LineBreaks(const char* text, int32 length, std::vector<int32>* breaks)
{
  breaks->clear();
  Utf16Text& utf16 = Utf16Text::Of(text, length);
  utf16.ForEachBoundary(QTextBoundaryFinder::Line, [&](int32 at) {
    if (at < utf16.Size())
      breaks->push_back(utf16.byteOf[static_cast<size_t>(at)]);
  });
}

void QtTextBoundaries::Clusters(const char* text, int32 length, std::vector<int32>* boundaries)
{
  boundaries->clear();
  // ASCII without a carriage return (which joins a line feed after it): every
  // character is a cluster, with nothing to ask.
  if (std::all_of(text, text + length,
                  [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\r'; })) {
    for (int32 at = 0; at <= length; at++)
      boundaries->push_back(at);
    return;
  }
  boundaries->push_back(0);
  Utf16Text& utf16 = Utf16Text::Of(text, length);
  utf16.ForEachBoundary(QTextBoundaryFinder::Grapheme, [&](int32 at) {
    boundaries->push_back(utf16.byteOf[static_cast<size_t>(at)]);
  });
  if (boundaries->back() != length)
    boundaries->push_back(length);
}

void QtTextBoundaries::Words(const char* text, int32 length, std::vector<TextPiece>* pieces)
{
  pieces->clear();
  Utf16Text& utf16 = Utf16Text::Of(text, length);
  int32 start = 0;
  auto piece = [&](int32 at) {
    pieces->push_back(TextPiece{utf16.byteOf[static_cast<size_t>(start)],
                                utf16.byteOf[static_cast<size_t>(at)], KindOf(utf16.units, start)});
    start = at;
  };
  icu::BreakIterator* words = HoldsIdeographsOrKana(utf16.units) ? DictionaryWords() : nullptr;
  if (words == nullptr) {
    utf16.ForEachBoundary(QTextBoundaryFinder::Word, piece);
    return;
  }
  const icu::UnicodeString units(false, reinterpret_cast<const char16_t*>(utf16.units.data()),
                                 utf16.Size());
  words->setText(units);
  for (int32 at = words->next(); at != icu::BreakIterator::DONE; at = words->next())
    piece(at);
}

float QtTextBoundaries::CaretX(const BFont& font, const char* text, int32 length, int32 offset)
{
  const Utf16Text& utf16 = Utf16Text::Of(text, length);
  OneLine line(font, utf16.Text());
  return static_cast<float>(line.Line().cursorToX(utf16.UnitAt(std::clamp(offset, 0, length))));
}

int32 QtTextBoundaries::OffsetAtX(const BFont& font, const char* text, int32 length, float x)
{
  const Utf16Text& utf16 = Utf16Text::Of(text, length);
  OneLine line(font, utf16.Text());
  const int32 unit = line.Line().xToCursor(x, QTextLine::CursorBetweenCharacters);
  return utf16.byteOf[static_cast<size_t>(std::clamp(unit, 0, utf16.Size()))];
}

void QtTextBoundaries::Stretches(const BFont& font, const char* text, int32 length, int32 from,
                                 int32 to, std::vector<TextStretch>* stretches)
{
  stretches->clear();
  const Utf16Text& utf16 = Utf16Text::Of(text, length);
  const int32 first = utf16.UnitAt(std::clamp(from, 0, length));
  const int32 last = utf16.UnitAt(std::clamp(to, 0, length));
  if (last <= first)
    return;
  OneLine line(font, utf16.Text());
  // The glyphs of the range, one run for each direction (the caret's places at the ends
  // of a run are not its glyphs' edges).
  for (const QGlyphRun& run : line.Line().glyphRuns(first, last - first)) {
    const QRectF box = run.boundingRect();
    stretches->push_back(
        TextStretch{static_cast<float>(box.left()), static_cast<float>(box.right())});
  }
  merge_text_stretches(stretches);
}
