/*
 * Checks when a drawn text label takes its measurements again, where its pen starts, and what
 * state it leaves on the view. The caching tests compare the counters the labels keep themselves,
 * both on a lone label and over the labels of the open panels. Tests that draw or recalculate a
 * lone label hold the window lock around that work.
 */
#include "calpanel/StringLabel.h"

#include <FontEngine.h>
#include <View.h>

#include "calpanel/DaysView.h"
#include "calpanel/TimerView.h"
#include "tests/calpanel/CalPanelHarness.h"

namespace {

class StringLabelTest : public CalPanelHarness {
protected:
  // A view of the panel window to draw labels into.
  BView* View() { return fPanels[1]; }

  // Sums the counters of the seven column labels, the 32 day labels and, where there is one, the
  // header label, so one extra measurement on a panel raises the total.
  int32 MeasurementsOfPanels()
  {
    int32 sum = 0;
    for (PnCalView* p : fPanels) {
      for (int i = 0; i < 7; i++) {
        sum += p->Grid()->ColumnLabel(i).Measurements();
      }
      for (int d = 0; d < 32; d++) {
        sum += p->Grid()->DayLabel(d).Measurements();
      }
      if (p->Header()->Label() != nullptr) {
        sum += p->Header()->Label()->Measurements();
      }
    }
    return sum;
  }
};

TEST_F(StringLabelTest, MeasuresOncePerChangeOfTextOriginSizeOrAlignment)
{
  OpenPanels();
  window->Lock();
  StringLabel label("Measured", BPoint(30, 40), 12);
  struct Step {
    const char* what;
    void (*change)(StringLabel&);
    int32 measurements; // after drawing twice
  };
  // All steps act on the same label, so the counts are running totals: setting equal text or
  // origin leaves 1 standing, and the new text then makes it 2.
  const Step steps[] = {
      {"first draw", [](StringLabel&) {}, 1},
      {"colour",
       [](StringLabel& l) {
         l.SetColor(rgb_color{255, 0, 0, 0});
       },
       1},
      {"same text", [](StringLabel& l) { l.SetText("Measured"); }, 1},
      {"same origin", [](StringLabel& l) { l.SetOrigin(BPoint(30, 40)); }, 1},
      {"text", [](StringLabel& l) { l.SetText("Other"); }, 2},
      {"origin", [](StringLabel& l) { l.SetOrigin(BPoint(31, 40)); }, 3},
      {"size", [](StringLabel& l) { l.SetSize(14); }, 4},
      {"alignment", [](StringLabel& l) { l.SetAlignment(B_ALIGN_CENTER); }, 5},
      {"invalidate", [](StringLabel& l) { l.Invalidate(); }, 6},
      {"three changes",
       [](StringLabel& l) {
         // Three setters before one draw cost a single measurement, from 6 to 7, so measuring has
         // to wait for the draw.
         l.SetText("Third");
         l.SetSize(10);
         l.SetAlignment(B_ALIGN_RIGHT);
       },
       7},
  };
  for (const Step& s : steps) {
    s.change(label);
    label.Draw(View());
    // The second draw follows no change, so it must add nothing to the count.
    label.Draw(View());
    EXPECT_EQ(label.Measurements(), s.measurements) << s.what;
  }
  window->Unlock();
}

TEST_F(StringLabelTest, RedrawingThePanelsMeasuresNothingAgain)
{
  OpenPanels();
  int32 shown = MeasurementsOfPanels();
  EXPECT_GT(shown, 0);
  InvalidatePanels();
  InvalidatePanels();
  EXPECT_EQ(MeasurementsOfPanels(), shown);

  // A new month moves the labels of days that now fall elsewhere, and only those.
  ShowDate(2003, 1, 15);
  InvalidatePanels();
  EXPECT_GT(MeasurementsOfPanels(), shown);
}

// Every text is 25.9 pixels wide.
class FixedWidthEngine : public FontEngine {
public:
  explicit FixedWidthEngine(FontEngine* real) : fReal(real) {}
  std::vector<std::string> Families() override { return fReal->Families(); }
  std::vector<std::string> Styles(const std::string& family) override
  {
    return fReal->Styles(family);
  }
  bool IsFixed(const std::string& family) override { return fReal->IsFixed(family); }
  // The fraction makes rounding visible: centred at 50 the exact start is 37.05 and right-aligned
  // 24.1, while the test expects 38 and 25, the offsets 12.95 and 25.9 cut to 12 and 25.
  float StringWidth(const BFont&, const char*, int32) override { return 25.9f; }
  font_height Height(const BFont& font) override { return fReal->Height(font); }

private:
  FontEngine* fReal;
};

TEST_F(StringLabelTest, PenStartsByAlignmentInWholePixels)
{
  OpenPanels();
  window->Lock();
  FontEngine* real = font_engine();
  FixedWidthEngine fixed(real);
  // The engine lives on this stack frame, so the real one must be put back before the test
  // returns. The checks between are EXPECTs, which do not leave early.
  set_font_engine(&fixed);
  struct Case {
    ::alignment alignment;
    float penX;
  };
  const Case cases[] = {{B_ALIGN_LEFT, 50}, {B_ALIGN_CENTER, 38}, {B_ALIGN_RIGHT, 25}};
  for (const Case& c : cases) {
    StringLabel label("Centre", BPoint(50, 20), 12);
    label.SetAlignment(c.alignment);
    label.Recalculate(View());
    EXPECT_EQ(label.PenPosition(), BPoint(c.penX, 20)) << c.alignment;
  }
  set_font_engine(real);
  window->Unlock();
}

TEST_F(StringLabelTest, DrawingLeavesItsSizeColourAndModeOnTheView)
{
  OpenPanels();
  window->Lock();
  StringLabel label("Left", BPoint(10, 30), 17);
  label.SetColor(rgb_color{0, 0, 255, 0});
  // Starts from another mode, so that B_OP_OVER below can only come from drawing the label.
  View()->SetDrawingMode(B_OP_COPY);
  label.Draw(View());
  BFont font;
  View()->GetFont(&font);
  EXPECT_EQ(font.Size(), 17);
  EXPECT_EQ(View()->HighColor(), (rgb_color{0, 0, 255, 0}));
  EXPECT_EQ(View()->DrawingMode(), B_OP_OVER);
  window->Unlock();
}

} // namespace
