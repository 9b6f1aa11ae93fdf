#include "prefs/OthersView.h"

#include <string>

#include <CheckBox.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Translation.h>

#include "prefs/PnPreference.h"
#include "prefs/PrefsControls.h"
#include "prefs/PrefsMessages.h"
#include "prefs/PrefsWindow.h"

OthersView::OthersView(BRect frame, const PnPreference* prefs)
    : BView(frame, "Others", B_FOLLOW_ALL, B_WILL_DRAW), fPrefs(prefs)
{
  tabMenu = new BMenu("");
  for (int32 i = 1; i <= kTabWidthCount; i++) {
    const std::string label = std::to_string(kTabWidthStep * i);
    tabMenu->AddItem(new BMenuItem(label.c_str(), new BMessage(kMsgTabWidth)));
  }
  tabMenu->SetRadioMode(true);
  // Top to bottom, the order Tab takes.
  AddCheckBox(this, BRect(30, 30, 170, 60), "wrapcheckbox", Translated("Word Wrap"),
              kMsgWordWrapBox);
  AddCheckBox(this, BRect(30, 60, 170, 90), "indextcheckbox", Translated("Auto Indent"),
              kMsgAutoIndentBox);
  AddMenuField(this, BRect(30, 90, 180, 140), Translated("Tab Width"), tabMenu);
  // After the field, whose frame reaches under the width's text: drawn later, the text
  // stays in sight.
  AddStringView(this, BRect(150, 90, 400, 110), "tabwidth", "");
  SetData();
}

OthersView::~OthersView() = default;

void OthersView::AttachedToWindow()
{
  BView::AttachedToWindow();
  SetViewColor(kPrefsViewColor);
  if (auto* window = dynamic_cast<PrefsWindow*>(Window()))
    window->othersView = this;
}

void OthersView::SetData()
{
  SetControlValue(this, "wrapcheckbox", fPrefs->wordWrap ? B_CONTROL_ON : B_CONTROL_OFF);
  SetControlValue(this, "indextcheckbox", fPrefs->autoIndent ? B_CONTROL_ON : B_CONTROL_OFF);
  // A width between two offered ones marks the lower; one outside the menu marks
  // nothing, and no earlier choice stays marked beside the applied width.
  const int32 index = fPrefs->tabWidth / kTabWidthStep - 1;
  if (BMenuItem* item = index >= 0 ? tabMenu->ItemAt(index) : nullptr) {
    item->SetMarked(true);
  } else {
    for (int32 i = 0; i < tabMenu->CountItems(); i++)
      tabMenu->ItemAt(i)->SetMarked(false);
  }
  SetNumberText(this, "tabwidth", fPrefs->tabWidth);
}

bool OthersView::ShowTabWidth(int32 index)
{
  BMenuItem* item = index >= 0 ? tabMenu->ItemAt(index) : nullptr;
  if (item == nullptr)
    return false;
  SetNumberText(this, "tabwidth", kTabWidthStep * (index + 1));
  item->SetMarked(true);
  return true;
}
