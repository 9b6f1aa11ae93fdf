// The diary window's menu bar and its extra shortcuts.
#include <AppDefs.h>
#include <Application.h>
#include <InterfaceDefs.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Translation.h>

#include "prefs/PnPreference.h"
#include "text/DiaryMessages.h"
#include "text/EditMenu.h"
#include "text/StyleMenus.h"
#include "window/PnWindow.h"
#include "window/WindowGlobals.h"
#include "yearwindow/AllYearsMessages.h"

namespace {

// Where a chosen item's message goes. kApplication sends it to be_app. kFocus sends it to the view
// that has the focus when the item is chosen, and what that view does not handle passes up the
// handler chain to the window. kWindow sets no target, which leaves the default: the window the
// menu bar is attached to.
enum class Target { kApplication, kFocus, kWindow };

// The item owns its new BMessage, and the menu it is added to owns the item, so callers delete
// neither. A shortcut of 0 means none.
BMenuItem* Item(BWindow* window, const char* label, uint32 what, char shortcut, Target target)
{
  auto* item = new BMenuItem(label, new BMessage(what), shortcut);
  if (target == Target::kApplication)
    item->SetTarget(be_app);
  else if (target == Target::kFocus)
    item->SetTarget(nullptr, window);
  return item;
}

// The week window's Search menu: the find window and "Find in All Years" serve it from
// here too, and the year file window they search comes to the front on request.
BMenu* BuildSearchMenu()
{
  auto* search = new BMenu(TranslatedIn("menu", "Search"));
  auto* find = new BMessage(kMsgFind);
  // The field travels with each choice of the item. Find Next carries it too, Find in All Years
  // does not.
  find->AddBool("week", true);
  auto* findItem = new BMenuItem(TranslatedIn("menu", "Find..."), find, 'F');
  findItem->SetTarget(be_app);
  search->AddItem(findItem);
  auto* next = new BMessage(kMsgFindNext);
  next->AddBool("week", true);
  auto* nextItem = new BMenuItem(TranslatedIn("menu", "Find Next"), next, 'G');
  // Without this target the message would go to the diary window, whose MessageReceived has no
  // case for it.
  nextItem->SetTarget(be_app);
  search->AddItem(nextItem);
  auto* allYears = new BMenuItem(TranslatedIn("menu", "Find in All Years..."),
                                 new BMessage(kMsgFindAllYears), 'F', B_SHIFT_KEY);
  allYears->SetTarget(be_app);
  search->AddItem(allYears);
  search->AddSeparatorItem();
  // No target is set, so the command reaches this window, where MessageReceived calls
  // ShowYearFile. Shift is needed because plain Y belongs to RestoreView.
  search->AddItem(new BMenuItem(TranslatedIn("menu", "Show Year File"),
                                new BMessage(kMsgShowYearFile), 'Y', B_SHIFT_KEY));
  return search;
}

} // namespace

