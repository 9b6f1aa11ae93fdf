#include "calpanel/TimerView.h"

#include <string>

#include "calendar/YYMMDD.h"
#include "tests/calpanel/CalPanelHarness.h"

namespace {

class TimerViewTest : public CalPanelHarness {
protected:
  std::string LabelText(int panel) { return fPanels[panel]->Header()->Label()->Text(); }

  // The first column of the header strip with dark text in it.
  int FirstTextColumn(int panel)
  {
    const PnCalView* p = fPanels[panel];
    for (int x = 0; x < static_cast<int>(p->Bounds().Width()); x++) {
      for (int y = 1; y < static_cast<int>(p->headerHeight); y++) {
        rgb_color c = PixelOf(panel, x, y);
        if (c.red < 100 && c.green < 100 && c.blue < 100) {
          return x;
        }
      }
    }
    return -1;
  }
};

TEST_F(TimerViewTest, TodaysMonthShowsTheDateTheOthersTheirMonth)
{
  OpenPanels();
  EXPECT_EQ(LabelText(0), "Nov -  2002");
  EXPECT_EQ(LabelText(2), "Jan -  2003");
  // Today's date starts at 4, the month texts at 14; a glyph's ink may start a pixel
  // or two either side of its pen.
  int today = FirstTextColumn(1);
  EXPECT_GE(today, 2);
  EXPECT_LE(today, 7);
  for (int panel : {0, 2}) {
    int x = FirstTextColumn(panel);
    EXPECT_GE(x, 12) << panel;
    EXPECT_LE(x, 17) << panel;
  }
  const StringLabel* label = fPanels[0]->Header()->Label();
  // The baseline is the margin and the size down, or a little higher where a descender
  // would reach the weekday names.
  EXPECT_EQ(label->Origin().x, 14);
  EXPECT_NEAR(label->Origin().y, 4 + 14, 1);
  EXPECT_EQ(label->Size(), 14);
  EXPECT_EQ(label->Alignment(), B_ALIGN_LEFT);
}

TEST_F(TimerViewTest, WideColumnsTakeTheFullMonthNames)
{
  OpenPanels(386, 300); // columns of 54
  EXPECT_EQ(LabelText(0), "November -  2002");
  EXPECT_EQ(LabelText(2), "January -  2003");
}

TEST_F(TimerViewTest, JapaneseHeaders)
{
  dateJp = true;
  OpenPanels();
  EXPECT_EQ(LabelText(0), "2002 年 -  11 月");
  EXPECT_EQ(LabelText(2), "2003 年 -  1 月");
  EXPECT_GE(FirstTextColumn(1), 2);
  EXPECT_LE(FirstTextColumn(1), 7);
}

} // namespace
