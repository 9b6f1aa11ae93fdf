// A year as Markdown: the year as the title, each day's header as a heading, the text
// with bold and italic, every line kept as a line. Markdown's special characters in
// the text are escaped, so the text reads as it was written.
#pragma once

#include <string>
#include <string_view>

#include "export/ExportedYear.h"

std::string YearAsMarkdown(const ExportedYear& year);

// Backslashes before the characters that would start markup anywhere, and before
// those that start it at the beginning of a line when atLineStart.
std::string EscapeMarkdown(std::string_view text, bool atLineStart);
