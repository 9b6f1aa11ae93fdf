// The header strip across the top of a calendar panel: today's date in the panel of
// today's month, the month and year in the others.
#pragma once

#include <memory>

#include <View.h>

#include "calpanel/StringLabel.h"

class PnCalView;

class TimerView : public BView {
public:
  TimerView(BRect frame, const char* name, PnCalView* panel);
  ~TimerView() override;

  void AttachedToWindow() override;
  void Draw(BRect update) override;
  void FrameResized(float width, float height) override;

  using BView::Invalidate;
  // Draws the whole header at once, inside the call.
  virtual void Invalidate();
  virtual void SetSize(BPoint size);
  // Puts the month and year text, origin and size on the label.
  virtual void CalculateMonthLabels(long month, long year);

  // Puts today's date on the label.
  virtual void CalculateDateLabel();
  // Null until the header is in a window.
  const StringLabel* Label() const { return label.get(); }

private:
  void FitLabel(float left, float baseline);

  PnCalView* panel;
  std::unique_ptr<StringLabel> label;
};
