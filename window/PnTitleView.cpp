/*
 * Shows the week's month and year between arrow buttons that are drawn by the code itself, without
 * image files. On attaching, each triangle is recorded in two colours, and the six buttons are
 * then built from those pictures. The texts are read from the shared week labels at each Draw, so
 * a change of week appears only once the view is invalidated, as PnWindow::WeekShown does.
 * MinimumWidth and Draw use the same margins and must change together.
 */
#include "window/PnTitleView.h"

#include <cmath>
#include <cstring>
#include <string>

#include <Message.h>
#include <PictureButton.h>
#include <Translation.h>

#include "calendar/WeekLabels.h"
#include "window/WindowGlobals.h"

namespace {

// Each value is the index of the bright picture in fPictures, with the dark one right after it;
// half the value is the index in kShapes. kDown is 4, so its pictures are 4 and 5 and its shape is
// 2.
enum Picture { kLeft = 0, kRight = 2, kDown = 4, kUp = 6 };

const rgb_color kBright = {255, 0, 0, 255};
const rgb_color kDark = {192, 0, 0, 255};
const rgb_color kTextColor = {0, 0, 255, 255};

constexpr float kTextBaseline = 20;
// The month arrows end at 66, which leaves the text a gap of 4 pixels; kYearTextEnd does the same,
// counted from the right edge.
constexpr float kMonthTextLeft = 70;
constexpr float kYearTextEnd = 70;
// The widest texts the title shows, and the space kept between them.
constexpr char kWidestMonthText[] = "MMMMM/MMMMM";
constexpr char kWidestYearText[] = "88888/88888";
constexpr float kTextGap = 20;

struct Triangle {
  BPoint a, b, c;
};

// The points are in the button's own coordinates and fill its frame: 20 by 16 for left and right,
// 16 by 12 for down and up.
const Triangle kShapes[4] = {
    {BPoint(0, 8), BPoint(20, 0), BPoint(20, 16)}, // left
    {BPoint(20, 8), BPoint(0, 0), BPoint(0, 16)},  // right
    {BPoint(8, 12), BPoint(0, 0), BPoint(16, 0)},  // down
    {BPoint(8, 0), BPoint(0, 12), BPoint(16, 12)}, // up
};

// Expects seven labels, Sunday first. Equal ends give one label; "Dec" and "Jan" would give
// "Dec/Jan".
std::string JoinedLabel(const char (*labels)[6])
{
  std::string text = labels[0];
  if (std::strcmp(labels[0], labels[6]) != 0)
    text += std::string("/") + labels[6];
  return text;
}

} // namespace

PnTitleView::PnTitleView(BRect frame)
    : BView(frame, "PnTitle", B_FOLLOW_LEFT_RIGHT, B_WILL_DRAW), bounds(frame.OffsetToCopy(0, 0))
{
  // Set at construction because StringWidth measures with this font, in MinimumWidth as well as in
  // Draw.
  SetFontSize(20.0);
}

PnTitleView::~PnTitleView() = default;

void PnTitleView::AttachedToWindow()
{
  // Recording a picture needs a view that is attached to a window, so this cannot move to the
  // constructor.
  for (int shape = 0; shape < 4; shape++) {
    for (int dark = 0; dark < 2; dark++) {
      BeginPicture(&fPictures[2 * shape + dark]);
      SetHighColor(dark ? kDark : kBright);
      FillTriangle(kShapes[shape].a, kShapes[shape].b, kShapes[shape].c, B_SOLID_HIGH);
      EndPicture();
    }
  }
  // The right-hand frames count back from this width: at 700, the next week button spans 670 to
  // 690.
  const float w = bounds.Width();
  // The right-hand half keeps its distance to the right edge as the window's width changes.
  constexpr uint32 kLeftHalf = B_FOLLOW_LEFT | B_FOLLOW_TOP;
  constexpr uint32 kRightHalf = B_FOLLOW_RIGHT | B_FOLLOW_TOP;
  const struct {
    BRect frame;
    const char* name;
    Picture picture;
    uint32 what;
    const char* spoken;
    uint32 resizingMode = kLeftHalf;
  } buttons[6] = {
      {BRect(10, 7, 30, 23), "prevWeekButton", kLeft, kMsgPreviousWeek,
       TranslatableText("Previous week")},
      {BRect(w - 30, 7, w - 10, 23), "nextWeekButton", kRight, kMsgNextWeek,
       TranslatableText("Next week"), kRightHalf},
      {BRect(50, 16, 66, 28), "prevMonthButton", kDown, kMsgPreviousMonth,
       TranslatableText("Previous month")},
      {BRect(50, 2, 66, 14), "nextMonthButton", kUp, kMsgNextMonth, TranslatableText("Next month")},
      {BRect(w - 66, 16, w - 50, 28), "prevYearButton", kDown, kMsgPreviousYear,
       TranslatableText("Previous year"), kRightHalf},
      {BRect(w - 66, 2, w - 50, 14), "nextYearButton", kUp, kMsgNextYear,
       TranslatableText("Next year"), kRightHalf},
  };
  for (int i = 0; i < 6; i++) {
    const auto& b = buttons[i];
    // The first picture is the button at rest and the second the pressed one, so an arrow is dark
    // and lights up while it is held.
    fButtons[i] = new BPictureButton(b.frame, b.name, &fPictures[b.picture + 1],
                                     &fPictures[b.picture], new BMessage(b.what),
                                     B_ONE_STATE_BUTTON, b.resizingMode, B_WILL_DRAW | B_NAVIGABLE);
    fButtons[i]->SetAccessibleLabel(Translated(b.spoken));
  }
  // The view owns the buttons from here and deletes them with itself.
  for (BPictureButton* button : fButtons)
    AddChild(button);
}

float PnTitleView::MinimumWidth()
{
  // If the widest texts measure 220 and 130, the result is 70 + 220 + 20 + 130 + 70 = 510.
  return kMonthTextLeft + StringWidth(kWidestMonthText) + kTextGap + StringWidth(kWidestYearText) +
         kYearTextEnd;
}

std::string PnTitleView::MonthText()
{
  return JoinedLabel(MonthLabel);
}

std::string PnTitleView::YearText()
{
  return JoinedLabel(YearLabel);
}

void PnTitleView::Draw(BRect)
{
  SetHighColor(kTextColor);
  const std::string month = MonthText();
  MovePenTo(kMonthTextLeft, kTextBaseline);
  DrawString(month.c_str());
  const std::string yearText = YearText();
  // The year text is right-aligned from a whole-pixel width, using the current Bounds() and not
  // the stored bounds, so it follows a resize. A width of 88.7 in a view 600 wide starts the text
  // at 600 - 70 - 88 = 442.
  const float width = std::trunc(StringWidth(yearText.c_str()));
  MovePenTo(Bounds().Width() - kYearTextEnd - width, kTextBaseline);
  DrawString(yearText.c_str());
}
