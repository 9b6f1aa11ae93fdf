/*
 * Turns a year into Markdown in two steps: Lines gathers the styled pieces of a block into
 * finished lines, then AppendBlock joins them with the breaks Markdown needs. A piece may span
 * several lines and a line several pieces, so Lines tracks for each line whether it has had text
 * yet. Styled puts emphasis around one piece's share of a line, and EscapeMarkdown keeps the
 * diary's own characters from acting as markup.
 */
#include "export/YearMarkdown.h"

#include <cctype>
#include <vector>

namespace {

bool IsBlank(std::string_view text)
{
  for (const char c : text) {
    if (c != ' ' && c != '\t' && c != '\r')
      return false;
  }
  return true;
}

// One segment of a line in its style; emphasis marks hug the words, since Markdown
// takes no mark next to white space.
std::string Styled(std::string_view segment, const StyledPiece& piece, bool atLineStart)
{
  const size_t first = segment.find_first_not_of(" \t");
  // White space alone gets no marks: there is no word for them to hug.
  if (first == std::string_view::npos)
    return std::string(segment);
  const size_t last = segment.find_last_not_of(" \t");
  const std::string_view before = segment.substr(0, first);
  const std::string_view core = segment.substr(first, last + 1 - first);
  const std::string_view after = segment.substr(last + 1);
  std::string marks;
  if (piece.hasStyle) {
    if ((piece.font.Face() & B_BOLD_FACE) != 0)
      marks += "**";
    if ((piece.font.Face() & B_ITALIC_FACE) != 0)
      marks += "*";
  }
  std::string closing(marks.rbegin(), marks.rend());
  // A bold " word " gives " **word** ". The marks are added after escaping, or their asterisks
  // would be escaped too.
  return std::string(before) + marks + EscapeMarkdown(core, atLineStart && before.empty()) +
         closing + std::string(after);
}

// The lines of a block of pieces as Markdown, the closing line feed dropped.
std::vector<std::string> Lines(const std::vector<StyledPiece>& pieces)
{
  // There is a current line from the start, so back() is valid before the first line feed is met.
  std::vector<std::string> lines(1);
  std::vector<bool> blank(1, true);
  for (const StyledPiece& piece : pieces) {
    std::string_view rest = piece.text;
    while (true) {
      const size_t feed = rest.find('\n');
      const std::string_view segment = rest.substr(0, feed);
      if (!segment.empty()) {
        // blank.back() is still true while the line has had nothing but white space, so the first
        // word counts as the line's start even when it comes in a later piece.
        lines.back() += Styled(segment, piece, blank.back());
        if (!IsBlank(segment))
          blank.back() = false;
      }
      if (feed == std::string_view::npos)
        break;
      lines.emplace_back();
      blank.push_back(true);
      rest = rest.substr(feed + 1);
    }
  }
  // Lines of white space become empty, so that the trimming below and the paragraph test in
  // AppendBlock can go by empty() alone.
  for (size_t i = 0; i < lines.size(); i++) {
    if (blank[i])
      lines[i].clear();
  }
  // Drops all empty lines at the end, not just the one after the closing line feed; a block
  // without text yields no lines.
  while (!lines.empty() && lines.back().empty())
    lines.pop_back();
  return lines;
}

void AppendBlock(std::string& out, const std::vector<StyledPiece>& pieces)
{
  const std::vector<std::string> lines = Lines(pieces);
  // The lines "a", "b", "", "c" get a backslash after "a" only: "b" and "c" end their paragraphs,
  // where a backslash would show as text.
  for (size_t i = 0; i < lines.size(); i++) {
    out += lines[i];
    // A line followed by another in the same paragraph keeps its break.
    if (!lines[i].empty() && i + 1 < lines.size() && !lines[i + 1].empty())
      out += '\\';
    out += '\n';
  }
}

} // namespace

std::string EscapeMarkdown(std::string_view text, bool atLineStart)
{
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); i++) {
    const char c = text[i];
    switch (c) {
    case '\\':
    case '`':
    case '*':
    case '_':
    case '[':
    case ']':
    case '<':
    case '>':
    case '|':
    case '~':
    case '&':
      out += '\\';
      break;
    case '#':
    case '+':
    case '-':
    case '=':
      if (atLineStart && i == 0)
        out += '\\';
      break;
    case '.':
    case ')': {
      // "1." or "1)" opening a line would start a numbered list.
      bool digits = atLineStart && i > 0;
      // For "12. x" the characters before the dot are all digits, giving "12\. x"; in "v1." the v
      // stops the test and the dot stays bare.
      for (size_t j = 0; digits && j < i; j++)
        digits = std::isdigit(static_cast<unsigned char>(text[j])) != 0;
      if (digits)
        out += '\\';
      break;
    }
    default:
      break;
    }
    out += c;
  }
  return out;
}

std::string YearAsMarkdown(const ExportedYear& year)
{
  std::string out = "# " + std::to_string(year.year) + "\n";
  if (!year.leading.empty()) {
    out += '\n';
    AppendBlock(out, year.leading);
  }
  for (const ExportedDay& day : year.days) {
    out += "\n## " + EscapeMarkdown(DayHeading(year, day), false);
    if (const char* holiday = HolidayNameOf(year, day)) {
      // An ideographic space beside a Japanese date, a dash beside an English one.
      out += year.japanese ? "\u3000" : " \u2014 ";
      out += EscapeMarkdown(holiday, false);
    }
    out += "\n";
    // Built apart, so that a day without text adds no empty line under its heading.
    std::string body;
    AppendBlock(body, day.body);
    if (!body.empty())
      out += "\n" + body;
  }
  return out;
}
