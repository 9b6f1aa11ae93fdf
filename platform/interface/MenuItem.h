// One entry of a menu: a label with a message, or a submenu. It may carry a Command-key
// shortcut, a mark and an enabled state. The menu that holds it owns it; an item owns
// its submenu.
#pragma once

#include <memory>
#include <string>

#include "Invoker.h"
#include "Rect.h"
#include "SupportDefs.h"

class BMenu;
class BWindow;

class BMenuItem : public BInvoker {
public:
  // Takes ownership of the message. The shortcut is a character typed together with
  // the Command key and the extra `modifiers` (0: Command alone).
  BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
  // An item that opens `submenu` (owned from now on), labelled with the submenu's name.
  explicit BMenuItem(BMenu* submenu, BMessage* message = nullptr);
  ~BMenuItem() override;

  virtual void SetLabel(const char* label);
  const char* Label() const { return fLabel.c_str(); }

  // A submenu item is enabled as its submenu is; any item only while its menu is.
  virtual void SetEnabled(bool enabled);
  bool IsEnabled() const;

  // Marking an item of a radio-mode menu unmarks the other items of that menu.
  virtual void SetMarked(bool marked);
  bool IsMarked() const { return fMarked; }

  virtual void SetShortcut(char shortcut, uint32 modifiers);
  // The shortcut character (0 for none) and, through `modifiers`, the modifiers it
  // needs: B_COMMAND_KEY and the extra ones.
  char Shortcut(uint32* modifiers = nullptr) const;

  BMenu* Submenu() const { return fSubmenu.get(); }
  BMenu* Menu() const { return fMenu; }
  // Where the item lies in its menu bar (empty for items of menus that are not drawn).
  BRect Frame() const { return fFrame; }

  // Sends the message with "when", "source" (this item) and "index" (its position in
  // its menu) to the target, or to the window of the menu when no target is set.
  // A disabled item sends nothing and gives B_NOT_ALLOWED. In a radio-mode menu the
  // item becomes the marked one.
  status_t Invoke(BMessage* message = nullptr) override;

  // The window whose menu bar holds this item, through its menus (null if none).
  BWindow* Window() const;

  // True for separators, which draw nothing but a line.
  virtual bool IsSeparator() const { return false; }

private:
  friend class BMenu;
  friend class BMenuBar;

  std::string fLabel;
  std::unique_ptr<BMenu> fSubmenu;
  BMenu* fMenu = nullptr;
  BRect fFrame;
  char fShortcut = 0;
  uint32 fModifiers = 0;
  bool fMarked = false;
  bool fEnabled = true;
};
