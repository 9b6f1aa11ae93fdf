// Colour swatches and shapes drawn with the kit's calls; a click picks a swatch.
#pragma once

#include <View.h>

class SwatchView : public BView {
public:
  explicit SwatchView(BRect frame);

  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;

private:
  int32 fChosen = 0;
};
