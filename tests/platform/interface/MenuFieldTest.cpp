// Menu fields: a label and a box that opens its menu; the items send as menu items do.
#include <gtest/gtest.h>

#include <Menu.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <PopupMenuHost.h>

#include "KitFixture.h"

namespace {

using kit_fixture::KitTest;

// Stands in for the host that would show the menu: Open records its arguments and reports success,
// so nothing pops up and the tests play the user through the recorded client.
class RecordingHost : public PopupMenuHost {
public:
  status_t Open(BMenu* menu, BPoint where, BWindow*, PopupMenuClient* client) override
  {
    opened = menu;
    this->where = where;
    this->client = client;
    return B_OK;
  }
  void Close(PopupMenuClient* client) override
  {
    // A Close from a client other than the recorded one leaves the pointer alone.
    if (this->client == client)
      this->client = nullptr;
  }
  BMenu* opened = nullptr;
  BPoint where;
  PopupMenuClient* client = nullptr;
};

class MenuFieldTest : public KitTest {
protected:
  void SetUp() override
  {
    fPrevious = popup_menu_host();
    set_popup_menu_host(&fHost);
  }
  void TearDown() override
  {
    // The base teardown runs while fHost is still installed. The old host must be back before this
    // fixture is destroyed, or the global pointer would be left pointing at a dead fHost.
    KitTest::TearDown();
    set_popup_menu_host(fPrevious);
  }
  RecordingHost fHost;

private:
  PopupMenuHost* fPrevious = nullptr;
};

TEST_F(MenuFieldTest, ClickOpensTheMenuUnderTheBoxAndAChoiceSendsWithIndex)
{
  MakeWindow();
  auto* tabMenu = new BMenu("");
  // Widths 7 to 105 in steps of 7 make 15 items; position 4, chosen below, is the one labelled
  // "35".
  for (int32 width = 7; width <= 105; width += 7)
    tabMenu->AddItem(new BMenuItem(std::to_string(width).c_str(), new BMessage('tbwd')));
  tabMenu->SetRadioMode(true);
  auto* field = new BMenuField(BRect(30, 90, 180, 140), "", "Tab Width", tabMenu);
  fWindow->AddChild(field);
  Show();

  EXPECT_LT(field->Frame().Height(), 30) << "one line high, whatever the frame asked";
  EXPECT_FLOAT_EQ(field->Frame().Width(), 150);
  EXPECT_GT(field->Divider(), field->StringWidth("Tab Width"));

  ClickView(field);
  ASSERT_EQ(fHost.opened, tabMenu);
  EXPECT_TRUE(field->IsMenuOpen());
  const BPoint underBox =
      field->ConvertToScreen(BPoint(field->Divider(), field->Bounds().bottom + 1));
  EXPECT_FLOAT_EQ(fHost.where.x, underBox.x);
  EXPECT_FLOAT_EQ(fHost.where.y, underBox.y);

  PopupMenuClient* client = fHost.client;
  ASSERT_NE(client, nullptr);
  // The test acts as the host here: it reports the choice, then the closing, and pumps so that the
  // message has reached the window before received is read.
  client->PopupItemChosen(tabMenu->ItemAt(4));
  client->PopupClosed();
  kit_fixture::Pump();
  EXPECT_FALSE(field->IsMenuOpen());
  ASSERT_EQ(fWindow->received.size(), 1u);
  EXPECT_EQ(fWindow->received[0].what, static_cast<uint32>('tbwd'));
  EXPECT_EQ(fWindow->received[0].index, 4);
  EXPECT_EQ(fWindow->received[0].source, tabMenu->ItemAt(4));
  EXPECT_TRUE(tabMenu->ItemAt(4)->IsMarked());
  EXPECT_EQ(tabMenu->MenuWindow(), fWindow);
}

TEST_F(MenuFieldTest, KeyboardOpensItAndADisabledFieldStaysShut)
{
  MakeWindow();
  auto* menu = new BMenu("");
  menu->AddItem(new BMenuItem("9", new BMessage('size')));
  auto* field = new BMenuField(BRect(20, 60, 100, 110), "", "Size", menu);
  fWindow->AddChild(field);
  Show();
  fWindow->Lock();
  field->MakeFocus(true);
  fWindow->Unlock();
  PressKey(B_SPACE);
  EXPECT_EQ(fHost.opened, menu);

  // Cleared so that a non-null value at the end could only come from a second opening. The first
  // menu is reported closed before the field is disabled, so an already open menu cannot explain
  // why nothing opens.
  fHost.opened = nullptr;
  fHost.client->PopupClosed();
  fWindow->Lock();
  field->SetEnabled(false);
  fWindow->Unlock();
  ClickView(field);
  PressKey(B_SPACE);
  EXPECT_EQ(fHost.opened, nullptr);
}

} // namespace
