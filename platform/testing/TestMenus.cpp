/*
 * Passes queries and input to the display layer's open popup. Queries pump first, so they read a
 * settled menu; actions send their input at once and settle afterwards, returning the status the
 * input itself got.
 */
#include "TestMenus.h"

#include "Errors.h"
#include "QtPopupMenu.h"
#include "TestApp.h"

namespace {
// A popup opens its submenus after a short delay of its own.
void Settle()
{
  TestApp::PumpUntilIdle();
  // PumpUntilIdle returns after a few quiet rounds and does not wait for a timer, so this keeps
  // handling for 60 ms. The last pump finishes what the timer started.
  TestApp::PumpFor(60000);
  TestApp::PumpUntilIdle();
}
} // namespace

int32 TestMenus::OpenCount()
{
  TestApp::PumpUntilIdle();
  return pn_qt::open_popup_count();
}

int32 TestMenus::ItemCount()
{
  TestApp::PumpUntilIdle();
  return pn_qt::open_popup_item_count();
}

std::string TestMenus::ItemLabel(int32 index)
{
  TestApp::PumpUntilIdle();
  return pn_qt::open_popup_item_label(index);
}

bool TestMenus::IsItemEnabled(int32 index)
{
  TestApp::PumpUntilIdle();
  return pn_qt::open_popup_item_enabled(index);
}

status_t TestMenus::ClickItem(int32 index)
{
  status_t status = pn_qt::click_open_popup_item(index);
  Settle();
  return status;
}

status_t TestMenus::PressKey(uint32 key)
{
  status_t status = pn_qt::press_key_in_open_popup(key);
  Settle();
  return status;
}

status_t TestMenus::MovePointer(BPoint screenWhere)
{
  status_t status = pn_qt::pointer_in_open_popup(screenWhere, false);
  Settle();
  return status;
}

status_t TestMenus::PressAt(BPoint screenWhere)
{
  status_t status = pn_qt::pointer_in_open_popup(screenWhere, true);
  Settle();
  return status;
}
