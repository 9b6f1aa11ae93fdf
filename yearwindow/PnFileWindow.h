// The year file window: the whole text of the current year file in one scrolling,
// styled text view. Normally the year text is read-only and the day panes of the
// week window edit; "Make Editable" here hands editing to the year text, and the
// week window's own "Make Editable" takes it back.
#pragma once

#include <Window.h>

class BMenu;
class PnFileView;
class PnPreference;
class PnTextView;
class YearModeHost;

class PnFileWindow : public BWindow {
public:
  PnFileWindow(BRect frame, const PnPreference& prefs, YearModeHost* host);
  ~PnFileWindow() override;

  void MessageReceived(BMessage* message) override;
  // The user cannot close it; it goes once the week window has closed.
  bool QuitRequested() override;
  // The year text's wrap width follows its view; the caret stays in view.
  void FrameResized(float width, float height) override;

  void SetupMenus(const PnPreference& prefs);

  // Editing went back to the day panes: the year text is read-only again and this
  // window's "Make Editable" is unmarked, its "Undo", "Cut" and "Paste" disabled.
  void WeekModeEntered();
  // The week window is closing: this window may quit with the application, and has
  // no week to hand editing over from any more.
  void AllowQuit()
  {
    fMayQuit = true;
    fHost = nullptr;
  }

  PnFileView* fileView = nullptr;
  PnTextView* textView = nullptr;
  BMenu* editMenu = nullptr;
  bool editable = false;

private:
  // Asks the week window for the year text; EnterYearMode when it agrees.
  void MakeEditable();
  void EnterYearMode();
  void SetEditItems(bool yearMode);

  YearModeHost* fHost;
  bool fMayQuit = false;
};
