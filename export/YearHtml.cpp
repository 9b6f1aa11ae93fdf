/*
 * Builds the page as one string, from head to foot: YearAsHtml writes the frame, the headings and
 * a section per day, and AppendPieces fills each block with its styled runs. Text passes through
 * EscapeHtml on its way in. A style passes two layers: CssString guards the family name inside the
 * CSS, then EscapeHtml guards the declarations inside the attribute.
 */
#include "export/YearHtml.h"

#include <cstdio>

namespace {

// pre-wrap shows line feeds and repeated spaces as they stand in the text, so no br elements are
// written. The sheet goes into the page unescaped and must stay free of & and < to keep the page
// well-formed XML.
const char kStyleSheet[] = R"(body { margin: 2em; font-family: sans-serif; }
h1 { font-size: 1.6em; }
section.day { margin: 0 0 1.2em 0; }
section.day h2 { font-size: 1.05em; margin: 0 0 0.3em 0; }
.holiday { color: #c00000; font-weight: normal; margin-left: 0.8em; }
.text { white-space: pre-wrap; margin: 0; }
@media print {
  body { margin: 0; }
  section.day { break-inside: avoid; page-break-inside: avoid; }
  section.day h2 { break-after: avoid; page-break-after: avoid; }
}
)";

// A family name inside a CSS string: everything but letters, digits, space, '-' and
// '_' as a hexadecimal escape, so that no name ends the string or the declaration.
std::string CssString(std::string_view text)
{
  std::string out = "'";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ' ||
        u == '-' || u == '_') {
      out += c;
    } else {
      char escape[8];
      // The space ends the escape; without it a following digit or a letter from a to f would be
      // read as part of the number. A quote (0x27) becomes \27 and a space.
      std::snprintf(escape, sizeof escape, "\\%x ", u);
      out += escape;
    }
  }
  return out + "'";
}

std::string InlineStyle(const StyledPiece& piece)
{
  std::string style = "font-family:" + CssString(piece.font.FamilyName()) + ";";
  char number[48];
  std::snprintf(number, sizeof number, "font-size:%gpx;", static_cast<double>(piece.font.Size()));
  style += number;
  const uint16 face = piece.font.Face();
  if ((face & B_BOLD_FACE) != 0)
    style += "font-weight:bold;";
  if ((face & B_ITALIC_FACE) != 0)
    style += "font-style:italic;";
  // Red 255, green 128 and blue 0 give #ff8000; alpha is not written.
  std::snprintf(number, sizeof number, "color:#%02x%02x%02x;", piece.color.red, piece.color.green,
                piece.color.blue);
  style += number;
  return style;
}

void AppendPieces(std::string& out, const std::vector<StyledPiece>& pieces)
{
  // The day's closing line feed is the end of its block, not an empty line in it.
  size_t last = pieces.size();
  std::string lastText;
  if (last > 0) {
    // Works on a copy, since the pieces are const. One line feed goes, not all: "a\n\n" becomes
    // "a\n", and a last piece of "\n" alone becomes empty and is skipped below.
    lastText = pieces[last - 1].text;
    if (!lastText.empty() && lastText.back() == '\n')
      lastText.pop_back();
  }
  for (size_t i = 0; i < pieces.size(); i++) {
    const std::string& text = i + 1 == last ? lastText : pieces[i].text;
    if (text.empty())
      continue;
    if (pieces[i].hasStyle) {
      out += "<span style=\"" + EscapeHtml(InlineStyle(pieces[i])) + "\">" + EscapeHtml(text) +
             "</span>";
    } else {
      out += EscapeHtml(text);
    }
  }
}

} // namespace

std::string EscapeHtml(std::string_view text)
{
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  // One pass over the source, so the & of a reference just written is not escaped again.
  for (const char c : text) {
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    case '\'':
      out += "&#39;";
      break;
    default:
      out += c;
    }
  }
  return out;
}

std::string YearAsHtml(const ExportedYear& year)
{
  const std::string title = "PlennaDiary " + std::to_string(year.year);
  std::string out = "<!DOCTYPE html>\n<html lang=\"";
  out += year.japanese ? "ja" : "en";
  out += "\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>" + EscapeHtml(title) + "</title>\n";
  out += "<style>\n";
  out += kStyleSheet;
  out += "</style>\n</head>\n<body>\n<h1>" + EscapeHtml(std::to_string(year.year)) + "</h1>\n";
  if (!year.leading.empty()) {
    out += "<section class=\"lead\"><div class=\"text\">";
    AppendPieces(out, year.leading);
    out += "</div></section>\n";
  }
  for (const ExportedDay& day : year.days) {
    out += "<section class=\"day\">\n<h2>" + EscapeHtml(DayHeading(year, day));
    if (const char* holiday = HolidayNameOf(year, day))
      out += " <span class=\"holiday\">" + EscapeHtml(holiday) + "</span>";
    // No line feed between the div tag and the text: pre-wrap would show it.
    out += "</h2>\n<div class=\"text\">";
    AppendPieces(out, day.body);
    out += "</div>\n</section>\n";
  }
  out += "</body>\n</html>\n";
  return out;
}
