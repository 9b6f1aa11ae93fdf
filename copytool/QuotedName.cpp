#include "QuotedName.h"

#include <cstdio>

namespace {

// C0 controls and DEL, and C1 controls as UTF-8 writes them (0xC2 0x80 to 0xC2 0x9F).
size_t ControlLength(std::string_view text, size_t at)
{
  unsigned char c = static_cast<unsigned char>(text[at]);
  if (c < 0x20 || c == 0x7f)
    return 1;
  if (c == 0xc2 && at + 1 < text.size()) {
    unsigned char next = static_cast<unsigned char>(text[at + 1]);
    if (next >= 0x80 && next <= 0x9f)
      return 2;
  }
  return 0;
}

void AppendEscaped(unsigned char c, std::string* out)
{
  static constexpr char kLetters[] = "abtnvfr"; // \a (7) to \r (13)
  out->push_back('\\');
  if (c >= '\a' && c <= '\r') {
    out->push_back(kLetters[c - '\a']);
    return;
  }
  char octal[4];
  std::snprintf(octal, sizeof octal, "%03o", c);
  out->append(octal, 3);
}

} // namespace

std::string QuotedName(std::string_view name)
{
  bool plain = true;
  for (size_t at = 0; at < name.size() && plain; at++)
    plain = ControlLength(name, at) == 0;
  if (plain)
    return std::string(name);

  std::string out = "'";
  bool escaping = false; // inside $'...'
  for (size_t at = 0; at < name.size();) {
    if (size_t length = ControlLength(name, at); length > 0) {
      if (!escaping)
        out += "'$'";
      escaping = true;
      for (size_t i = 0; i < length; i++)
        AppendEscaped(static_cast<unsigned char>(name[at + i]), &out);
      at += length;
      continue;
    }
    if (name[at] == '\'') {
      // Closes whichever quotes are open, and opens plain ones after the quote.
      out += "'\\''";
      escaping = false;
    } else {
      if (escaping)
        out += "''";
      escaping = false;
      out.push_back(name[at]);
    }
    at++;
  }
  out.push_back('\'');
  return out;
}
