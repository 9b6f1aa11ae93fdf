// The window's keyboard: shortcuts, the menu bar's keys, moving the focus, the default
// button and Escape, before the focused view gets the key.
#include "Window.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "AppDefs.h"
#include "Button.h"
#include "InterfaceDefs.h"
#include "MenuBar.h"
#include "OS.h"
#include "View.h"

namespace {

const uint32 kShortcutModifiers = B_SHIFT_KEY | B_OPTION_KEY | B_CONTROL_KEY;

uint32 shortcut_key(uint32 key)
{
  return key < 0x80 ? static_cast<uint32>(std::tolower(static_cast<int>(key))) : key;
}

} // namespace

void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message)
{
  if (message == nullptr)
    return;
  RemoveShortcut(key, modifiers);
  fShortcuts.push_back(Shortcut{shortcut_key(key), modifiers | B_COMMAND_KEY,
                                std::unique_ptr<BMessage>(message), nullptr, true});
}

void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target)
{
  if (message == nullptr)
    return;
  RemoveShortcut(key, modifiers);
  fShortcuts.push_back(Shortcut{shortcut_key(key), modifiers | B_COMMAND_KEY,
                                std::unique_ptr<BMessage>(message), target, false});
}

void BWindow::RemoveShortcut(uint32 key, uint32 modifiers)
{
  uint32 wanted = shortcut_key(key);
  fShortcuts.erase(std::remove_if(fShortcuts.begin(), fShortcuts.end(),
                                  [&](const Shortcut& s) {
                                    return s.key == wanted && (s.modifiers & kShortcutModifiers) ==
                                                                  (modifiers & kShortcutModifiers);
                                  }),
                   fShortcuts.end());
}

bool BWindow::HasShortcut(uint32 key, uint32 modifiers) const
{
  uint32 wanted = shortcut_key(key);
  return std::any_of(fShortcuts.begin(), fShortcuts.end(), [&](const Shortcut& s) {
    return s.key == wanted &&
           (s.modifiers & kShortcutModifiers) == (modifiers & kShortcutModifiers);
  });
}

bool BWindow::HandleShortcut(BMessage* message)
{
  int32 mods = 0;
  message->FindInt32("modifiers", &mods);
  if ((mods & B_COMMAND_KEY) == 0)
    return false;
  const char* bytes = nullptr;
  if (message->FindString("bytes", &bytes) != B_OK || bytes[0] == '\0')
    return false;
  uint32 key = shortcut_key(static_cast<unsigned char>(bytes[0]));
  // The menu bar's items come first: they claim their keys from the standard ones.
  if (fKeyMenuBar != nullptr && fKeyMenuBar->InvokeShortcut(key, mods))
    return true;
  for (const Shortcut& shortcut : fShortcuts) {
    if (shortcut.key != key ||
        (shortcut.modifiers & kShortcutModifiers) != (mods & kShortcutModifiers))
      continue;
    BMessage copy(*shortcut.message);
    copy.AddInt64("when", system_time());
    if (shortcut.toWindow)
      PostMessage(&copy);
    else if (shortcut.target == nullptr)
      PostMessage(&copy, nullptr);
    else if (BLooper* looper = shortcut.target->Looper())
      looper->PostMessage(&copy, shortcut.target);
    return true;
  }
  return false;
}

bool BWindow::HandleMenuKey(BMessage* message)
{
  // F10 opens the first menu, as desktops on Linux do, besides Command-Escape.
  int32 key = 0;
  int32 mods = 0;
  const char* bytes = nullptr;
  message->FindInt32("key", &key);
  message->FindInt32("modifiers", &mods);
  if (fKeyMenuBar == nullptr || message->FindString("bytes", &bytes) != B_OK ||
      static_cast<unsigned char>(bytes[0]) != B_FUNCTION_KEY || key != B_F10_KEY ||
      (mods & (kShortcutModifiers | B_COMMAND_KEY)) != 0)
    return false;
  return fKeyMenuBar->OpenFirstMenu();
}

bool BWindow::HandleNavigationKey(BMessage* message)
{
  // Control-Tab and Control-Shift-Tab move the focus on from any view, also from a
  // text that takes Tab itself.
  int32 mods = 0;
  const char* bytes = nullptr;
  message->FindInt32("modifiers", &mods);
  if (message->FindString("bytes", &bytes) != B_OK || std::strcmp(bytes, "\t") != 0 ||
      (mods & B_COMMAND_KEY) == 0 || (mods & (B_OPTION_KEY | B_CONTROL_KEY)) != 0)
    return false;
  _Navigate((mods & B_SHIFT_KEY) != 0);
  return true;
}

