// The messages of the preferences window: its buttons and controls send them to the
// window; the last one the window sends to the application.
#pragma once

#include <SupportDefs.h>

#include "text/StyleMenus.h"

enum : uint32 {
  kMsgPrefsSet = 'okbn',
  kMsgPrefsCancel = 'clbn',
  kMsgDateJapanese = 'dijp',
  kMsgDateEnglish = 'dejp',
  kMsgShowHolidays = 'shho',
  kMsgWordWrapBox = 'wpcb',
  kMsgAutoIndentBox = 'aicb',
  // The font, size and tab width menus' items carry the codes of the week window's
  // Font menu (kMsgFontStyle, kMsgFontSize, kMsgTabWidth); they reach this window only.

  // To the application: close the diary as "Quit" does, then start it again.
  kMsgRestartDiary = 'rstr',
};
