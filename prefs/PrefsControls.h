// What the preferences window's pages share: their colour, and controls made, found
// and set by name the same way on every page.
#pragma once

#include <GraphicsDefs.h>
#include <Rect.h>
#include <SupportDefs.h>

class BCheckBox;
class BMenu;
class BMenuField;
class BStringView;
class BView;

// Every view of the window takes it when attached; the tab view starts out a shade
// lighter.
inline constexpr rgb_color kPrefsViewColor = make_color(215, 215, 215, 0);
inline constexpr rgb_color kPrefsTabColor = make_color(216, 216, 216, 0);

// Controls in the bold font, at the left and top of their parent.
BCheckBox* AddCheckBox(BView* parent, BRect frame, const char* name, const char* label,
                       uint32 what);
BStringView* AddStringView(BView* parent, BRect frame, const char* name, const char* text);
BMenuField* AddMenuField(BView* parent, BRect frame, const char* label, BMenu* menu);

// A child of parent found by its name; nothing happens when there is none.
void SetControlValue(BView* parent, const char* name, int32 value);
int32 ControlValue(BView* parent, const char* name);
void SetStringText(BView* parent, const char* name, const char* text);

// A whole number as the page shows it.
void SetNumberText(BView* parent, const char* name, int32 number);
