/*
 * Builds the font and size menus from the installed fonts and kFontSizes, and keeps marks and
 * texts in step. SetData shows the preferences, while ShowStyle and ShowSize show a choice made on
 * the page without storing it. Fonts are matched by label, sizes by position in the list.
 */
#include "prefs/FontView.h"

#include <cstring>
#include <string>

#include <Font.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Translation.h>

#include "prefs/PnPreference.h"
#include "prefs/PrefsControls.h"
#include "prefs/PrefsMessages.h"
#include "prefs/PrefsWindow.h"

namespace {

bool SameName(const char* label, const char* name)
{
  return std::strcmp(label, name) == 0;
}

} // namespace

FontView::FontView(BRect frame, const PnPreference* prefs)
    : BView(frame, "Font, Size", B_FOLLOW_ALL, B_WILL_DRAW), fPrefs(prefs)
{
  AddStringView(this, BRect(100, 30, 210, 50), "fontname", "");
  AddStringView(this, BRect(210, 30, 320, 50), "slash", "/");
  AddStringView(this, BRect(225, 30, 335, 50), "fontstyle", "");
  AddStringView(this, BRect(100, 60, 210, 80), "fontsize", "");

  familyMenu = new BMenu("", B_ITEMS_IN_COLUMN);
  const int32 families = count_font_families();
  for (int32 i = 0; i < families; i++) {
    font_family family;
    // A family that cannot be read is skipped, so an item's place in the menu may differ from its
    // font index.
    if (get_font_family(i, &family) != B_OK)
      continue;
    auto* styles = new BMenu(family);
    const int32 count = count_font_styles(family);
    for (int32 j = 0; j < count; j++) {
      font_style style;
      if (get_font_style(family, j, &style) == B_OK)
        styles->AddItem(new BMenuItem(style, new BMessage(kMsgFontStyle)));
    }
    // Radio mode works within one menu: marking a style clears its siblings but not the styles of
    // other families.
    styles->SetRadioMode(true);
    familyMenu->AddItem(styles);
  }
  familyMenu->SetRadioMode(true);
  AddMenuField(this, BRect(20, 30, 100, 80), Translated("Font"), familyMenu);

  sizeMenu = new BMenu("");
  // Items keep the order of kFontSizes, because SetData and ShowSize use one index for both.
  for (int32 size : kFontSizes) {
    const std::string label = std::to_string(size);
    sizeMenu->AddItem(new BMenuItem(label.c_str(), new BMessage(kMsgFontSize)));
  }
  sizeMenu->SetRadioMode(true);
  AddMenuField(this, BRect(20, 60, 100, 110), Translated("Size"), sizeMenu);
  SetData();
}

FontView::~FontView() = default;

void FontView::AttachedToWindow()
{
  BView::AttachedToWindow();
  SetViewColor(kPrefsViewColor);
  if (auto* window = dynamic_cast<PrefsWindow*>(Window()))
    window->fontView = this;
}

void FontView::SetData()
{
  SetStringText(this, "fontname", fPrefs->fontFamily);
  SetStringText(this, "fontstyle", fPrefs->fontStyle);
  // A family that is not installed marks nothing; a style its family lacks marks the
  // family alone.
  for (int32 i = 0; i < familyMenu->CountItems(); i++) {
    BMenuItem* familyItem = familyMenu->ItemAt(i);
    const bool family = SameName(familyItem->Label(), fPrefs->fontFamily);
    familyItem->SetMarked(family);
    BMenu* styles = familyItem->Submenu();
    for (int32 j = 0; styles != nullptr && j < styles->CountItems(); j++) {
      BMenuItem* styleItem = styles->ItemAt(j);
      // The family must match too, or a "Bold" would be marked under each family that has one.
      styleItem->SetMarked(family && SameName(styleItem->Label(), fPrefs->fontStyle));
    }
  }
  // The text drops a fraction while the marking below compares the full value: 10.5 reads as 10
  // and does not mark a 10.
  SetNumberText(this, "fontsize", static_cast<int32>(fPrefs->fontSize));
  // A size not in the list marks none.
  for (int32 i = 0; i < sizeMenu->CountItems(); i++)
    sizeMenu->ItemAt(i)->SetMarked(fPrefs->fontSize == static_cast<float>(kFontSizes[i]));
}

bool FontView::ShowStyle(BMenuItem* styleItem)
{
  // Climbs from the style to its submenu and on to the family item; a null on the way, or a family
  // item from another menu, is refused before anything changes.
  BMenu* styles = styleItem != nullptr ? styleItem->Menu() : nullptr;
  BMenuItem* familyItem = styles != nullptr ? styles->Superitem() : nullptr;
  if (familyItem == nullptr || familyItem->Menu() != familyMenu)
    return false;
  styleItem->SetMarked(true);
  // Must come before the loop: radio mode unmarks the former family, and the loop then knows the
  // chosen one by its mark.
  familyItem->SetMarked(true);
  SetStringText(this, "fontname", familyItem->Label());
  SetStringText(this, "fontstyle", styleItem->Label());
  for (int32 i = 0; i < familyMenu->CountItems(); i++) {
    BMenuItem* other = familyMenu->ItemAt(i);
    BMenu* otherStyles = other->Submenu();
    if (other->IsMarked() || otherStyles == nullptr)
      continue;
    for (int32 j = 0; j < otherStyles->CountItems(); j++)
      otherStyles->ItemAt(j)->SetMarked(false);
  }
  return true;
}

bool FontView::ShowSize(int32 index)
{
  // The check against kFontSizeCount also keeps the kFontSizes lookup below in range.
  BMenuItem* item = index >= 0 && index < kFontSizeCount ? sizeMenu->ItemAt(index) : nullptr;
  if (item == nullptr)
    return false;
  SetNumberText(this, "fontsize", kFontSizes[index]);
  item->SetMarked(true);
  return true;
}
