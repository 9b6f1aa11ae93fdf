// BTextView's context menu: the standard editing commands on the text, for the mouse
// (a right click) and the keyboard (the Menu key, Shift-F10).
#include "TextView.h"

#include <Translation.h>

#include "TextDocument.h"

#include <AppDefs.h>
#include <Clipboard.h>
#include <InterfaceDefs.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>
#include <Window.h>

namespace {

BMenuItem* Item(const char* label, uint32 what)
{
  return new BMenuItem(label, new BMessage(what));
}

} // namespace

undo_state BTextView::UndoState(bool* isRedo) const
{
  // The out parameter is optional: UpdateContextMenu passes null because it needs only the state.
  if (isRedo != nullptr)
    *isRedo = false;
  return B_UNDO_UNAVAILABLE;
}

void BTextView::Undo(BClipboard*) {}

bool BTextView::IsContextMenuKey(uint32 modifiers) const
{
  int32 key = 0;
  // Without a current window message that carries a key code, no key counts as the menu key.
  if (!CurrentMessageInt32("key", &key))
    return false;
  const uint32 others = B_COMMAND_KEY | B_OPTION_KEY | B_CONTROL_KEY;
  if (key == B_CONTEXT_MENU_KEY)
    return (modifiers & (others | B_SHIFT_KEY)) == 0;
  // Shift is required here but refused for the Menu key above: Shift-F10 passes, while F10 alone
  // or Control-Shift-F10 does not. Modifier bits outside these four are ignored.
  return key == B_F10_KEY && (modifiers & B_SHIFT_KEY) != 0 && (modifiers & others) == 0;
}

void BTextView::UpdateContextMenu()
{
  // Built at the first opening and then kept, so labels are translated once, while the enabled
  // states below are set afresh on each call.
  if (fContextMenu == nullptr) {
    fContextMenu = std::make_unique<BMenu>("");
    fContextMenu->AddItem(Item(TranslatedIn("menu", "Undo"), B_UNDO));
    fContextMenu->AddSeparatorItem();
    fContextMenu->AddItem(Item(TranslatedIn("menu", "Cut"), B_CUT));
    fContextMenu->AddItem(Item(TranslatedIn("menu", "Copy"), B_COPY));
    fContextMenu->AddItem(Item(TranslatedIn("menu", "Paste"), B_PASTE));
    fContextMenu->AddSeparatorItem();
    fContextMenu->AddItem(Item(TranslatedIn("menu", "Select All"), B_SELECT_ALL));
    // Must follow the AddItem calls, as it reaches only items already in the menu. An invoked item
    // then sends its command to this view's MessageReceived.
    fContextMenu->SetTargetForItems(this);
  }
  const bool selected = fDocument->SelectionStart() < fDocument->SelectionEnd();
  BClipboard* clipboard = SystemClipboard();
  fContextMenu->FindItem(B_UNDO)->SetEnabled(fEditable && UndoState(nullptr) != B_UNDO_UNAVAILABLE);
  fContextMenu->FindItem(B_CUT)->SetEnabled(fEditable && selected);
  fContextMenu->FindItem(B_COPY)->SetEnabled(selected);
  // AcceptsPaste locks the clipboard only while it looks, so no lock is held when the menu opens.
  fContextMenu->FindItem(B_PASTE)->SetEnabled(fEditable && clipboard != nullptr &&
                                              AcceptsPaste(clipboard));
  fContextMenu->FindItem(B_SELECT_ALL)->SetEnabled(TextLength() > 0);
}

bool BTextView::OpenContextMenu(BPoint screenWhere)
{
  PopupMenuHost* host = popup_menu_host();
  if (host == nullptr || Window() == nullptr)
    return false;
  UpdateContextMenu();
  // Set before the host is asked to open, and taken back if that fails; otherwise PopupClosed
  // clears it.
  fContextMenuOpen = true;
  if (host->Open(fContextMenu.get(), screenWhere, Window(), this) != B_OK) {
    fContextMenuOpen = false;
    return false;
  }
  return true;
}

bool BTextView::OpenContextMenuAtCaret()
{
  float height = 0;
  BPoint caret = PointAt(fDocument->SelectionEnd(), &height);
  // The menu hangs below the caret's line: a top of 40 and a height of 16 give 56, and that lower
  // point is what must lie in view.
  caret.y += height;
  // A caret scrolled out of sight opens the menu at the view's corner.
  if (!Bounds().Contains(caret))
    caret = Bounds().LeftTop();
  return OpenContextMenu(ConvertToScreen(caret));
}

void BTextView::PopupItemChosen(BMenuItem* item)
{
  BWindow* window = Window();
  if (window == nullptr || !window->Lock())
    return;
  // Checked under the window's lock, so an item this menu does not hold is never invoked.
  if (fContextMenu != nullptr && fContextMenu->HoldsItem(item))
    item->Invoke();
  window->Unlock();
}

void BTextView::PopupClosed()
{
  BWindow* window = Window();
  if (window == nullptr || !window->Lock())
    return;
  fContextMenuOpen = false;
  window->Unlock();
}
