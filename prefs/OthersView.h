// The "Others" page: word wrap, auto indent and the tab width menu.
#pragma once

#include <View.h>

class BMenu;
class PnPreference;

class OthersView : public BView {
public:
  OthersView(BRect frame, const PnPreference* prefs);
  ~OthersView() override;

  void AttachedToWindow() override;
  // Shows the applied values.
  void SetData();
  // Shows the tab width at index of the menu as chosen; false past the menu.
  bool ShowTabWidth(int32 index);

  BMenu* tabMenu = nullptr;

private:
  const PnPreference* fPrefs;
};
