/*
 * Builds the check boxes, text lines and menu fields of the preferences pages in one bold style,
 * and later reads or changes them by view name. The Add functions attach each new view to its
 * parent, which owns it from then on, and return it for further setup. The other functions look
 * the name up on every call and check the type at run time, so a view of another class is passed
 * over like a missing one.
 */
#include "prefs/PrefsControls.h"

#include <string>

#include <CheckBox.h>
#include <Control.h>
#include <Font.h>
#include <MenuField.h>
#include <Message.h>
#include <StringView.h>
#include <View.h>

namespace {

constexpr uint32 kFollow = B_FOLLOW_LEFT | B_FOLLOW_TOP;

} // namespace

BCheckBox* AddCheckBox(BView* parent, BRect frame, const char* name, const char* label, uint32 what)
{
  auto* box =
      new BCheckBox(frame, name, label, new BMessage(what), kFollow, B_WILL_DRAW | B_NAVIGABLE);
  box->SetFont(be_bold_font);
  parent->AddChild(box);
  return box;
}

BStringView* AddStringView(BView* parent, BRect frame, const char* name, const char* text)
{
  auto* view = new BStringView(frame, name, text, kFollow, B_WILL_DRAW);
  view->SetFont(be_bold_font);
  parent->AddChild(view);
  return view;
}

BMenuField* AddMenuField(BView* parent, BRect frame, const char* label, BMenu* menu)
{
  auto* field = new BMenuField(frame, "", label, menu, kFollow, B_WILL_DRAW | B_NAVIGABLE);
  field->SetFont(be_bold_font);
  parent->AddChild(field);
  return field;
}

void SetControlValue(BView* parent, const char* name, int32 value)
{
  if (auto* control = dynamic_cast<BControl*>(parent->FindView(name)))
    control->SetValue(value);
}

int32 ControlValue(BView* parent, const char* name)
{
  auto* control = dynamic_cast<BControl*>(parent->FindView(name));
  // A missing control reads as off, so the caller cannot tell it from an unchecked box.
  return control != nullptr ? control->Value() : B_CONTROL_OFF;
}

void SetStringText(BView* parent, const char* name, const char* text)
{
  if (auto* view = dynamic_cast<BStringView*>(parent->FindView(name)))
    view->SetText(text);
}

void SetNumberText(BView* parent, const char* name, int32 number)
{
  SetStringText(parent, name, std::to_string(number).c_str());
}
