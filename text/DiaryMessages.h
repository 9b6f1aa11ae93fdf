// The message codes that more than one diary window sends: the application's
// commands of the week window's and the year file window's menus, and the Edit menu's
// own (text/EditMenu.h). The Font menu's and the Option menu's styling codes are in
// text/StyleMenus.h; what only the diary window sends, in window/WindowGlobals.h.
#pragma once

#include <SupportDefs.h>

enum : uint32 {
  // To the application.
  kMsgHelp = 'help',
  kMsgHelpJapanese = 'helj',
  kMsgPreferences = 'pref',
  // "week" (bool) when the week window asks: the find window then serves it.
  kMsgFind = 'find',
  kMsgFindNext = 'fnda',
  kMsgCancelFind = 'canc',
  // The Edit menu, to the window's focused view and on to the window.
  kMsgMakeEditable = 'edit',
  kMsgUndo = 'undo',
  // Control+Shift+Z: the one-step undo toggles, so redoing is the same toggle.
  kMsgRedo = 'redo',
};
