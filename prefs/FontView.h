// The "Font and Size" page: a menu of the installed families, each with a submenu of
// its styles, and a menu of the offered sizes; beside them the chosen family, style
// and size as text.
#pragma once

#include <View.h>

class BMenu;
class BMenuItem;
class PnPreference;

class FontView : public BView {
public:
  FontView(BRect frame, const PnPreference* prefs);
  ~FontView() override;

  void AttachedToWindow() override;
  // Shows the applied family, style and size, marking their items.
  void SetData();
  // Shows a style item as chosen: it and its family are marked, the styles of every
  // other family unmarked. False when the item is not one of this page's styles.
  bool ShowStyle(BMenuItem* styleItem);
  // Shows the size at index of the size list as chosen; false past the list.
  bool ShowSize(int32 index);

  BMenu* familyMenu = nullptr;
  BMenu* sizeMenu = nullptr;

private:
  const PnPreference* fPrefs;
};
