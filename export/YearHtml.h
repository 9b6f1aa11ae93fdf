// A year as one HTML5 page: each day a section under its header, the runs' families,
// sizes, bold and italic and colours as inline styles, and a print style sheet that
// keeps a day on one page. Every text and attribute value is escaped: the diary's text
// is outside input to the page. The page is also well-formed XML.
#pragma once

#include <string>
#include <string_view>

#include "export/ExportedYear.h"

std::string YearAsHtml(const ExportedYear& year);

// & < > " and ' as character references.
std::string EscapeHtml(std::string_view text);
