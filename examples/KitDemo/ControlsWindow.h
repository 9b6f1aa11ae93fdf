// A window of the kit's menus and controls for a person to try on a real display:
// a menu bar like the diary's, buttons, check boxes, picture buttons, a menu field,
// a box, tabs, a scroll view and a scrolled text view. What each sends is written in the status
// line.
#pragma once

#include <Window.h>

class BStringView;
class BView;

class ControlsWindow : public BWindow {
public:
  explicit ControlsWindow(BRect frame);

  void MessageReceived(BMessage* message) override;
  bool QuitRequested() override;

private:
  void BuildMenus();
  void BuildControls(BView* page);
  void BuildOthers(BView* page);
  void BuildText(BView* page);
  void Report(const char* what, const BMessage* message);

  BStringView* fStatus = nullptr;
};
