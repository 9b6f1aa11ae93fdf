// What the diary's windows share: the screen's frame measured at start, the week
// window, the names of the seven day panes and the message codes of the windows'
// menus, buttons and shortcuts (those the year file window sends too are in
// text/DiaryMessages.h).
#pragma once

#include <Rect.h>
#include <SupportDefs.h>

#include "text/DiaryMessages.h"

class PnWindow;

// The main screen's frame, set once by the application object; empty before.
extern BRect screenRect;
// The week window, set by its constructor before any of its views is built.
extern PnWindow* mainWindow;
// "viewsun" .. "viewsat".
extern const char* const viewName[7];

// The week window's kind; single-day windows are of kind 0 (Sunday) to 6.
inline constexpr int32 kWeekWindowKind = 7;

enum : uint32 {
  // Application commands.
  kMsgCreateFindWindow = 'crfw',
  // SIGTERM or SIGHUP: the recovery record is written and the diary ends.
  kMsgSessionEnding = 'sesn',
  // A single-day window opened or closed (field "window", the window's messenger): the
  // application counts and lists its open diary windows.
  kMsgDayWindowOpened = 'dwop',
  kMsgDayWindowClosed = 'dwcl',
  // The year file window asks for the year text (YearModeHost::AskForYearMode).
  kMsgLeaveWeekMode = 'lwkm',
  // Window commands.
  kMsgRevert = 'revt',
  // "Export Year as HTML..." and "... as Markdown...", the file dialog's choice for
  // them ("format"), "Print Week..." and "Print Year...", and the print dialog closed.
  kMsgExportYear = 'expy',
  kMsgExportMarkdown = 'expm',
  kMsgExportChosen = 'expc',
  kMsgPrintWeek = 'prwk',
  kMsgPrintYear = 'pryr',
  kMsgPrintDone = 'prdn',
  // "Show Year File".
  kMsgShowYearFile = 'shyf',
  kMsgShrink = 'shrk',
  kMsgExpand = 'expd',
  kMsgExpandAll = 'expa',
  kMsgShrinkAll = 'shra',
  kMsgRestoreView = 'resv',
  kMsgMarkWrittenDays = 'mkwd',
  kMsgShortcut = 'stct',
  // The conflict copies in the data folder are merged (sent once the week window shows).
  kMsgFoldConflictCopies = 'fcpy',
  // A restored recovery record was made on a year file that has changed since: the
  // outside-change question is asked (sent once the week window shows).
  kMsgRestoredOverChange = 'rsch',
  // Navigation, from the title bar's buttons and the extra shortcuts.
  kMsgPreviousWeek = 'mpwk',
  kMsgNextWeek = 'mnwk',
  kMsgPreviousMonth = 'mpmn',
  kMsgNextMonth = 'mnmn',
  kMsgPreviousYear = 'mpyr',
  kMsgNextYear = 'mnyr',
};
