/*
 * Chooses who answers questions about breaks, words and carets, and holds the plain answers used
 * when no finder is installed. Callers go through text_boundaries() each time, so a finder
 * installed later takes effect at the next call. The plain rules walk the text one UTF-8 character
 * at a time and take a caret's x from the width of the text before it. The free functions below
 * them need no finder: they search for a caret position, join stretches, and scan bytes for
 * right-to-left text.
 */
#include "TextBoundaries.h"

#include "Utf8.h"

#include <Font.h>

#include <algorithm>
#include <cctype>

namespace {

bool IsWide(char lead)
{
  // Characters of three or more bytes (CJK among them) may break on either side.
  return static_cast<uint8>(lead) >= 0xE0;
}

bool IsWordByte(char byte)
{
  // isalnum is defined only for values of an unsigned char, so the byte is converted first.
  const uint8 value = static_cast<uint8>(byte);
  return value >= 0x80 || std::isalnum(value) || byte == '_';
}

// The plain rules, until the platform's finder is installed.
class PlainBoundaries : public TextBoundaries {
public:
  void LineBreaks(const char* text, int32 length, std::vector<int32>* breaks) override
  {
    breaks->clear();
    bool afterWide = false;
    for (int32 at = 0; at < length; at = utf8::NextBoundary(text, length, at)) {
      const char byte = text[at];
      if (at > 0) {
        // This may be the last byte of a longer character, which does not show its width;
        // afterWide remembers the lead byte's answer instead. In "a  b" the only break is at 3,
        // after the last blank, so blanks stay at the end of their line.
        const char before = text[at - 1];
        if (byte == '\t' || before == '\t' || IsWide(byte) || (afterWide && byte != ' ') ||
            (before == ' ' && byte != ' '))
          breaks->push_back(at);
      }
      afterWide = IsWide(byte);
    }
  }

  void Clusters(const char* text, int32 length, std::vector<int32>* boundaries) override
  {
    boundaries->clear();
    for (int32 at = 0; at < length; at = utf8::NextBoundary(text, length, at))
      boundaries->push_back(at);
    // An empty text skips the loop and gets the single boundary 0.
    boundaries->push_back(length);
  }

  void Words(const char* text, int32 length, std::vector<TextPiece>* pieces) override
  {
    pieces->clear();
    auto kindOf = [](char byte) {
      if (IsWordByte(byte))
        return TextPieceKind::word;
      return byte == ' ' || byte == '\t' ? TextPieceKind::blank : TextPieceKind::other;
    };
    for (int32 at = 0; at < length;) {
      const TextPieceKind kind = kindOf(text[at]);
      int32 end = utf8::NextBoundary(text, length, at);
      // Marks are never joined: "Hi!!" gives "Hi", "!" and "!", while letters and blanks run on to
      // the next change of kind.
      while (kind != TextPieceKind::other && end < length && kindOf(text[end]) == kind)
        end = utf8::NextBoundary(text, length, end);
      pieces->push_back(TextPiece{at, end, kind});
      at = end;
    }
  }

  float CaretX(const BFont& font, const char* text, int32, int32 offset) override
  {
    return font.StringWidth(text, offset);
  }

  void Stretches(const BFont& font, const char* text, int32, int32 from, int32 to,
                 std::vector<TextStretch>* stretches) override
  {
    stretches->assign(1, TextStretch{font.StringWidth(text, from), font.StringWidth(text, to)});
  }

  int32 OffsetAtX(const BFont& font, const char* text, int32 length, float x) override
  {
    return nearest_offset_at_x(text, length, x,
                               [&](int32 offset) { return font.StringWidth(text, offset); });
  }
};

PlainBoundaries sPlain;
TextBoundaries* sInstalled = nullptr;

} // namespace

TextBoundaries* text_boundaries()
{
  return sInstalled != nullptr ? sInstalled : &sPlain;
}

void set_text_boundaries(TextBoundaries* boundaries)
{
  // Only the pointer is kept, so the finder must live until another one, or null, is installed.
  sInstalled = boundaries;
}

int32 nearest_offset_at_x(const char* text, int32 length, float x,
                          const std::function<float(int32)>& widthBefore)
{
  int32 best = 0;
  // Offset 0 is the first candidate, at distance |x|. With carets at 10 and 20, x = 14 gives the
  // first (4 against 6); at x = 15 the distances tie and the earlier offset stays.
  float bestDistance = x < 0 ? -x : x;
  for (int32 at = 0; at < length;) {
    at = utf8::NextBoundary(text, length, at);
    const float right = widthBefore(at);
    const float distance = right > x ? right - x : x - right;
    if (distance < bestDistance) {
      best = at;
      bestDistance = distance;
    }
    // Widths grow from left to right, so carets beyond this one are only farther from x.
    if (right > x)
      break;
  }
  return best;
}

void merge_text_stretches(std::vector<TextStretch>* stretches)
{
  std::sort(stretches->begin(), stretches->end(),
            [](const TextStretch& a, const TextStretch& b) { return a.left < b.left; });
  std::vector<TextStretch> merged;
  for (const TextStretch& stretch : *stretches) {
    // Gaps of up to half a unit count as meeting: [0, 10] and [10.4, 20] become [0, 20]. After
    // sorting, only the last merged stretch can touch the next one, and max keeps its right edge
    // when the next lies inside it.
    if (!merged.empty() && stretch.left <= merged.back().right + 0.5f)
      merged.back().right = std::max(merged.back().right, stretch.right);
    else
      merged.push_back(stretch);
  }
  stretches->swap(merged);
}

bool may_run_right_to_left(const char* text, int32 length)
{
  // Hebrew, Arabic, Syriac, Thaana, N'Ko and their supplements (U+0590 to U+08FF),
  // the right-to-left marks and embeddings (U+200F, U+202B, U+202E, U+2067), the
  // presentation forms (U+FB1D to U+FDFF, U+FE70 to U+FEFF) and the right-to-left
  // scripts above U+10800.
  for (int32 i = 0; i < length; i++) {
    const uint8 lead = static_cast<uint8>(text[i]);
    // ASCII and UTF-8 continuation bytes are all below 0xD6, so stepping byte by byte never takes
    // the middle of a character for a lead.
    if (lead < 0xD6)
      continue;
    // A character cut off by the end reads as 0 here, which keeps the scan inside the text.
    const uint8 second = i + 1 < length ? static_cast<uint8>(text[i + 1]) : 0;
    const uint8 third = i + 2 < length ? static_cast<uint8>(text[i + 2]) : 0;
    if ((lead == 0xD6 && second >= 0x90) || (lead >= 0xD7 && lead <= 0xDF) ||
        (lead == 0xE0 && second >= 0xA0 && second <= 0xA3) ||
        (lead == 0xE2 && second == 0x80 && (third == 0x8F || third == 0xAB || third == 0xAE)) ||
        (lead == 0xE2 && second == 0x81 && third == 0xA7) ||
        (lead == 0xEF &&
         ((second >= 0xAC && second <= 0xB7) || (second >= 0xB9 && second <= 0xBB))) ||
        (lead == 0xF0 && (second == 0x9E || (second == 0x90 && third >= 0xA0))))
      return true;
  }
  return false;
}
