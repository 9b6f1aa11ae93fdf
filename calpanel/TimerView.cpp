/*
 * Paints the strip that shows either today's date or a month and year, and rebuilds its text on
 * every draw. Draw asks the panel which month it shows, has one of the two Calculate methods fill
 * the shared label, then paints the label and sets the matching spoken text. Attaching, resizing
 * and the argument-free Invalidate all end in Draw. The panel pointer is used unchecked, so the
 * panel must outlive this view.
 */
#include "calpanel/TimerView.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <Font.h>

#include "calendar/YYMMDD.h"
#include "calpanel/CalendarFont.h"
#include "calpanel/MonthTexts.h"
#include "calpanel/PnCalView.h"
#include "calpanel/ShownMonth.h"
#include "calpanel/SpokenDates.h"

namespace {
constexpr size_t textBufferSize = 64;
// The month and year text starts further in than today's date.
constexpr float monthTextLeft = 14;
constexpr float dateTextLeft = 4;
} // namespace

TimerView::TimerView(BRect frame, const char* name, PnCalView* panel)
    : BView(frame, name, B_FOLLOW_ALL, B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_FRAME_EVENTS),
      panel(panel)
{
  // A listener reads the header as the text it shows, said in full.
  SetAccessibleRole(B_ACCESSIBLE_LABEL);
}

TimerView::~TimerView() = default;

void TimerView::AttachedToWindow()
{
  // Origin and size are provisional: FitLabel sets both again on each draw.
  label = std::make_unique<StringLabel>(
      "", BPoint(monthTextLeft, static_cast<float>(panel->margin + panel->monthFontSize)),
      panel->monthFontSize);
  Invalidate();
}

void TimerView::Invalidate()
{
  Draw(Bounds());
}

// The argument goes unused because Draw and FitLabel read Bounds() themselves.
void TimerView::SetSize(BPoint)
{
  Invalidate();
}

void TimerView::FrameResized(float width, float height)
{
  SetSize(BPoint(width, height));
}

void TimerView::Draw(BRect update)
{
  ShownMonth shown = panel->Shown();

  SetHighColor(panel->backgroundColor);
  FillRect(update);
  SetHighColor(make_color(0, 0, 0, 255));

  if (label == nullptr) {
    return; // not in a window yet
  }
  // Both parts must match: the same month of another year gets the month text.
  const bool today = shown.month == thisMonth && shown.year == thisYear;
  if (today) {
    CalculateDateLabel();
  } else {
    CalculateMonthLabels(shown.month, shown.year);
  }
  label->Draw(this);
  const std::string spoken =
      today ? SpokenDate(CalendarDate{thisYear, thisMonth, thisDay}, dateJp)
            : SpokenMonth(static_cast<int32>(shown.year), static_cast<int32>(shown.month), dateJp);
  SetAccessibleLabel(spoken.c_str());
}

// Needs an existing label, which Draw checks before calling.
void TimerView::CalculateDateLabel()
{
  char text[textBufferSize];
  std::memset(text, 0, sizeof text);
  GetDateString(text);
  label->SetText(text);
  // Fitting measures the label's text, so it must follow SetText.
  FitLabel(dateTextLeft, panel->monthFontSize + 4);
}

void TimerView::FitLabel(float left, float baseline)
{
  // Where the text is wider than the strip, its size steps down; a descender stays
  // above the weekday names.
  BFont font;
  GetFont(&font);
  const float width = Bounds().Width() - left - static_cast<float>(panel->margin);
  const float height = panel->headerHeight - 1;
  const float size = FittingSize(font, label->Text(), panel->monthFontSize, width, height);
  font.SetSize(size);
  font_height line;
  font.GetHeight(&line);
  label->SetSize(size);
  // The descent is taken at the fitted size. With a header height of 20 and a descent of 4, a
  // baseline of 18 is raised to 15.
  label->SetOrigin(BPoint(left, std::min(baseline, panel->headerHeight - 1 - line.descent)));
}

void TimerView::CalculateMonthLabels(long shownMonthNumber, long shownYear)
{
  char text[textBufferSize];
  std::memset(text, 0, sizeof text);
  MonthHeaderText(text, sizeof text, shownMonthNumber, shownYear, panel->cellWidth, dateJp);
  if (label == nullptr) {
    return;
  }
  label->SetText(text);
  FitLabel(monthTextLeft, static_cast<float>(panel->margin + panel->monthFontSize));
}