bool BWindow::HandleGroupKey(BMessage* message)
{
  // F6 and Shift-F6 move between the window's groups of views (B_NAVIGABLE_JUMP, the
  // panes of a window), where it has them.
  int32 key = 0;
  int32 mods = 0;
  const char* bytes = nullptr;
  message->FindInt32("key", &key);
  message->FindInt32("modifiers", &mods);
  if (message->FindString("bytes", &bytes) != B_OK ||
      static_cast<unsigned char>(bytes[0]) != B_FUNCTION_KEY || key != B_F6_KEY ||
      (mods & (B_COMMAND_KEY | B_OPTION_KEY | B_CONTROL_KEY)) != 0)
    return false;
  return _NavigateGroups((mods & B_SHIFT_KEY) != 0);
}

bool BWindow::HandleMnemonic(BMessage* message)
{
  // Alt with a menu's underlined letter opens that menu. An Alt chord no menu takes
  // does nothing else either: it never types its letter.
  int32 mods = 0;
  const char* bytes = nullptr;
  message->FindInt32("modifiers", &mods);
  if ((mods & B_OPTION_KEY) == 0 || (mods & (B_COMMAND_KEY | B_CONTROL_KEY)) != 0 ||
      message->FindString("bytes", &bytes) != B_OK || bytes[0] == '\0' || bytes[1] != '\0')
    return false;
  const unsigned char key = static_cast<unsigned char>(bytes[0]);
  if (!std::isalnum(key))
    return false;
  if (fKeyMenuBar != nullptr)
    fKeyMenuBar->OpenMnemonic(static_cast<char>(key));
  return true;
}

void BWindow::HandleKey(BMessage* message)
{
  if (message->what == B_KEY_DOWN &&
      (HandleShortcut(message) || HandleMenuKey(message) || HandleNavigationKey(message) ||
       HandleGroupKey(message) || HandleMnemonic(message)))
    return;
  const char* bytes = nullptr;
  if (message->FindString("bytes", &bytes) != B_OK)
    return;
  int32 length = static_cast<int32>(std::strlen(bytes));
  if (message->what == B_KEY_DOWN && length == 1 && bytes[0] == B_ENTER &&
      fDefaultButton != nullptr && fDefaultButton->IsEnabled()) {
    fDefaultButton->Press();
    return;
  }
  BView* target = fFocus;
  if (target == nullptr) {
    // Without a focus, Tab still finds the first navigable view, and Escape still
    // reaches the window.
    int32 mods = 0;
    message->FindInt32("modifiers", &mods);
    if (message->what == B_KEY_DOWN && length == 1 && bytes[0] == B_TAB)
      _Navigate((mods & B_SHIFT_KEY) != 0);
    else if (message->what == B_KEY_DOWN && length == 1 && bytes[0] == B_ESCAPE)
      _Cancel();
    return;
  }
  if (message->what == B_KEY_DOWN)
    target->KeyDown(bytes, length);
  else
    target->KeyUp(bytes, length);
}

void BWindow::_Navigate(bool backwards)
{
  std::vector<BView*> views;
  fTopView->_CollectNavigable(&views);
  if (views.empty())
    return;
  auto current = std::find(views.begin(), views.end(), fFocus);
  size_t count = views.size();
  size_t next;
  if (current == views.end())
    next = backwards ? count - 1 : 0;
  else {
    size_t index = static_cast<size_t>(current - views.begin());
    next = backwards ? (index + count - 1) % count : (index + 1) % count;
  }
  views[next]->MakeFocus(true);
}

namespace {

void CollectGroups(BView* view, std::vector<BView*>* groups)
{
  if (view->IsHidden())
    return;
  if (view->Flags() & B_NAVIGABLE_JUMP)
    groups->push_back(view);
  for (int32 i = 0; i < view->CountChildren(); i++)
    CollectGroups(view->ChildAt(i), groups);
}

// The view itself when it takes the focus, else its first descendant that does.
BView* FirstNavigable(BView* view)
{
  std::vector<BView*> views;
  view->_CollectNavigable(&views);
  return views.empty() ? nullptr : views.front();
}

} // namespace

bool BWindow::_NavigateGroups(bool backwards)
{
  std::vector<BView*> groups;
  CollectGroups(fTopView.get(), &groups);
  if (groups.empty())
    return false;
  // The group the focus is in: the innermost one that holds it.
  size_t current = groups.size();
  for (size_t i = 0; i < groups.size(); i++) {
    for (BView* view = fFocus; view != nullptr; view = view->Parent()) {
      if (view == groups[i])
        current = i;
    }
  }
  const size_t count = groups.size();
  for (size_t step = 1; step <= count; step++) {
    size_t next;
    if (current == count)
      next = backwards ? count - step : step - 1;
    else
      next = backwards ? (current + count - step) % count : (current + step) % count;
    if (BView* target = FirstNavigable(groups[next])) {
      target->MakeFocus(true);
      return true;
    }
  }
  return false;
}

void BWindow::_Cancel()
{
  int32 mods = 0;
  if (BMessage* current = CurrentMessage())
    current->FindInt32("modifiers", &mods);
  if ((mods & (kShortcutModifiers | B_COMMAND_KEY)) == 0)
    PostMessage(B_CANCEL);
}
