/*
 * Builds three check boxes and sets them from preferences it only reads. A click sends the box's
 * message; nothing here stores the choice. The preferences are not owned and must outlive the
 * page, since SetData reads them again on each call.
 */
#include "prefs/DateView.h"

#include <CheckBox.h>
#include <Translation.h>

#include "prefs/PnPreference.h"
#include "prefs/PrefsControls.h"
#include "prefs/PrefsMessages.h"
#include "prefs/PrefsWindow.h"

DateView::DateView(BRect frame, const PnPreference* prefs)
    : BView(frame, "Date Style", B_FOLLOW_ALL, B_WILL_DRAW), fPrefs(prefs)
{
  // The two date boxes work as a pair, one of them always on: a listener hears them as
  // radio buttons.
  AddCheckBox(this, BRect(30, 30, 230, 60), "djbox", Translated("Date in Japanese"),
              kMsgDateJapanese)
      ->SetAccessibleRole(B_ACCESSIBLE_RADIO_BUTTON);
  AddCheckBox(this, BRect(30, 60, 230, 90), "debox", Translated("Date in English"), kMsgDateEnglish)
      ->SetAccessibleRole(B_ACCESSIBLE_RADIO_BUTTON);
  AddCheckBox(this, BRect(30, 90, 230, 120), "hobox", Translated("Show Japanese Holidays"),
              kMsgShowHolidays);
  SetData();
}

DateView::~DateView() = default;

void DateView::AttachedToWindow()
{
  BView::AttachedToWindow();
  SetViewColor(kPrefsViewColor);
  // The page makes itself known to the preferences window once attached; in any other window it
  // works without this.
  if (auto* window = dynamic_cast<PrefsWindow*>(Window()))
    window->dateView = this;
}

void DateView::SetData()
{
  ShowDateJp(fPrefs->dateJp);
  SetControlValue(this, "hobox", fPrefs->showHolidays ? B_CONTROL_ON : B_CONTROL_OFF);
}

void DateView::ShowDateJp(bool dateJp)
{
  // Both boxes are set from the one flag, so they cannot come out equal.
  SetControlValue(this, "djbox", dateJp ? B_CONTROL_ON : B_CONTROL_OFF);
  SetControlValue(this, "debox", dateJp ? B_CONTROL_OFF : B_CONTROL_ON);
}
