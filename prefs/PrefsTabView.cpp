/*
 * Builds the pages of the preferences window and puts each on a tab of its own. The constructor
 * gives the pages one common frame and the same settings record; once attached, the tab view
 * registers itself with its PrefsWindow and selects the tabs from last to first.
 */
#include "prefs/PrefsTabView.h"

#include <Tab.h>
#include <Translation.h>

#include "prefs/DateView.h"
#include "prefs/FontView.h"
#include "prefs/OthersView.h"
#include "prefs/PrefsControls.h"
#include "prefs/PrefsWindow.h"

namespace {

void AddPage(BTabView* tabs, const char* label, BView* page)
{
  auto* tab = new BTab();
  tab->SetLabel(label);
  tabs->AddTab(page, tab);
}

} // namespace

// Navigable, unlike the other pages' views: the arrow keys reach the pages from the
// keyboard.
PrefsTabView::PrefsTabView(BRect frame, PnPreference* prefs)
    : BTabView(frame, "prefsview", B_WIDTH_AS_USUAL, B_FOLLOW_ALL, B_WILL_DRAW | B_NAVIGABLE)
{
  SetViewColor(kPrefsTabColor);
  BRect page = Bounds().InsetByCopy(5, 5);
  // The pages lie below the row of tabs, so their frame gives up the tabs' height.
  page.bottom -= TabHeight();
  AddPage(this, Translated("Date Style"), new DateView(page, prefs));
  AddPage(this, Translated("Font and Size"), new FontView(page, prefs));
  AddPage(this, Translated("Others"), new OthersView(page, prefs));
}

PrefsTabView::~PrefsTabView() = default;

void PrefsTabView::AttachedToWindow()
{
  BTabView::AttachedToWindow();
  SetViewColor(kPrefsViewColor);
  if (auto* window = dynamic_cast<PrefsWindow*>(Window()))
    window->tabView = this;
  Select(2);
  Select(1);
  Select(0);
}
