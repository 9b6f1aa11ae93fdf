// A modal alert: a title, a text and one to three buttons. Go() shows it, waits for a
// button, deletes the alert and returns the button's index.
//
// Keys: Enter presses the default button (the rightmost); Escape presses the button
// whose shortcut is B_ESCAPE (SetShortcut(index, B_ESCAPE) marks the cancel button),
// and an alert without one ignores Escape; Tab, Shift+Tab and the Left and Right arrows
// move the focus ring over the buttons, which starts on the default one; Space presses
// the button in the ring.
//
// While Go() waits, every looper its thread holds (the window whose handler called
// it, and any other window that handler locked) is suspended:
// - its messages wait in its queue until Go() has returned;
// - the program's other windows keep handling their messages, but take no input;
// - a suspended window still draws, as inactive: an open menu's highlight is gone and
//   no caret blinks in it;
// - its lock cannot be taken on the spot: Lock() from another thread waits until the
//   alert has ended; on the UI thread (another window's handler, a pulse) Lock()
//   returns false and LockWithTimeout() B_WOULD_BLOCK (Looper.h). A caller that moves
//   text into a window checks that and leaves the window alone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "InterfaceDefs.h"
#include "Invoker.h"
#include "Messenger.h"
#include "Window.h"

enum alert_type {
  B_EMPTY_ALERT = 0,
  B_INFO_ALERT,
  B_IDEA_ALERT,
  B_WARNING_ALERT,
  B_STOP_ALERT,
};

enum button_spacing {
  B_EVEN_SPACING,
  B_OFFSET_SPACING,
};

class AlertView;

class BAlert : public BWindow {
public:
  BAlert(const char* title, const char* text, const char* button0, const char* button1 = nullptr,
         const char* button2 = nullptr, button_width width = B_WIDTH_AS_USUAL,
         alert_type type = B_INFO_ALERT);
  BAlert(const char* title, const char* text, const char* button0, const char* button1,
         const char* button2, button_width width, button_spacing spacing,
         alert_type type = B_INFO_ALERT);
  ~BAlert() override;

  // Returns the chosen button's index (-1 when the alert could not be shown).
  int32 Go();
  // Shows the alert without waiting for it: a note the user may read and close when
  // they like. The alert closes itself when a button is chosen; invoker (taken over,
  // may be null) then sends its message with the button's index in "which".
  status_t Go(BInvoker* invoker);
  void MessageReceived(BMessage* message) override;
  // An alert ends by its buttons only: the program's quit does not close it. A note
  // (Go(BInvoker*)) closes with the program.
  bool QuitRequested() override { return fWithoutWaiting; }
  // A key that chooses the button, besides the mouse and Enter; B_ESCAPE makes the
  // button the cancel button.
  void SetShortcut(int32 index, char key);
  char Shortcut(int32 index) const;
  // The button Escape presses, or -1.
  int32 CancelIndex() const;
  // The button Enter presses: the rightmost.
  int32 DefaultIndex() const { return CountButtons() - 1; }
  // The button in the focus ring.
  int32 FocusedIndex() const { return fFocused; }

  void SetText(const char* text);
  const char* Text() const { return fText.c_str(); }
  alert_type AlertType() const { return fAlertType; }
  int32 CountButtons() const { return static_cast<int32>(fButtons.size()); }
  // The label and the frame (window coordinates) of a button.
  const char* ButtonLabel(int32 index) const;
  BRect ButtonFrame(int32 index) const;
  // The text as laid out, one entry per line.
  const std::vector<std::string>& Lines() const { return fLines; }

  // Kit internals (the alert's view).
  void _Choose(int32 index);
  int32 _KeyChoice(char key) const;
  void _Focus(int32 index);

private:
  void Layout();
  // The program's active window, which the alert opens over.
  BMessenger ActiveWindow();

  std::string fText;
  alert_type fAlertType;
  button_width fWidthMode;
  std::vector<std::string> fLines;
  std::vector<std::string> fButtons;
  std::vector<BRect> fButtonFrames;
  std::vector<char> fShortcuts;
  AlertView* fView = nullptr;
  int32 fChoice = -1;
  int32 fFocused = 0;
  // Shown by Go(BInvoker*): nobody waits for the choice.
  bool fWithoutWaiting = false;
  std::unique_ptr<BInvoker> fInvoker;
};

// The testing layer watches alerts as they open (to record and answer them) and as
// they are answered (with the chosen index).
typedef void (*alert_observer)(BAlert* alert);
void set_alert_observer(alert_observer observer);
typedef void (*alert_answer_observer)(BAlert* alert, int32 choice);
void set_alert_answer_observer(alert_answer_observer observer);

// Where an alert's text may break its lines: the offsets of a paragraph (UTF-8, no line
// feeds) where a line may begin, as the text view's lines break (the display backend
// installs the text library's). Without one, lines break after blanks.
typedef void (*alert_line_breaks)(const std::string& paragraph, std::vector<int32>* breaks);
void set_alert_line_breaks(alert_line_breaks finder);
