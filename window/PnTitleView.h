// The strip at the top of the week window: the shown week's month and year in blue,
// and six red triangle buttons that step a week, a month or a year back and forth.
// The buttons only send their command to the window.
#pragma once

#include <Picture.h>
#include <Rect.h>
#include <View.h>

class BPictureButton;

class PnTitleView : public BView {
public:
  explicit PnTitleView(BRect frame);
  ~PnTitleView() override;

  void AttachedToWindow() override;
  void Draw(BRect updateRect) override;
  // The narrowest width that keeps the month and year texts apart and every arrow whole.
  float MinimumWidth();

  // The month text and the year text of the shown week: one label, or the week's
  // Sunday and Saturday joined by "/".
  static std::string MonthText();
  static std::string YearText();

  // The frame at construction moved to the origin; positions that depend on the
  // width keep it.
  BRect bounds;

private:
  // Left, right, down and up arrows, each bright then dark.
  BPicture fPictures[8];
  BPictureButton* fButtons[6] = {};
};
