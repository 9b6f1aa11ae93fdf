#include "calpanel/TimerView.h"

#include <cstring>

#include "calendar/YYMMDD.h"
#include "calpanel/MonthTexts.h"
#include "calpanel/PnCalView.h"
#include "calpanel/ShownMonth.h"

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
}

TimerView::~TimerView() = default;

void TimerView::AttachedToWindow()
{
  label = std::make_unique<StringLabel>(
      "", BPoint(monthTextLeft, static_cast<float>(panel->margin + panel->monthFontSize)),
      panel->monthFontSize);
  Invalidate();
}

void TimerView::Invalidate()
{
  Draw(Bounds());
}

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
  ShownMonth shown = shownMonth(panel->offset, month, year);

  SetHighColor(panel->backgroundColor);
  FillRect(update);
  SetHighColor(make_color(0, 0, 0, 255));

  if (shown.month == thisMonth && shown.year == thisYear) {
    char text[textBufferSize];
    std::memset(text, 0, sizeof text);
    GetDateString(text);
    SetFontSize(panel->monthFontSize);
    DrawString(text, BPoint(dateTextLeft, panel->monthFontSize + 4));
    return;
  }
  if (label == nullptr) {
    return; // not in a window yet
  }
  CalculateMonthLabels(shown.month, shown.year);
  label->Draw(this);
}

void TimerView::CalculateMonthLabels(long shownMonthNumber, long shownYear)
{
  char text[textBufferSize];
  std::memset(text, 0, sizeof text);
  monthHeaderText(text, sizeof text, shownMonthNumber, shownYear, panel->cellWidth, dateJp);
  if (label == nullptr) {
    return;
  }
  label->SetText(text);
  label->SetOrigin(BPoint(monthTextLeft, static_cast<float>(panel->margin + panel->monthFontSize)));
  label->SetSize(panel->monthFontSize);
}
