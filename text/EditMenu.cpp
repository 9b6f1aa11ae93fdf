/*
 * Builds the Edit menu, matches its items to whether the text can be edited, and carries out its
 * commands on a text view. The message code ties the three together: each item is made with one,
 * the state is set by looking items up by it, and the command switch acts on it.
 */
#include "text/EditMenu.h"

#include <AppDefs.h>
#include <Clipboard.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>
#include <Translation.h>
#include <Window.h>

#include "text/DiaryMessages.h"
#include "text/PnTextView.h"

namespace {

BMenuItem* FocusItem(BWindow* window, const char* label, uint32 what, char shortcut)
{
  auto* item = new BMenuItem(label, new BMessage(what), shortcut);
  item->SetTarget(nullptr, window);
  return item;
}

} // namespace

BMenu* BuildEditMenu(BWindow* window)
{
  auto* menu = new BMenu(TranslatedIn("menu", "Edit"));
  menu->AddItem(FocusItem(window, TranslatedIn("menu", "Make Editable"), kMsgMakeEditable, 'M'));
  menu->AddSeparatorItem();
  menu->AddItem(FocusItem(window, TranslatedIn("menu", "Undo"), kMsgUndo, 'Z'));
  BMenuItem* redo = FocusItem(window, TranslatedIn("menu", "Redo"), kMsgRedo, 0);
  // The constructor takes only a character, so the Shift in this shortcut has to be set
  // afterwards.
  redo->SetShortcut('Z', B_SHIFT_KEY);
  menu->AddItem(redo);
  menu->AddSeparatorItem();
  menu->AddItem(FocusItem(window, TranslatedIn("menu", "Cut"), B_CUT, 'X'));
  menu->AddItem(FocusItem(window, TranslatedIn("menu", "Copy"), B_COPY, 'C'));
  menu->AddItem(FocusItem(window, TranslatedIn("menu", "Paste"), B_PASTE, 'V'));
  menu->AddSeparatorItem();
  menu->AddItem(FocusItem(window, TranslatedIn("menu", "Select All"), B_SELECT_ALL, 'A'));
  return menu;
}

void SetEditMenuState(BMenu* editMenu, bool editing)
{
  // The lookups are used unchecked, so the menu must hold an item for each of these commands, as
  // the one built above does.
  editMenu->FindItem(kMsgMakeEditable)->SetMarked(editing);
  for (const uint32 command : {uint32(kMsgUndo), uint32(kMsgRedo), uint32(B_CUT), uint32(B_PASTE)})
    editMenu->FindItem(command)->SetEnabled(editing);
}

bool ApplyEditCommand(PnTextView* view, BMessage* message)
{
  switch (message->what) {
  case B_CUT:
    view->Cut(be_clipboard);
    return true;
  case B_COPY:
    view->Copy(be_clipboard);
    return true;
  case B_PASTE:
    view->Paste(be_clipboard);
    return true;
  case B_SELECT_ALL:
    view->SelectAll();
    return true;
  case kMsgUndo:
  case kMsgRedo:
    view->Undo();
    return true;
  // Make Editable ends here too, so the caller has to handle it.
  default:
    return false;
  }
}
