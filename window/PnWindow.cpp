#include "window/PnWindow.h"

#include <algorithm>

#include <AppDefs.h>
#include <Application.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <OS.h>

#include "calendar/YYMMDD.h"
#include "calpanel/PnCalView.h"
#include "prefs/PnPreference.h"
#include "text/EditMenu.h"
#include "text/PnTextView.h"
#include "text/StyleMenus.h"
#include "window/DayPanes.h"
#include "window/DayWindows.h"
#include "window/OutsideChanges.h"
#include "window/PnTitleView.h"
#include "window/PnView.h"
#include "window/RecoverySchedule.h"
#include "window/RecoveryWriter.h"
#include "window/WeekFind.h"
#include "window/WeekNavigation.h"
#include "window/WindowGlobals.h"
#include "window/WrittenDaysMark.h"
#include "window/YearOutput.h"
#include "window/YearViews.h"
#include "yearwindow/PnFileWindow.h"

namespace {

// Everything below the menu bar starts here; the panes start below the title bar.
constexpr float kMenuBarBottom = 20;
constexpr float kTitleBottom = 50;
// The title bar starts this far right of the calendars' column.
constexpr float kTitleIndent = 60;
constexpr float kNoSizeLimit = 32768;

} // namespace

PnWindow::PnWindow(BRect frame, const char* title, int32 kind, PnPreference* prefs)
    : BWindow(frame, title, B_TITLED_WINDOW, 0, B_CURRENT_WORKSPACE), kind(kind), prefs(prefs),
      fYear(std::make_unique<YearViews>(*prefs->font)),
      fNavigation(std::make_unique<WeekNavigation>(*this)),
      fDays(std::make_unique<DayWindows>(*this)), fOutside(std::make_unique<OutsideChanges>(*this)),
      fWrittenDays(std::make_unique<WrittenDaysMark>(*this)),
      fOutput(std::make_unique<YearOutput>(*this)),
      fFind(std::make_unique<WeekFind>(*this, *fNavigation))
{
  // Only the week window takes the settings' language and holiday marking: a day window
  // opened after the preferences changed them keeps the loaded year's, whose headers
  // it must find.
  if (kind == kWeekWindowKind) {
    dateJp = prefs->dateJp;
    showHolidays = prefs->showHolidays;
  }
  SetupMenus();
  if (kind == kWeekWindowKind) {
    getToday();
    BuildWeekWindow();
  } else {
    BuildSingleDayWindow();
  }
  if (auto* bar = dynamic_cast<BMenuBar*>(FindView("menubar"))) {
    if (BMenuItem* wrap = bar->FindItem(kMsgWordWrap))
      wrap->SetMarked(prefs->wordWrap);
    if (BMenuItem* indent = bar->FindItem(kMsgAutoIndent))
      indent->SetMarked(prefs->autoIndent);
  }
  if (kind == kWeekWindowKind)
    fWrittenDays->Load();
  if (kind == kWeekWindowKind) {
    Storage().SetYear(year, dateJp);
    GetFile();
    // A load that joined the two copies of a day around New Year leaves it unsaved.
    const bool joinedOnLoad = Storage().yearModified;
    GetWeek();
    Storage().yearModified = joinedOnLoad;
    views[dayOfWeek]->textView->MakeFocus(true);
  } else if (views[kind] != nullptr) {
    GetSingle(dayIndex);
    views[kind]->textView->MakeFocus(true);
  }
  SetupShortcut();
}

PnWindow::~PnWindow()
{
  // A closing day window must leave the pointer to the week window alone.
  if (mainWindow == this)
    mainWindow = nullptr;
}

