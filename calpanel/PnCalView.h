// One small month calendar of the week window: a header strip with the month (or
// today's date) above the weekday names and the month grid. The week window stacks
// three of them, for the months before, of and after the current date.
#pragma once

#include <memory>

#include <GraphicsDefs.h>
#include <View.h>

class DaysView;
class WrittenDays;
class TimerView;

class PnCalView : public BView {
public:
  // offset: the shown month relative to the current date's month, -1, 0 or +1.
  PnCalView(BRect frame, long offset);
  ~PnCalView() override;

  void Draw(BRect update) override;
  void FrameResized(float width, float height) override;
  // A holiday's day names the holiday in a tool tip while the pointer rests on it.
  void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;

  using BView::Invalidate;
  // Lays out and redraws the whole panel at once, inside the call; the caller holds
  // the window's lock.
  virtual void Invalidate();

  TimerView* Header() const { return header; }
  DaysView* Grid() const { return grid.get(); }

  // Shared by the header and the grid, which read and set them while they lay out.
  int32 offset;
  double margin = 4.0;
  float cellWidth = 0;
  float cellHeight = 0;
  float monthFontSize = 0;
  float daysFontSize = 0;
  float headerHeight = 0;
  rgb_color backgroundColor{128, 255, 128, 0};
  // The days to underline, those of the loaded year that hold writing; null for none.
  // The week window owns them.
  const WrittenDays* writtenDays = nullptr;

private:
  // The tool tip for the day under the pointer, after it moved or the month changed.
  void UpdateToolTip();

  // Where the pointer is over the panel, while it is.
  bool fPointerInside = false;
  BPoint fPointer;
  TimerView* header = nullptr; // a child view: goes with the panel
  std::unique_ptr<DaysView> grid;
};
