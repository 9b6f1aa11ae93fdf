// The find window: searches the year text of the year file window for the string
// typed into its entry field, from the start ("Find") or on after the last match
// ("Find Next"), with the case of ASCII letters ignored or respected. A match is
// selected and scrolled into view, and the year file window comes to the front.
// Built hidden once at start; it cannot be closed, only hidden.
#pragma once

#include <string>

#include <Messenger.h>
#include <Window.h>

class PnFileWindow;

class PnFindWindow : public BWindow {
public:
  enum : uint32 {
    kMsgFindButton = 'okbn',
    kMsgFindNextButton = 'nxbn',
    kMsgCancelButton = 'clbn',
    kMsgToggleIgnoreCase = 'tgig',
    kMsgIgnoreCaseBox = 'igcs',
    kMsgUndo = 'undo',
    // Control+S: reserved, and does nothing.
    kMsgSearchShortcut = 'stbn',
  };

  // target: the year file window whose text is searched.
  PnFindWindow(BRect frame, PnFileWindow* target);
  ~PnFindWindow() override;

  void MessageReceived(BMessage* message) override;
  bool QuitRequested() override;

  // Searches from the start (next 0) or from position (any other value). Takes the
  // year file window's lock; without it nothing happens. The caller holds this
  // window's lock, so that the search state has one user at a time.
  void Find(long next);
  // Takes the entry field's text as the pattern and the check box as ignoreCase.
  void SetStrings();

  bool ignoreCase = true;
  PnFileWindow* target;
  // Asked from the week window: Find and Find Next hand the pattern to it
  // (kMsgFindInWeek: "pattern", "ignoreCase", "fromStart"), which searches the loaded
  // year with its week's changes and shows the match in its week.
  bool forWeek = false;
  BMessenger week;
  static constexpr uint32 kMsgFindInWeek = 'fdwk';
  int32 patternLength = 0;
  std::string pattern;
  int32 position = 0;
};
