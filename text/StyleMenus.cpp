/*
 * Builds the Font menu and carries out styling commands on one text view. Menu and handlers are
 * tied by position and label: an item's place in its submenu picks the size, colour or tab width,
 * and the labels of a style item and its family name the font to set. Both sides must therefore
 * keep the same order and strings. Size and style commands also replace the view's base font; the
 * other commands leave it alone.
 */
#include "text/StyleMenus.h"

#include <cstdio>
#include <memory>
#include <string_view>

#include <Font.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>
#include <Translation.h>
#include <Window.h>

#include "text/PnTextView.h"

// The order must match colorNames: ColorMenu adds one item per name, and the chosen item's
// position indexes this table.
const rgb_color pnColor[8] = {{0, 0, 0, 0},     {255, 0, 0, 0},    {0, 255, 0, 0},
                              {0, 0, 255, 0},   {0, 255, 255, 0},  {255, 0, 255, 0},
                              {255, 255, 0, 0}, {255, 255, 255, 0}};
// The menu shows each in the interface's language.
const char* const colorNames[8] = {
    TranslatableTextIn("menu", "Black"),  TranslatableTextIn("menu", "Red"),
    TranslatableTextIn("menu", "Green"),  TranslatableTextIn("menu", "Blue"),
    TranslatableTextIn("menu", "Cyan"),   TranslatableTextIn("menu", "Magenta"),
    TranslatableTextIn("menu", "Yellow"), TranslatableTextIn("menu", "White")};
const int32 kFontSizes[kFontSizeCount] = {9, 10, 12, 14, 18, 24, 36, 48, 72};

namespace {

BMenuItem* NumberItem(int32 value, uint32 what)
{
  char label[16];
  std::snprintf(label, sizeof label, "%ld", static_cast<long>(value));
  return new BMenuItem(label, new BMessage(what));
}

BMenu* SizeMenu(float fontSize)
{
  auto* menu = new BMenu(TranslatedIn("menu", "Size"));
  for (int32 size : kFontSizes) {
    BMenuItem* item = NumberItem(size, kMsgFontSize);
    // The match is exact: a settings size outside kFontSizes, such as 13, leaves the menu without
    // a mark.
    item->SetMarked(static_cast<float>(size) == fontSize);
    menu->AddItem(item);
  }
  return menu;
}

BMenu* ColorMenu()
{
  auto* menu = new BMenu(TranslatedIn("menu", "Color"));
  for (const char* name : colorNames)
    menu->AddItem(new BMenuItem(TranslatedIn("menu", name), new BMessage(kMsgColor)));
  menu->ItemAt(0)->SetMarked(true);
  return menu;
}

BMenu* TabWidthMenu(int32 tabWidth)
{
  auto* menu = new BMenu(TranslatedIn("menu", "Tab Width"));
  for (int32 k = 1; k <= kTabWidthCount; k++) {
    BMenuItem* item = NumberItem(k * kTabWidthStep, kMsgTabWidth);
    // A width of 28 marks the fourth item, since 4 * 7 = 28; a width of 30 marks none.
    item->SetMarked(k * kTabWidthStep == tabWidth);
    menu->AddItem(item);
  }
  return menu;
}

// One submenu per installed family, its styles in the font engine's order.
void AddFamilyMenus(BMenu* fontMenu, const StyleMarks& marks, BWindow* window)
{
  const int32 families = count_font_families();
  for (int32 f = 0; f < families; f++) {
    font_family family;
    if (get_font_family(f, &family) != B_OK)
      continue;
    // The comparison reads characters, so marks.fontFamily, like marks.fontStyle below, must not
    // be null.
    const bool isSettingsFamily = std::string_view(family) == marks.fontFamily;
    auto* styles = new BMenu(family);
    const int32 count = count_font_styles(family);
    for (int32 s = 0; s < count; s++) {
      font_style style;
      if (get_font_style(family, s, &style) != B_OK)
        continue;
      auto* item = new BMenuItem(style, new BMessage(kMsgFontStyle));
      // A null handler with a looper stands for the looper's preferred handler, in a window the
      // focused view.
      item->SetTarget(nullptr, window);
      item->SetMarked(isSettingsFamily && std::string_view(style) == marks.fontStyle);
      styles->AddItem(item);
    }
    fontMenu->AddItem(styles);
    styles->SetRadioMode(true);
    // The superitem exists only once styles has been added to fontMenu, so this has to follow
    // AddItem.
    if (isSettingsFamily)
      styles->Superitem()->SetMarked(true);
  }
}

// After a family's style was chosen, only that family's item and its chosen style
// stay marked in the Font menu.
void MarkChosenFamily(BMenuItem* chosen)
{
  // Climbs from the style item through its family's submenu to the Font menu; a missing link
  // leaves the marks as they are.
  BMenu* styles = chosen->Menu();
  BMenuItem* familyItem = styles != nullptr ? styles->Superitem() : nullptr;
  BMenu* fontMenu = familyItem != nullptr ? familyItem->Menu() : nullptr;
  if (fontMenu == nullptr)
    return;
  for (int32 c = 0; c < fontMenu->CountItems(); c++) {
    BMenuItem* item = fontMenu->ItemAt(c);
    item->SetMarked(false);
    BMenu* submenu = item->Submenu();
    // The submenus before kFirstFamilyItem hold size, colour and tab width, whose marks must
    // survive. The chosen family's submenu is skipped because its radio mode looks after its own
    // mark.
    if (c >= kFirstFamilyItem && submenu != nullptr && submenu != styles) {
      for (int32 i = 0; i < submenu->CountItems(); i++)
        submenu->ItemAt(i)->SetMarked(false);
    }
  }
  familyItem->SetMarked(true);
}

// An invoked menu item adds itself to its message as "source". The menu still owns the item, so
// callers must not delete it.
BMenuItem* SourceItem(BMessage* message)
{
  void* source = nullptr;
  if (message->FindPointer("source", &source) != B_OK)
    return nullptr;
  return static_cast<BMenuItem*>(source);
}

bool HasSelection(const PnTextView* view)
{
  int32 start = 0;
  int32 end = 0;
  view->GetSelection(&start, &end);
  return start != end;
}

} // namespace