void PnWindow::BuildWeekWindow()
{
  mainWindow = this;
  const BRect bounds = Bounds();
  const float cw = (screenRect.right - screenRect.left) / 5;
  const float ch = (screenRect.bottom - screenRect.top) / 5;

  titleView = new PnTitleView(BRect(cw + kTitleIndent, kMenuBarBottom, bounds.right, kTitleBottom));
  AddChild(titleView);
  // Narrower or lower, a control would be cut: the title's texts, its arrows, the three
  // month calendars. The size the window is built at always stays allowed.
  SetSizeLimits(std::min(cw + kTitleIndent + titleView->MinimumWidth(), bounds.Width()),
                kNoSizeLimit, std::min(kTitleBottom + 3 * ch, bounds.Height()), kNoSizeLimit);
  for (int k = 0; k < 3; k++) {
    calViews[k] =
        new PnCalView(BRect(0, kTitleBottom + k * ch, cw, kTitleBottom + (k + 1) * ch), k - 1);
    AddChild(calViews[k]);
  }
  const float ph = (bounds.bottom - kTitleBottom) / 7;
  for (int i = 0; i < 7; i++) {
    views[i] =
        new PnView(BRect(cw, kTitleBottom + i * ph, bounds.right, kTitleBottom + (i + 1) * ph),
                   viewName[i], i, *prefs);
    // The window tiles the panes itself when it is resized.
    views[i]->SetResizingMode(B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
    AddChild(views[i]);
    dayWindows[i] = nullptr;
  }

  BRect fileFrame = Frame();
  fileFrame.left += cw + kTitleIndent;
  fileWindow = new PnFileWindow(fileFrame, *prefs, this);
  fileText = fileWindow->textView;
  Storage().OpenDataFolder();
  StartRecovery();
}

void PnWindow::BuildSingleDayWindow()
{
  dayIndex = kind;
  const BRect bounds = Bounds();
  // The pane is stored under its day's index, not at 0. Loops that also run in a day window must
  // therefore skip null entries.
  views[kind] = new PnView(BRect(0, kMenuBarBottom, bounds.right, bounds.bottom), viewName[kind],
                           kind, *prefs);
  AddChild(views[kind]);
  Storage().weekEditable = true;
}

YearStorage& PnWindow::Storage()
{
  return fYear->storage;
}

// Returns null when the focus is on no text view or on one that does not belong to a pane.
PnTextView* PnWindow::FocusedDayText() const
{
  auto* focus = dynamic_cast<PnTextView*>(CurrentFocus());
  if (focus == nullptr)
    return nullptr;
  for (PnView* pane : views) {
    if (pane != nullptr && pane->textView == focus)
      return focus;
  }
  return nullptr;
}

void PnWindow::TilePanes(bool equalShares)
{
  // The loops below use all seven panes without a null check, and a day window has just one.
  if (kind != kWeekWindowKind)
    return;
  const BRect bounds = Bounds();
  float total = 0;
  for (PnView* pane : views)
    total += pane->Frame().Height();
  const float available = bounds.bottom - kTitleBottom;
  float top = kTitleBottom;
  for (int i = 0; i < 7; i++) {
    // Each pane keeps its share of the old total: 200 of 700 becomes 300 when 1050 is available.
    // The total is summed before any pane is resized, and a total of zero falls back to equal
    // shares instead of dividing by it.
    const float share = equalShares || total <= 0 ? 1.0f / 7 : views[i]->Frame().Height() / total;
    // The last pane takes the window's exact bottom, so rounding in the shares leaves no gap or
    // overhang.
    const float bottom = i == 6 ? bounds.bottom : top + share * available;
    views[i]->MoveTo(views[i]->Frame().left, top);
    views[i]->ResizeTo(bounds.right - views[i]->Frame().left, bottom - top);
    top = bottom;
  }
}

void PnWindow::UpdateWrapWidths()
{
  for (PnView* pane : views) {
    if (pane == nullptr)
      continue;
    PnTextView* text = pane->textView;
    if (text->DoesWordWrap()) {
      BRect rect = text->TextRect();
      // The view's size, wherever it is scrolled to: a view scrolled sideways (as a
      // tiny window scrolls it to the caret) must not wrap wider than it is.
      rect.right = text->Bounds().Width();
      rect.bottom = std::max(rect.top, text->Bounds().Height() - 2);
      text->SetTextRect(rect);
    }
    if (text->IsFocus())
      text->ScrollToSelection();
  }
}

void PnWindow::FrameResized(float, float)
{
  // Tiling comes first because the wrap widths are taken from the text views' new bounds.
  TilePanes(false);
  UpdateWrapWidths();
}

bool PnWindow::QuitRequested()
{
  if (kind != kWeekWindowKind) {
    // The close box: the day goes back as with Close; without the week window's
    // lock the window stays open with its text.
    if (fDays->HandDayBack())
      return true;
    beep();
    return false;
  }
  // Nothing typed may be lost: a week that could not go back, or a year that could
  // not be saved, keeps the window open with its text.
  if (!PutWeek())
    return false;
  if (!PutFile())
    return false;
  fileWindow->AllowQuit();
  be_app->PostMessage(B_QUIT_REQUESTED);
  return true;
}

void PnWindow::Quit()
{
  if (mainWindow == this)
    mainWindow = nullptr;
  fOutside->StopWatching();
  BWindow::Quit();
}

void PnWindow::ViewExpand(PnTextView* textView)
{
  fDays->Expand(textView);
}

bool PnWindow::ViewShrinkAll()
{
  return fDays->ShrinkAll();
}

void PnWindow::ViewShrink()
{
  fDays->Shrink();
}

void PnWindow::GetSingle(int32 day)
{
  fDays->GetSingle(day);
}

bool PnWindow::PutSingle(int32 day)
{
  return fDays->PutSingle(day);
}

bool PnWindow::GetViewBack(int32 day)
{
  return fDays->GetViewBack(day);
}

// UnlockYearWindow may be called only after this returned true, since it does not check for a
// missing window itself.
bool PnWindow::LockYearWindow()
{
  return fileWindow != nullptr && fileWindow->Lock();
}

void PnWindow::UnlockYearWindow()
{
  fileWindow->Unlock();
}

void PnWindow::YearLoaded(const char* fileName)
{
  fileWindow->SetTitle(fileName);
  if (fileWindow->IsHidden())
    fileWindow->Show();
  fOutside->WatchYearFile();
}

void PnWindow::WeekShown()
{
  if (titleView != nullptr)
    titleView->Invalidate();
  for (PnCalView* calendar : calViews) {
    if (calendar != nullptr)
      calendar->Invalidate();
  }
  for (PnView* pane : views) {
    if (pane != nullptr) {
      pane->UpdateSpokenDay();
      pane->Invalidate();
    }
  }
  if (fNavigation != nullptr)
    fNavigation->TellShownWeek();
}

void PnWindow::SetEditItems(bool weekMode)
{
  if (editMenu != nullptr)
    SetEditMenuState(editMenu, weekMode);
}

void PnWindow::WeekModeEntered()
{
  SetEditItems(true);
  if (fileWindow != nullptr)
    fileWindow->WeekModeEntered();
}

void PnWindow::AskForYearMode()
{
  // Posting only queues the request, so the caller neither waits nor needs this window's lock; the
  // message is handled later on this window's own thread.
  PostMessage(kMsgLeaveWeekMode);
}

void PnWindow::HandEditingToYearText()
{
  // The grant is sent after LeaveWeekMode has made the panes read-only and released its lock. When
  // that fails, no answer is sent and the week stays editable.
  if (LeaveWeekMode() && fileWindow != nullptr)
    fileWindow->PostMessage(kMsgYearModeGranted);
}

bool PnWindow::LeaveWeekMode()
{
  if (!Lock())
    return false;
  // The week goes back into the year while the panes can still be edited; if that fails, they stay
  // editable with their text, and the lock is released on this path too.
  if (!PutWeek()) {
    Unlock();
    return false;
  }
  for (PnView* pane : views) {
    pane->textView->MakeEditable(false);
    pane->textView->SetViewColor(day_panes::kReadOnlyColor);
    pane->textView->Invalidate();
  }
  Storage().weekEditable = false;
  SetEditItems(false);
  Unlock();
  return true;
}
