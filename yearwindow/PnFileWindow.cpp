/*
 * Shows a whole year's text under a menu bar and controls when that text can be edited. Editing is
 * asked for, not taken: MakeEditable asks the host for year mode, and only the kMsgYearModeGranted
 * message leads to EnterYearMode, which opens the text and the Edit menu's items. WeekModeEntered
 * takes the flag and those items back. Other commands are offered to the edit handler first, then
 * to the style handler, and last to BWindow.
 */
#include "yearwindow/PnFileWindow.h"

#include <AppDefs.h>
#include <Application.h>
#include <Clipboard.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Translation.h>

#include "prefs/PnPreference.h"
#include "text/DiaryMessages.h"
#include "text/EditMenu.h"
#include "text/PnTextView.h"
#include "text/StyleMenus.h"
#include "yearwindow/AllYearsMessages.h"
#include "yearwindow/PnFileView.h"
#include "yearwindow/YearModeHost.h"

namespace {

constexpr float kMenuBarBottom = 20;
// The year text while it edits; pale cyan while the day panes do.
const rgb_color kEditableColor = {255, 255, 255, 0};

// Makes a menu item that owns its message. A handler with a null looper, such as be_app, receives
// the message itself; a null handler with a looper sends it to that looper's preferred handler,
// for a window its focused view if there is one. With both null the item keeps its default target.
BMenuItem* Item(const char* label, uint32 what, char shortcut, BHandler* target,
                const BLooper* looper)
{
  auto* item = new BMenuItem(label, new BMessage(what), shortcut);
  if (target != nullptr || looper != nullptr)
    item->SetTarget(target, looper);
  return item;
}

} // namespace

PnFileWindow::PnFileWindow(BRect frame, const PnPreference& prefs, YearModeHost* host)
    : BWindow(frame, "", B_TITLED_WINDOW, B_NOT_CLOSABLE, B_CURRENT_WORKSPACE), fHost(host)
{
  SetupMenus(prefs);
  BRect content = Bounds();
  content.top = kMenuBarBottom;
  fileView = new PnFileView(content, prefs);
  AddChild(fileView);
  // Borrowed from fileView, which the window owns as its child, so textView must not be used once
  // that view is gone.
  textView = fileView->textView;
  // The window's title names the file; the text says what it holds.
  textView->SetAccessibleLabel(Translated("The whole year's text"));
  textView->MakeFocus(true);
}

PnFileWindow::~PnFileWindow() = default;

void PnFileWindow::SetupMenus(const PnPreference& prefs)
{
  auto* bar = new BMenuBar(BRect(0, 0, 1, 1), "menubar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
                           B_ITEMS_IN_ROW, true);

  editMenu = BuildEditMenu(this);
  // Needs editMenu built already; the window starts outside year mode.
  SetEditItems(false);

  auto* search = new BMenu(TranslatedIn("menu", "Search"));
  search->AddItem(Item(TranslatedIn("menu", "Find..."), kMsgFind, 'F', be_app, nullptr));
  search->AddItem(Item(TranslatedIn("menu", "Find Next"), kMsgFindNext, 'G', be_app, nullptr));
  search->AddItem(Item(TranslatedIn("menu", "Cancel"), kMsgCancelFind, 'N', be_app, nullptr));
  // Built without Item, which has no argument for modifiers: Shift sets this shortcut apart from
  // the plain F of "Find...".
  auto* findAll = new BMenuItem(TranslatedIn("menu", "Find in All Years..."),
                                new BMessage(kMsgFindAllYears), 'F', B_SHIFT_KEY);
  findAll->SetTarget(be_app);
  search->AddItem(findAll);

  StyleMarks marks;
  marks.fontSize = prefs.fontSize;
  marks.tabWidth = prefs.tabWidth;
  marks.fontFamily = prefs.fontFamily;
  marks.fontStyle = prefs.fontStyle;
  BMenu* font = BuildFontMenu(marks, this);

  auto* option = new BMenu(TranslatedIn("menu", "Option"));
  option->AddItem(Item(TranslatedIn("menu", "Preference..."), kMsgPreferences, 0, be_app, nullptr));
  option->AddSeparatorItem();
  BMenuItem* wrap = Item(TranslatedIn("menu", "Word Wrap"), kMsgWordWrap, 'D', nullptr, this);
  wrap->SetMarked(prefs.wordWrap);
  option->AddItem(wrap);
  BMenuItem* indent = Item(TranslatedIn("menu", "Auto Indent"), kMsgAutoIndent, 'I', nullptr, this);
  indent->SetMarked(prefs.autoIndent);
  option->AddItem(indent);

  bar->AddItem(editMenu);
  bar->AddItem(search);
  bar->AddItem(font);
  bar->AddItem(option);
  AddChild(bar);
}

void PnFileWindow::SetEditItems(bool yearMode)
{
  SetEditMenuState(editMenu, yearMode);
}

// Clearing editable matters beyond the menu: while it is true, MakeEditable asks for nothing and
// EnterYearMode returns at once.
void PnFileWindow::WeekModeEntered()
{
  editable = false;
  SetEditItems(false);
}

bool PnFileWindow::QuitRequested()
{
  // While fMayQuit is false a quit request is refused and the window stays open.
  return fMayQuit;
}

void PnFileWindow::FrameResized(float, float)
{
  // Only wrapped text has to follow the window's width; unwrapped lines keep their text rectangle.
  if (textView->DoesWordWrap()) {
    BRect rect = textView->TextRect();
    // The view's width, wherever it is scrolled to.
    rect.right = textView->Bounds().Width();
    textView->SetTextRect(rect);
  }
  textView->ScrollToSelection();
}

void PnFileWindow::MakeEditable()
{
  // Nothing changes here yet, so a host that does not grant year mode leaves the window as it was.
  // Without a host the request is dropped.
  if (!editable && fHost != nullptr)
    fHost->AskForYearMode();
}

void PnFileWindow::EnterYearMode()
{
  if (editable)
    return;
  textView->MakeEditable(true);
  textView->SetViewColor(kEditableColor);
  // SetViewColor does not repaint by itself, so the old background would stay until the next
  // redraw.
  textView->Invalidate();
  SetEditItems(true);
  editable = true;
}

void PnFileWindow::MessageReceived(BMessage* message)
{
  // A message the edit handler accepts ends here and reaches neither the mode cases nor the style
  // handler.
  if (ApplyEditCommand(textView, message))
    return;
  switch (message->what) {
  case kMsgMakeEditable:
    MakeEditable();
    break;
  case kMsgYearModeGranted:
    EnterYearMode();
    break;
  default:
    if (!ApplyStyleCommand(textView, message))
      BWindow::MessageReceived(message);
  }
}
