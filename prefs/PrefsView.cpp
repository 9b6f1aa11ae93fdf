/*
 * Lays out the window's content: the tab view takes the upper part and the two buttons stand at
 * the lower right. Each button carries only a message code and, with no target set, sends it to
 * the window it is attached to, where PrefsWindow::MessageReceived acts on it.
 */
#include "prefs/PrefsView.h"

#include <Button.h>
#include <Font.h>
#include <Message.h>
#include <Translation.h>

#include "prefs/PrefsControls.h"
#include "prefs/PrefsMessages.h"
#include "prefs/PrefsTabView.h"
#include "prefs/PrefsWindow.h"

namespace {

BButton* AddButton(BView* parent, BRect frame, const char* name, const char* label, uint32 what)
{
  auto* button = new BButton(frame, name, label, new BMessage(what), B_FOLLOW_LEFT | B_FOLLOW_TOP,
                             B_WILL_DRAW | B_NAVIGABLE);
  button->SetFont(be_bold_font);
  parent->AddChild(button);
  return button;
}

} // namespace

PrefsView::PrefsView(BRect frame, PnPreference* prefs)
    : BView(frame, "prefsview", B_FOLLOW_ALL, B_WILL_DRAW)
{
  const BRect bounds = Bounds();
  BRect tabFrame = bounds.InsetByCopy(5, 5);
  // The tab view ends 50 units above the bottom (5 inset, 45 here), which leaves 10 free above the
  // buttons' top at 40.
  tabFrame.bottom -= 45;
  AddChild(new PrefsTabView(tabFrame, prefs));

  const float w = bounds.Width();
  const float h = bounds.Height();
  // Left to right, the order Tab takes.
  AddButton(this, BRect(w - 160, h - 40, w - 95, h - 15), "cancelbutton", Translated("Cancel"),
            kMsgPrefsCancel);
  BButton* set = AddButton(this, BRect(w - 80, h - 40, w - 15, h - 15), "okbutton",
                           Translated("Set"), kMsgPrefsSet);
  set->MakeDefault(true);
}

PrefsView::~PrefsView() = default;

void PrefsView::AttachedToWindow()
{
  BView::AttachedToWindow();
  SetViewColor(kPrefsViewColor);
  if (auto* window = dynamic_cast<PrefsWindow*>(Window()))
    window->prefsView = this;
}