// Needs kind and prefs to be set already: kind picks the items, prefs supplies the marks of the
// font menu.
void PnWindow::SetupMenus()
{
  const bool week = kind == kWeekWindowKind;
  // The tiny frame is only a start: the last argument lets the bar size itself to its items, and
  // the follow flags keep it along the top edge as the window changes width.
  auto* bar = new BMenuBar(BRect(0, 0, 1, 1), "menubar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
                           B_ITEMS_IN_ROW, true);

  auto* file = new BMenu(TranslatedIn("menu", "File"));
  file->AddItem(Item(this, TranslatedIn("menu", "About Plenna..."), B_ABOUT_REQUESTED, 0,
                     Target::kApplication));
  file->AddItem(Item(this, TranslatedIn("menu", "Help"), kMsgHelp, 0, Target::kApplication));
  file->AddItem(
      Item(this, TranslatedIn("menu", "HelpJ"), kMsgHelpJapanese, 0, Target::kApplication));
  file->AddSeparatorItem();
  if (week) {
    file->AddItem(
        Item(this, TranslatedIn("menu", "Revert to Saved"), kMsgRevert, 0, Target::kFocus));
    file->AddItem(Item(this, TranslatedIn("menu", "Export Year as HTML..."), kMsgExportYear, 0,
                       Target::kWindow));
    file->AddItem(Item(this, TranslatedIn("menu", "Export Year as Markdown..."), kMsgExportMarkdown,
                       0, Target::kWindow));
    file->AddSeparatorItem();
    // Item takes only a plain shortcut character, so 0 is passed and the shifted one is set
    // afterwards.
    BMenuItem* printWeek =
        Item(this, TranslatedIn("menu", "Print Week..."), kMsgPrintWeek, 0, Target::kWindow);
    // Control+P alone is ExpandAll's.
    printWeek->SetShortcut('P', B_SHIFT_KEY);
    file->AddItem(printWeek);
    file->AddItem(
        Item(this, TranslatedIn("menu", "Print Year..."), kMsgPrintYear, 0, Target::kWindow));
    file->AddSeparatorItem();
    file->AddItem(
        Item(this, TranslatedIn("menu", "Quit"), B_QUIT_REQUESTED, 'Q', Target::kApplication));
  } else {
    // Close sends the same command as Shrink below, so the day's text goes back to the week pane
    // before the window quits. If it cannot go back, ViewShrink beeps and the window stays open.
    file->AddItem(Item(this, TranslatedIn("menu", "Close"), kMsgShrink, 'W', Target::kFocus));
    file->AddSeparatorItem();
  }

  // Kept in a member, unlike the other menus, so that its items can still be reached once the bar
  // is built.
  editMenu = BuildEditMenu(this);
  SetEditMenuState(editMenu, true);

  StyleMarks marks;
  marks.fontSize = prefs->fontSize;
  marks.tabWidth = prefs->tabWidth;
  marks.fontFamily = prefs->fontFamily;
  marks.fontStyle = prefs->fontStyle;
  BMenu* font = BuildFontMenu(marks, this);

  // Null in a single-day window; the bar then leaves it out and the font menu follows Edit
  // directly.
  BMenu* search = week ? BuildSearchMenu() : nullptr;

  auto* option = new BMenu(TranslatedIn("menu", "Option"));
  option->AddItem(
      Item(this, TranslatedIn("menu", "Preference..."), kMsgPreferences, 0, Target::kApplication));
  option->AddSeparatorItem();
  option->AddItem(Item(this, TranslatedIn("menu", "Word Wrap"), kMsgWordWrap, 'D', Target::kFocus));
  option->AddItem(
      Item(this, TranslatedIn("menu", "Auto Indent"), kMsgAutoIndent, 'I', Target::kFocus));
  option->AddSeparatorItem();
  if (week) {
    option->AddItem(Item(this, TranslatedIn("menu", "Expand"), kMsgExpand, 'E', Target::kFocus));
    option->AddItem(
        Item(this, TranslatedIn("menu", "ExpandAll"), kMsgExpandAll, 'P', Target::kFocus));
    option->AddItem(
        Item(this, TranslatedIn("menu", "ShrinkAll"), kMsgShrinkAll, 'S', Target::kFocus));
    option->AddItem(
        Item(this, TranslatedIn("menu", "RestoreView"), kMsgRestoreView, 'Y', Target::kFocus));
    option->AddSeparatorItem();
    option->AddItem(Item(this, TranslatedIn("menu", "Mark Written Days"), kMsgMarkWrittenDays, 0,
                         Target::kWindow));
  } else {
    option->AddItem(Item(this, TranslatedIn("menu", "Shrink"), kMsgShrink, 'W', Target::kFocus));
  }

  // The order of these calls is the order of the menus from left to right.
  bar->AddItem(file);
  bar->AddItem(editMenu);
  if (search != nullptr)
    bar->AddItem(search);
  bar->AddItem(font);
  bar->AddItem(option);
  // From here the window owns the bar and, through it, the menus and their items.
  AddChild(bar);
}

void PnWindow::SetupShortcut()
{
  const uint32 keys[] = {B_RIGHT_ARROW, B_LEFT_ARROW, B_UP_ARROW, B_DOWN_ARROW, B_SPACE, 'L'};
  // The keys share one command code and differ only in the key field. B_LEFT_ARROW, for example,
  // arrives as kMsgShortcut, ShortcutStep turns it into kMsgPreviousWeek, and Navigate takes the
  // step.
  for (uint32 key : keys) {
    // Each shortcut needs a message of its own, because the window takes ownership of what
    // AddShortcut is given.
    auto* message = new BMessage(kMsgShortcut);
    message->AddInt32("key", static_cast<int32>(key));
    // A modifier value of 0 still means the command key is held, as AddShortcut always implies it;
    // plain arrows and spaces keep reaching the text.
    AddShortcut(key, 0, message);
  }
}
