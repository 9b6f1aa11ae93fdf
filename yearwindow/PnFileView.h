// The year file window's content: the whole year's text in a view scrolling both ways.
#pragma once

#include <View.h>

class PnPreference;
class PnTextView;

class PnFileView : public BView {
public:
  PnFileView(BRect frame, const PnPreference& prefs);
  ~PnFileView() override;

  PnTextView* textView = nullptr;
};
