// The calendars at every common screen size, in English and in Japanese: every
// weekday name, day number and header text stays inside its cell (so none touches
// another), measured with the face and size it is drawn in.
#include <Font.h>

#include "calendar/YYMMDD.h"
#include "calpanel/CalendarFont.h"
#include "calpanel/DaysView.h"
#include "calpanel/TimerView.h"
#include "tests/calpanel/CalPanelHarness.h"

namespace {

struct Screen {
  float width;
  float height;
};

// The panels are a fifth of the screen, as the week window lays them out.
constexpr Screen kScreens[] = {{640, 480}, {1024, 768}, {1366, 768}, {1920, 1080}, {2560, 1440}};

struct Extent {
  float left;
  float right;
  float top;
  float bottom;
};

// Where a label's text lies, from the font it is drawn with. Digits rise to about
// three quarters of the size and have no descent.
Extent ExtentOf(const BView* view, const StringLabel& label, bool digits = false)
{
  BFont font;
  view->GetFont(&font);
  font.SetSize(label.Size());
  font_height line;
  font.GetHeight(&line);
  const BPoint pen = label.PenPosition();
  const float rise = digits ? 0.75f * label.Size() : line.ascent;
  return {pen.x, pen.x + font.StringWidth(label.Text()), pen.y - rise,
          pen.y + (digits ? 0 : line.descent)};
}

void ExpectInside(const Extent& text, BRect cell, const std::string& what)
{
  EXPECT_GE(text.left, cell.left) << what;
  EXPECT_LE(text.right, cell.right) << what;
  EXPECT_GE(text.top, cell.top) << what;
  EXPECT_LE(text.bottom, cell.bottom) << what;
}

class CalendarFitTest : public CalPanelHarness {
protected:
  void CheckPanel(int index)
  {
    const PnCalView* panel = fPanels[index];
    const DaysView* grid = panel->Grid();
    const BRect g = grid->GridRect();
    const float cw = panel->cellWidth;
    const float ch = panel->cellHeight;
    for (int column = 0; column < 7; column++) {
      const StringLabel& name = grid->ColumnLabel(column);
      const float left = g.left + cw * static_cast<float>(column);
      ExpectInside(ExtentOf(panel, name),
                   BRect(left + 1, panel->headerHeight, left + cw - 1, g.top - 1),
                   std::string("weekday name ") + name.Text());
    }
    for (int day = 1; day <= 28; day++) {
      const StringLabel& number = grid->DayLabel(day);
      const BPoint pen = number.PenPosition();
      const int column = static_cast<int>((pen.x + 1 - g.left) / cw);
      const int row = static_cast<int>((pen.y - 1 - g.top) / ch);
      const float left = g.left + cw * static_cast<float>(column);
      const float top = g.top + ch * static_cast<float>(row);
      ExpectInside(ExtentOf(panel, number, true), BRect(left + 1, top + 2, left + cw - 1, top + ch),
                   std::string("day ") + number.Text());
    }
    const TimerView* header = panel->Header();
    ASSERT_NE(header->Label(), nullptr);
    ExpectInside(ExtentOf(header, *header->Label()),
                 BRect(0, 0, panel->Bounds().Width() - 2, panel->headerHeight - 1),
                 std::string("header ") + header->Label()->Text());
  }
};

TEST_F(CalendarFitTest, EveryTextStaysInItsCellAtEveryScreenSize)
{
  // Today is the harness's Saturday, 21 December 2002: the middle panel shows the
  // date, the others "November -  2002" and "January -  2003".
  for (bool japanese : {false, true}) {
    dateJp = japanese;
    for (const Screen& screen : kScreens) {
      SCOPED_TRACE(testing::Message() << screen.width << " x " << screen.height
                                      << (japanese ? " Japanese" : " English"));
      OpenPanels((screen.width - 1) / 5, (screen.height - 1) / 5);
      InvalidatePanels();
      for (int panel = 0; panel < 3; panel++)
        CheckPanel(panel);
      SaveImage(("calendar-fit-" + std::to_string(static_cast<int>(screen.width)) +
                 (japanese ? "-jp" : "") + ".png")
                    .c_str());
    }
  }
}

TEST_F(CalendarFitTest, TheFaceIsTheCondensedBoldOfTheStandardFamily)
{
  const BFont face = CalendarBoldFont();
  EXPECT_LT(face.StringWidth("Wednesday"), be_bold_font->StringWidth("Wednesday") * 0.95f)
      << face.FamilyName() << " " << face.StyleName();
  EXPECT_EQ(FittingSize(face, "Wednesday", 18, 1e6f, 1e6f), 18);
  const float fitted = FittingSize(face, "Wednesday", 18, 40, 1e6f);
  BFont sized(face);
  sized.SetSize(fitted);
  EXPECT_LE(sized.StringWidth("Wednesday"), 40);
  sized.SetSize(fitted + 1);
  EXPECT_GT(sized.StringWidth("Wednesday"), 40);
}

} // namespace
