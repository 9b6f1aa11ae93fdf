// The three pages of the preferences window: "Date Style", "Font and Size" and
// "Others".
#pragma once

#include <TabView.h>

class PnPreference;

class PrefsTabView : public BTabView {
public:
  PrefsTabView(BRect frame, PnPreference* prefs);
  ~PrefsTabView() override;

  // A page is attached only while its tab is selected: selecting the last tab first
  // attaches every page once, and leaves "Date Style" showing.
  void AttachedToWindow() override;
};