// Three submenus and the separator take positions 0 to 3, so the families start at 4;
// kFirstFamilyItem must move with any change here.
BMenu* BuildFontMenu(const StyleMarks& marks, BWindow* window)
{
  auto* fontMenu = new BMenu(TranslatedIn("menu", "Font"));
  BMenu* sizes = SizeMenu(marks.fontSize);
  fontMenu->AddItem(sizes);
  sizes->SetRadioMode(true);
  BMenu* colors = ColorMenu();
  fontMenu->AddItem(colors);
  colors->SetRadioMode(true);
  BMenu* tabs = TabWidthMenu(marks.tabWidth);
  fontMenu->AddItem(tabs);
  tabs->SetRadioMode(true);
  fontMenu->AddSeparatorItem();
  AddFamilyMenus(fontMenu, marks, window);
  return fontMenu;
}

bool ApplyStyleCommand(PnTextView* view, BMessage* message)
{
  switch (message->what) {
  case kMsgFontSize:
  case kMsgFontStyle:
  case kMsgColor:
    // Restyling is an edit: a read-only text keeps its styles, and a restyled
    // selection counts as a change that must be written back and saved.
    if (!view->IsEditable())
      return true;
    // With only a caret no existing text is restyled, so neither the flag nor the edit count
    // moves.
    if (HasSelection(view)) {
      view->modified = true;
      PnTextView::CountEdit();
    }
    break;
  default:
    break;
  }
  switch (message->what) {
  case kMsgFontSize: {
    int32 index = -1;
    message->FindInt32("index", &index);
    if (index < 0 || index >= kFontSizeCount)
      return true;
    // The view's font is copied, applied, then handed over with release(). The B_FONT_SIZE mask
    // keeps the families and styles within the selection; index 3 gives size 14.
    auto font = std::make_unique<BFont>(view->baseFont);
    font->SetSize(static_cast<float>(kFontSizes[index]));
    view->SetFontAndColor(font.get(), B_FONT_SIZE);
    view->SetBaseFont(font.release());
    return true;
  }
  case kMsgFontStyle: {
    BMenuItem* item = SourceItem(message);
    BMenu* styles = item != nullptr ? item->Menu() : nullptr;
    BMenuItem* familyItem = styles != nullptr ? styles->Superitem() : nullptr;
    if (familyItem == nullptr)
      return true;
    auto font = std::make_unique<BFont>(view->baseFont);
    // The labels serve as font names here, so family and style items must stay untranslated. On
    // failure the copy is freed, and base font and marks stay.
    if (font->SetFamilyAndStyle(familyItem->Label(), item->Label()) != B_OK)
      return true;
    view->SetFontAndColor(font.get(), B_FONT_FAMILY_AND_STYLE);
    view->SetBaseFont(font.release());
    MarkChosenFamily(item);
    return true;
  }
  case kMsgColor: {
    BMenuItem* item = SourceItem(message);
    const int32 index =
        item != nullptr && item->Menu() != nullptr ? item->Menu()->IndexOf(item) : -1;
    if (index < 0 || index >= 8)
      return true;
    view->SetFontAndColor(nullptr, B_FONT_ALL, &pnColor[index]);
    return true;
  }
  case kMsgTabWidth: {
    int32 index = -1;
    // Index 3 gives (3 + 1) * 7 = 28. This command skips the editable check above, so it works in
    // a read-only view too.
    if (message->FindInt32("index", &index) == B_OK && index >= 0 && index < kTabWidthCount)
      view->SetTabWidth(static_cast<float>((index + 1) * kTabWidthStep));
    return true;
  }
  case kMsgWordWrap: {
    BMenuItem* item = SourceItem(message);
    if (item == nullptr)
      return true;
    BRect rect = view->TextRect();
    // The item's mark stands for the current wrapping state, so it is read before being flipped.
    if (item->IsMarked()) {
      item->SetMarked(false);
      view->SetWordWrap(false);
      rect.right = kUnwrappedRight;
    } else {
      item->SetMarked(true);
      view->SetWordWrap(true);
      rect.right = view->Bounds().Width();
    }
    view->SetTextRect(rect);
    return true;
  }
  case kMsgAutoIndent: {
    BMenuItem* item = SourceItem(message);
    if (item == nullptr)
      return true;
    item->SetMarked(!item->IsMarked());
    view->SetAutoindent(item->IsMarked());
    return true;
  }
  default:
    return false;
  }
}
