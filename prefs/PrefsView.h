// The preferences window's background: the tab view with the three pages, and the
// "Set" and "Cancel" buttons below it.
#pragma once

#include <View.h>

class PnPreference;

class PrefsView : public BView {
public:
  PrefsView(BRect frame, PnPreference* prefs);
  ~PrefsView() override;

  void AttachedToWindow() override;
};
