/*
 * Builds one print block per exported day, the heading span first and the body pieces after it,
 * with both public functions going through DayBlock. The week version looks its seven dates up in
 * the year, while the year version takes the days in stored order.
 */
#include "window/PrintedDays.h"

#include "calendar/DateRules.h"

namespace {

const rgb_color kSundayColor = {255, 0, 0, 255};
const rgb_color kSaturdayColor = {0, 0, 255, 255};
const rgb_color kTextColor = {0, 0, 0, 255};
// The heading stands out over the text by this much.
constexpr float kHeadingScale = 1.25f;

print_block DayBlock(const ExportedYear& year, const ExportedDay& day, const BFont& textFont)
{
  print_block block;
  print_span heading;
  heading.text = DayHeading(year, day);
  if (const char* holiday = HolidayNameOf(year, day))
    heading.text += std::string("  ") + holiday;
  heading.text += "\n";
  heading.font = *be_bold_font;
  heading.font.SetSize(textFont.Size() * kHeadingScale);
  const long weekday = getDayOfWeek(day.year, day.month, day.dayOfMonth);
  heading.color = weekday == 0 ? kSundayColor : weekday == 6 ? kSaturdayColor : kTextColor;
  block.spans.push_back(heading);
  for (const StyledPiece& piece : day.body) {
    print_span span;
    span.text = piece.text;
    span.font = piece.hasStyle ? piece.font : textFont;
    span.color = piece.hasStyle ? piece.color : kTextColor;
    block.spans.push_back(span);
  }
  // The line feed before the next day's header is no line of this day.
  while (!block.spans.empty() && !block.spans.back().text.empty() &&
         block.spans.back().text.back() == '\n') {
    // The trim crosses spans: a body of "a\n" and "\n" loses the second span and then the first
    // one's feed. With no body it takes the heading's own feed, and an empty last span ends it.
    block.spans.back().text.pop_back();
    if (block.spans.back().text.empty())
      block.spans.pop_back();
  }
  return block;
}

} // namespace

void AddWeekToPrint(BPrintJob* job, const ExportedYear& year, CalendarDate date,
                    const BFont& textFont)
{
  // getDayOfWeek counts from Sunday as 0, so a Wednesday, 3, moves back three days.
  const CalendarDate sunday =
      DateMovedBy(date, -static_cast<int32>(getDayOfWeek(date.year, date.month, date.day)));
  for (int32 i = 0; i < 7; i++) {
    const CalendarDate wanted = DateMovedBy(sunday, i);
    for (const ExportedDay& day : year.days) {
      if (day.year == wanted.year && day.month == wanted.month && day.dayOfMonth == wanted.day) {
        job->AddBlock(DayBlock(year, day, textFont));
        // The first match wins; a date without a day in the year adds no block.
        break;
      }
    }
  }
}

void AddYearToPrint(BPrintJob* job, const ExportedYear& year, const BFont& textFont)
{
  for (const ExportedDay& day : year.days)
    job->AddBlock(DayBlock(year, day, textFont));
}
