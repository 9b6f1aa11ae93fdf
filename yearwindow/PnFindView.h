// The find window's content: the "Find" label, the entry field "findview" in its box,
// the check box "Ignore Case ( I )" and the buttons "Cancel", "Find Next" and "Find"
// (the default button). The controls send their messages to the window.
#pragma once

#include <View.h>

class PnFindView : public BView {
public:
  explicit PnFindView(BRect frame);
  ~PnFindView() override;

  void AttachedToWindow() override;
};
