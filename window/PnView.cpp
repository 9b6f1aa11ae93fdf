#include "window/PnView.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include <ScrollView.h>
#include <Window.h>

#include "calendar/WeekLabels.h"
#include "calendar/YYMMDD.h"
#include "calpanel/DayNames.h"
#include "calpanel/MonthTexts.h"
#include "prefs/PnPreference.h"
#include "text/PnTextView.h"
#include "text/StyleMenus.h"
#include "window/WindowGlobals.h"

namespace {

constexpr float kLabelX = 8;
constexpr float kTextLeft = 62;
// A press this close to the pane's top drags its upper edge; anywhere else its lower.
constexpr float kUpperEdgeZone = 10;

const rgb_color kPaneColor = {220, 255, 255, 255};
const rgb_color kSundayColor = {255, 0, 0, 255};
const rgb_color kSaturdayColor = {0, 0, 255, 255};
const rgb_color kWeekdayColor = {0, 0, 0, 255};

} // namespace

PnView::PnView(BRect frame, const char* name, int32 dayIndex, const PnPreference& prefs)
    : BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE_JUMP), dayIndex(dayIndex),
      origFrame(frame)
{
  const std::string suffix = std::string(name).substr(4);
  const std::string textName = "text" + suffix;
  const std::string scrollName = "scrl" + suffix;
  const float width = frame.Width();
  const float height = frame.Height();

  BRect textFrame(kTextLeft, 4, width - 16, height - 4);
  BRect textRect(2, 2, width - 78, height - 8);
  // The pane is a group of its own (F6 moves between the panes) and its text is in the
  // window's keyboard navigation (Control-Tab).
  textView = new PnTextView(textFrame, textName.c_str(), textRect, B_FOLLOW_ALL_SIDES,
                            B_WILL_DRAW | B_NAVIGABLE, dayIndex);
  textView->SetWordWrap(prefs.wordWrap);
  if (!prefs.wordWrap) {
    textRect.right = kUnwrappedRight;
    textView->SetTextRect(textRect);
  }
  textView->SetAutoindent(prefs.autoIndent);
  textView->SetTabWidth(static_cast<float>(prefs.tabWidth));
  textView->SetStylable(true);
  textView->SetFontAndColor(prefs.font.get(), B_FONT_ALL);
  textView->SetBaseFont(new BFont(prefs.font.get()));
  AddChild(new BScrollView(scrollName.c_str(), textView, B_FOLLOW_ALL_SIDES, B_WILL_DRAW, false,
                           true, B_FANCY_BORDER));
}

PnView::~PnView() = default;

void PnView::AttachedToWindow()
{
  SetViewColor(kPaneColor);
  SetHighColor(255, 0, 0);
  SetFont(be_plain_font);
  SetFontSize(18);
  UpdateSpokenDay();
}

namespace {

// The day as a listener hears it, from the week's header line and year: "Monday 22
// December 2025", or "2025年12月22日(月)" when dates are in Japanese.
std::string SpokenDay(int32 dayIndex)
{
  std::string spoken;
  const std::string yearText = std::to_string(std::atoi(YearLabel[dayIndex]));
  if (dateJp) {
    for (const char* c = DateLabelJ[dayIndex]; *c != '\0'; c++) {
      if (*c != '*' && *c != ' ' && *c != '\n')
        spoken += *c;
    }
    return spoken.empty() ? spoken : yearText + "年" + spoken;
  }
  // "**Dec 22 Mon**\n"
  const char* label = DateLabel[dayIndex];
  if (label[0] == '\0')
    return spoken;
  int month = 0;
  while (month < 12 && std::string(label + 2, 3) != monthList[month])
    month++;
  const int dayOfMonth = std::atoi(label + 6);
  spoken = Daynames[dayIndex % 7];
  spoken += " " + std::to_string(dayOfMonth);
  if (month < 12)
    spoken += std::string(" ") + Monthnames[month + 1];
  return spoken + " " + yearText;
}

} // namespace

