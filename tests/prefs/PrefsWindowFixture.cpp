/*
 * Drives a PrefsWindow in the headless kit from a settings record on disk. Open writes the record,
 * builds the PnPreference from it and then the window over that object; TearDown takes them down
 * in the opposite order. The click helpers find a view, turn a point in it into window coordinates
 * and send input there, so the page concerned must be showing, while ValueOf, TextOf and FieldOf
 * search the page views directly and work on hidden pages too. FileUntouched compares with the
 * time stored by the last AgeFile, which Open calls at its end.
 */
#include "PrefsWindowFixture.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include <Control.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <Menu.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <StringView.h>
#include <TestApp.h>
#include <TestInput.h>
#include <TestMenus.h>

#include "prefs/DateView.h"
#include "prefs/FontView.h"
#include "prefs/OthersView.h"
#include "prefs/PnPreference.h"
#include "prefs/PrefsTabView.h"
#include "prefs/PrefsWindow.h"

namespace fs = std::filesystem;

namespace {

BPoint InWindow(const BView* view, BPoint where)
{
  // Going through screen coordinates works at whatever depth the view is nested, but the view must
  // be attached to a window.
  return view->Window()->ConvertFromScreen(view->ConvertToScreen(where));
}

BPoint Centre(BRect rect)
{
  return BPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// Searches depth first and compares menu pointers, so two fields with equal labels are not
// confused; null when no field below parent holds the menu.
BMenuField* FindField(BView* parent, const BMenu* menu)
{
  for (int32 i = 0; i < parent->CountChildren(); i++) {
    BView* child = parent->ChildAt(i);
    auto* field = dynamic_cast<BMenuField*>(child);
    if (field != nullptr && field->Menu() == menu)
      return field;
    if (BMenuField* found = FindField(child, menu))
      return found;
  }
  return nullptr;
}

} // namespace

std::vector<uint8> StoredSettings::Bytes() const
{
  std::vector<uint8> bytes(144, 0);
  bytes[0] = wordWrap ? 1 : 0;
  bytes[1] = autoIndent ? 1 : 0;
  const std::string familyName = family.empty() ? PlainFamily() : family;
  const std::string styleName = style.empty() ? PlainStyle() : style;
  // At most 63 bytes go into a 64-byte field, so its last byte stays zero: a 70-character family
  // fills 2 to 64 and keeps the NUL at 65. An empty name in the struct stands for the plain
  // font's.
  std::memcpy(&bytes[2], familyName.c_str(), std::min<size_t>(familyName.size(), 63));
  std::memcpy(&bytes[66], styleName.c_str(), std::min<size_t>(styleName.size(), 63));
  std::memcpy(&bytes[132], &size, 4);
  std::memcpy(&bytes[136], &tabWidth, 4);
  bytes[140] = dateJp ? 1 : 0;
  bytes[141] = showHolidays ? 1 : 0;
  return bytes;
}

std::string PlainFamily()
{
  font_family family;
  font_style style;
  be_plain_font->GetFamilyAndStyle(&family, &style);
  return family;
}

std::string PlainStyle()
{
  font_family family;
  font_style style;
  be_plain_font->GetFamilyAndStyle(&family, &style);
  return style;
}

BRect PrefsTestFrame()
{
  // Centres the window, with 50 taken off the height: the left edge is (1023 - 350) / 2 = 336.5
  // and the top (767 - 220 - 50) / 2 = 248.5.
  return BRect(0, 0, 350, 220).OffsetByCopy((1023 - 350) * 0.5f, (767 - 220 - 50) * 0.5f);
}

void PrefsWindowTest::SetUp()
{
  ASSERT_FALSE(fFolder.Path().empty());
  fSettings = fs::path(fFolder.Path()) / "Pn-Settings";
}

void PrefsWindowTest::TearDown()
{
  // gtest calls TearDown after a failed test as well, so menus may still be open and the window
  // may be null. Quit needs the window locked and deletes it. The settings go last because the
  // window was given a bare pointer to them.
  while (TestMenus::OpenCount() > 0)
    TestMenus::PressKey(B_ESCAPE);
  if (window != nullptr && window->Lock())
    window->Quit();
  window = nullptr;
  TestApp::PumpUntilIdle();
  prefs.reset();
}

void PrefsWindowTest::Open(const StoredSettings& stored)
{
  const std::vector<uint8> bytes = stored.Bytes();
  // The temporary stream closes at the end of this statement, so the record is complete before
  // PnPreference reads it.
  std::ofstream(fSettings, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  prefs = std::make_unique<PnPreference>(fFolder.Path().c_str());
  window = new PrefsWindow(PrefsTestFrame(), prefs.get());
  TestApp::PumpUntilIdle();
  // Comes after the window has settled, so FileUntouched measures from a fully opened window.
  AgeFile();
}

void PrefsWindowTest::ClickTab(int32 index)
{
  const BRect tab = window->tabView->TabFrame(index);
  TestInput::Click(window, InWindow(window->tabView, Centre(tab)));
}

void PrefsWindowTest::ClickNamed(const char* name)
{
  BView* view = Named(name);
  // A failed assertion leaves this helper but not the test that called it.
  ASSERT_NE(view, nullptr) << name;
  // Near the left of the control, where its mark and label are.
  const BRect bounds = view->Bounds();
  TestInput::Click(window, InWindow(view, BPoint(bounds.left + 8, Centre(bounds).y)));
}

void PrefsWindowTest::Choose(BMenu* menu, std::initializer_list<int32> path)
{
  BMenuField* field = FieldOf(menu);
  ASSERT_NE(field, nullptr);
  // The divider separates label and menu box; eight to its right lies in the box.
  const BPoint box(field->Divider() + 8, Centre(field->Bounds()).y);
  TestInput::Click(window, InWindow(field, box));
  ASSERT_EQ(TestMenus::OpenCount(), 1);
  // Each index applies to the menu opened by the step before: {2, 0} clicks item 2 and then item 0
  // of its submenu.
  for (int32 index : path)
    ASSERT_EQ(TestMenus::ClickItem(index), B_OK);
  TestApp::PumpUntilIdle();
}

void PrefsWindowTest::PressCommand(uint32 key)
{
  TestInput::PressKey(window, key, B_COMMAND_KEY);
}

BView* PrefsWindowTest::Named(const char* name) const
{
  return window->FindView(name);
}

int32 PrefsWindowTest::ValueOf(const char* name) const
{
  // Pages that are not showing are out of the window: look in the page views too.
  for (BView* page :
       {static_cast<BView*>(window->dateView), static_cast<BView*>(window->othersView)}) {
    if (auto* control = dynamic_cast<BControl*>(page->FindView(name)))
      return control->Value();
  }
  ADD_FAILURE() << "no control " << name;
  // Returned together with a recorded failure, so a test comparing with 0 or 1 does not pass by
  // accident.
  return -1;
}

std::string PrefsWindowTest::TextOf(const char* name) const
{
  for (BView* page :
       {static_cast<BView*>(window->fontView), static_cast<BView*>(window->othersView)}) {
    if (auto* text = dynamic_cast<BStringView*>(page->FindView(name)))
      return text->Text();
  }
  ADD_FAILURE() << "no string view " << name;
  return std::string();
}

BMenuField* PrefsWindowTest::FieldOf(const BMenu* menu) const
{
  for (BView* page :
       {static_cast<BView*>(window->fontView), static_cast<BView*>(window->othersView)}) {
    if (BMenuField* field = FindField(page, menu))
      return field;
  }
  return nullptr;
}

int32 PrefsWindowTest::MarkedIndex(const BMenu* menu)
{
  int32 marked = -1;
  for (int32 i = 0; i < menu->CountItems(); i++) {
    if (menu->ItemAt(i)->IsMarked()) {
      // The loop goes on after a match to notice a second mark; the last one found is returned.
      EXPECT_EQ(marked, -1) << "two items marked";
      marked = i;
    }
  }
  return marked;
}

std::vector<uint8> PrefsWindowTest::FileBytes() const
{
  std::ifstream in(fSettings, std::ios::binary);
  return std::vector<uint8>(std::istreambuf_iterator<char>(in), {});
}

void PrefsWindowTest::AgeFile()
{
  fs::last_write_time(fSettings, fs::file_time_type::clock::now() - std::chrono::hours(48));
  fStamp = fs::last_write_time(fSettings);
}

bool PrefsWindowTest::FileUntouched(const std::vector<uint8>& bytes) const
{
  // Equal bytes alone would miss a rewrite of the same record.
  return FileBytes() == bytes && fs::last_write_time(fSettings) == fStamp;
}
