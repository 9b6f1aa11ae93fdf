// The "Date Style" page: the date language as a pair of check boxes that are always
// opposite ("djbox", "debox"), and the holiday marking ("hobox").
#pragma once

#include <View.h>

class PnPreference;

class DateView : public BView {
public:
  DateView(BRect frame, const PnPreference* prefs);
  ~DateView() override;

  void AttachedToWindow() override;
  // Shows the applied values.
  void SetData();
  // Shows a date language chosen on the page, both boxes.
  void ShowDateJp(bool dateJp);

private:
  const PnPreference* fPrefs;
};