void PnView::UpdateSpokenDay()
{
  const std::string spoken = SpokenDay(dayIndex);
  if (spoken.empty())
    return;
  SetAccessibleLabel(spoken.c_str());
  if (textView != nullptr)
    textView->SetAccessibleLabel(spoken.c_str());
}

float PnView::LabelSize() const
{
  return origFrame.Height() > 70 ? 18 : 16;
}

float PnView::MinimumHeight() const
{
  font_height metrics;
  BFont font(be_bold_font);
  font.SetSize(LabelSize());
  font.GetHeight(&metrics);
  // The third line's baseline and the descent below it.
  return 3 * LabelSize() + 6 + metrics.descent + 2;
}

void PnView::Draw(BRect)
{
  if (dayIndex == 0)
    SetHighColor(kSundayColor);
  else if (dayIndex == 6)
    SetHighColor(kSaturdayColor);
  else
    SetHighColor(kWeekdayColor);
  const float size = LabelSize();
  BFont font(be_bold_font);
  font.SetSize(size);
  SetFont(&font);
  DrawString(MonthLabel[dayIndex], BPoint(kLabelX, size + 2));
  DrawString(DayLabel[dayIndex], BPoint(kLabelX, 2 * size + 4));
  std::string weekday;
  if (dateJp)
    weekday = std::string("(") + DowLabelJ[dayIndex] + ")";
  else
    weekday = DowLabel[dayIndex];
  DrawString(weekday.c_str(), BPoint(kLabelX, 3 * size + 6));
}

PnView* PnView::Neighbour(bool upperEdge) const
{
  const int32 other = upperEdge ? dayIndex - 1 : dayIndex + 1;
  if (other < 0 || other > 6 || Window() == nullptr)
    return nullptr;
  return dynamic_cast<PnView*>(Window()->FindView(viewName[other]));
}

void PnView::MouseDown(BPoint where)
{
  fDragging = true;
  fUpperEdge = where.y < kUpperEdgeZone;
  fLastScreenY = ConvertToScreen(where).y;
  // The pointer keeps coming here while the button is held, wherever it goes.
  SetMouseEventMask(B_POINTER_EVENTS);
}

void PnView::MouseMoved(BPoint where, uint32, const BMessage*)
{
  if (!fDragging)
    return;
  const float screenY = ConvertToScreen(where).y;
  float dy = screenY - fLastScreenY;
  if (dy == 0)
    return;
  PnView* neighbour = Neighbour(fUpperEdge);
  // The pane that gets lower stops at its three label lines; one already lower than
  // them (on a small screen) is not made to grow by it.
  const float ownSlack = std::max(0.0f, Frame().Height() - MinimumHeight());
  const float neighbourSlack =
      neighbour != nullptr
          ? std::max(0.0f, neighbour->Frame().Height() - neighbour->MinimumHeight())
          : std::numeric_limits<float>::max();
  if (fUpperEdge) {
    // Down shrinks this pane and grows the one above; up the reverse.
    dy = std::clamp(dy, -neighbourSlack, ownSlack);
    if (dy == 0)
      return;
    MoveBy(0, dy);
    ResizeBy(0, -dy);
    if (neighbour != nullptr)
      neighbour->ResizeBy(0, dy);
  } else {
    // Down grows this pane and shrinks the one below; up the reverse.
    dy = std::clamp(dy, -ownSlack, neighbourSlack);
    if (dy == 0)
      return;
    ResizeBy(0, dy);
    if (neighbour != nullptr) {
      neighbour->MoveBy(0, dy);
      neighbour->ResizeBy(0, -dy);
    }
  }
  fLastScreenY += dy;
}

void PnView::MouseUp(BPoint)
{
  fDragging = false;
}

void PnView::RestoreSize()
{
  ResizeTo(origFrame.Width(), origFrame.Height());
  MoveTo(origFrame.LeftTop());
}
