// A year's text cut into what an exported page shows: the text before the first day
// (rarely any), then each day's header and its body, every piece with the style of
// the run it lies in. Plain text and runs in, no view, no file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <Font.h>
#include <GraphicsDefs.h>
#include <SupportDefs.h>
#include <TextRun.h>

struct StyledPiece {
  std::string text;
  BFont font;
  rgb_color color = {0, 0, 0, 0};
  bool hasStyle = false;
};

struct ExportedDay {
  // The header line without its ** marks and line feed ("Dec 26 Sun").
  std::string header;
  std::vector<StyledPiece> body;
  // The day's date, read from its header and its place in the year (the year file
  // opens with the last days of December before and ends in the next January).
  int32 year = 0;
  int32 month = 0;
  int32 dayOfMonth = 0;
};

struct ExportedYear {
  int32 year = 0;
  bool japanese = false;
  // Whether the page names the Japanese holidays beside their days' headers, as the
  // calendar marks them when holiday marking is on.
  bool holidays = false;
  std::vector<StyledPiece> leading;
  std::vector<ExportedDay> days;
};

// Whether a line (without its line feed) is a day header line in either date
// language: "**Dec 26 Sun**" or "**12月26日(日)**".
bool IsDayHeaderLine(std::string_view line);

// runs may be null (the text is unstyled); runs that do not start inside the text,
// in order, are ignored.
ExportedYear CutYear(int32 year, bool japanese, std::string_view text, const text_run_array* runs);

// The heading of a day on a page: its header, and its year when the day is of another
// year than the page's (the last days of December before, the first of the next
// January, which the year's file holds too).
std::string DayHeading(const ExportedYear& year, const ExportedDay& day);

// The name of the holiday on a day, in the year's date language, when the page names
// holidays and the day is one; null otherwise.
const char* HolidayNameOf(const ExportedYear& year, const ExportedDay& day);
