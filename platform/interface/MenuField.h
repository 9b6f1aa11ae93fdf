// A label and a box that opens a menu below it. The field owns the menu; choosing an
// item sends that item's message like any menu item.
#pragma once

#include <memory>
#include <string>

#include "PopupMenuHost.h"
#include "View.h"

class BMenu;

class BMenuField : public BView, private PopupMenuClient {
public:
  // Takes ownership of the menu. The field keeps the frame's width; its height is
  // one line of its font.
  BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
             uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
             uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
  ~BMenuField() override;
  void GetAccessibleDescription(const accessible_path& path,
                                accessible_description* description) const override;

  void AttachedToWindow() override;
  void DetachedFromWindow() override;
  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void KeyDown(const char* bytes, int32 numBytes) override;
  void MakeFocus(bool focused = true) override;
  void WindowActivated(bool active) override;

  BMenu* Menu() const { return fMenu.get(); }
  void SetLabel(const char* label);
  const char* Label() const { return fLabel.c_str(); }
  // Where the box that opens the menu begins.
  void SetDivider(float divider);
  float Divider() const { return fDivider; }
  void SetEnabled(bool enabled);
  bool IsEnabled() const;

  // Opens the menu below the box, as a click on it does.
  bool OpenMenu();
  bool IsMenuOpen() const { return fOpen; }
  // What the field has chosen, as a screen reader says it: the marked item's label,
  // with the marked item of its submenu ("DejaVu Sans Bold"); the box's text when
  // nothing is marked.
  std::string Choice() const;

  // Kit internals: the menu's marks changed.
  void _ChoiceChanged();

private:
  void PopupItemChosen(BMenuItem* item) override;
  void PopupClosed() override;
  BRect MenuBox() const;
  // The text in the box: the marked item's label when the menu shows its choice.
  const char* BoxText() const;

  std::unique_ptr<BMenu> fMenu;
  std::string fLabel;
  float fDivider;
  bool fEnabled = true;
  bool fOpen = false;
  std::string fToldChoice;
};
