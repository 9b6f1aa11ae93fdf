// The strip of menu titles at the top of a window. It draws its items itself; a click
// on a title opens that title's menu as a popup. The window asks it for the items
// whose Command-key shortcuts were typed.
#pragma once

#include <vector>

#include "Menu.h"
#include "PopupMenuHost.h"

class BMenuBar : public BMenu, private PopupMenuClient {
public:
  // With `resizeToFit` the bar takes its parent's width and its natural height when
  // it is attached.
  BMenuBar(BRect frame, const char* name, uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
           menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
  ~BMenuBar() override;
  void GetAccessibleDescription(const accessible_path& path,
                                accessible_description* description) const override;
  int32 CountAccessibleParts(const accessible_path& path) const override;
  bool DoAccessibleAction(const accessible_path& path) override;

  void AttachedToWindow() override;
  void DetachedFromWindow() override;
  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void FrameResized(float width, float height) override;

  // The height the bar takes with its font: one line of titles.
  float NaturalHeight() const;
  // Opens the menu of the item at `index` as if its title were clicked. False when
  // there is no such item or it is disabled.
  bool OpenMenu(int32 index);
  // The index of the item whose menu is open, or -1.
  int32 OpenIndex() const { return fOpenIndex; }
  // Opens the first menu that can open (Command-Escape, F10). False when none can.
  bool OpenFirstMenu();
  // Opens the menu whose title has this underlined letter (Alt with the letter), in
  // either case. False when no title has it or its menu cannot open.
  bool OpenMnemonic(char letter);
  // Where the underlined letter of the title at `index` stands in its label (a byte
  // offset), or -1 when it has none (Mnemonics.h).
  int32 MnemonicOffset(int32 index) const;
  // Invokes the enabled item with this Command-key shortcut, if there is one. True
  // when an item owns the key, even a disabled one that sends nothing. Command-Escape
  // opens the first menu.
  bool InvokeShortcut(uint32 key, uint32 modifiers);

protected:
  void ItemsChanged() override;

private:
  void PopupItemChosen(BMenuItem* item) override;
  void PopupClosed() override;
  void PopupMoveRequested(int32 direction) override;
  bool PopupPointerOutside(BPoint screenWhere, bool pressed) override;
  // The open title is drawn at rest again and the window told the menus ended.
  void EndHighlight();
  void LayoutItems();
  // The underlined letters of the titles (Mnemonics.h), one offset per item.
  std::vector<int32> TitleMnemonics() const;
  int32 ItemIndexAt(BPoint where) const;

  bool fResizeToFit;
  int32 fOpenIndex = -1;
};
