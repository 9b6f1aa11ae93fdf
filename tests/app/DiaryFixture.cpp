/*
 * Gives each test a temporary home and a fixed date, runs one application object there and drives
 * it with simulated clicks and keys. SetUp points HOME and XDG_CONFIG_HOME at the new folder
 * before Start creates the application, and TearDown stops it before deleting that folder. The
 * accessors go through the global mainWindow to its panes and the year window, so they are for use
 * between Start and Stop. A fatal assertion in a helper ends only that helper; the calling test
 * goes on.
 */
#include "DiaryFixture.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>

#include <InterfaceDefs.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <TestAlerts.h>
#include <TestApp.h>
#include <TestInput.h>
#include <TestMenus.h>

#include "app/PnApp.h"
#include "calendar/TodayClock.h"
#include "text/PnTextView.h"
#include "window/PnView.h"
#include "window/PnWindow.h"
#include "window/WindowGlobals.h"
#include "window/YearViews.h"
#include "yearwindow/PnFileWindow.h"

namespace fs = std::filesystem;

std::string TextOf(const PnTextView* view)
{
  return std::string(view->Text(), static_cast<size_t>(view->TextLength()));
}

void DiaryTest::SetUp()
{
  // mkdtemp writes the chosen name over the six X's, so this must be a writable array, not a
  // pointer to a literal.
  char pattern[] = "/tmp/pndiary-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  fHome = pattern;
  fs::create_directories(fHome / ".config");
  ::setenv("HOME", fHome.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (fHome / ".config").c_str(), 1);
  // Thursday, Christmas Eve 2026: the week of 20 to 26 December.
  FixTodayClock(2026, 12, 24);
  TestAlerts::Clear();
  // Every week written back is checked against the merge the recovery record and the
  // export take.
  YearViews::CheckMerges(true);
}

void DiaryTest::TearDown()
{
  // The application goes first, while its home folder and the fixed date are still in place.
  Stop();
  ReleaseTodayClock();
  fs::remove_all(fHome);
}

void DiaryTest::Start(BRect screen)
{
  ASSERT_EQ(app, nullptr);
  TestApp::Prepare(screen);
  app = new PnApp();
  TestApp::StartApplication(app);
  TestApp::PumpUntilIdle();
  ASSERT_NE(mainWindow, nullptr);
}

void DiaryTest::Stop()
{
  // Each Escape has to close a menu, or this loop would not end.
  while (TestMenus::OpenCount() > 0)
    TestMenus::PressKey(B_ESCAPE);
  TestApp::PumpUntilIdle();
  delete app;
  // Start asserts that this is null, so clearing it lets a test stop and start again in the same
  // home. It also makes the second Stop, from TearDown, delete nothing.
  app = nullptr;
  TestApp::PumpUntilIdle();
}

PnWindow* DiaryTest::Week() const
{
  return mainWindow;
}

PnFileWindow* DiaryTest::YearWindow() const
{
  return mainWindow->fileWindow;
}

PnTextView* DiaryTest::Pane(int day) const
{
  return mainWindow->views[day]->textView;
}

PnTextView* DiaryTest::YearText() const
{
  return mainWindow->fileText;
}

namespace {

BPoint CentreInWindow(const BView* view)
{
  const BRect bounds = view->Bounds();
  const BPoint centre((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
  // Going through screen coordinates gives the right point however deeply the view is nested in
  // the window.
  return view->Window()->ConvertFromScreen(view->ConvertToScreen(centre));
}

} // namespace

void DiaryTest::ClickPane(int day)
{
  // On the first line, where the day's text begins.
  const PnTextView* pane = Pane(day);
  const BPoint firstLine = pane->Bounds().LeftTop() + BPoint(6, 6);
  TestInput::Click(Week(), Week()->ConvertFromScreen(pane->ConvertToScreen(firstLine)));
}

void DiaryTest::Type(const std::string& text)
{
  TestInput::Type(Week(), text);
}

void DiaryTest::PressCommand(uint32 key, BWindow* window)
{
  TestInput::PressKey(window != nullptr ? window : Week(), key, B_COMMAND_KEY);
}

void DiaryTest::ClickButton(const char* name)
{
  BView* button = Week()->FindView(name);
  ASSERT_NE(button, nullptr) << name;
  TestInput::Click(Week(), CentreInWindow(button));
}

BMenuBar* DiaryTest::MenuBar(BWindow* window) const
{
  return dynamic_cast<BMenuBar*>(window->FindView("menubar"));
}

namespace {

// The index of the item with this label in the menu's model, or -1.
int32 IndexOfLabel(const BMenu* menu, const std::string& label)
{
  // A null menu gives -1, so a path that goes on past an item without a submenu fails in
  // ChooseMenu with "no item".
  for (int32 i = 0; menu != nullptr && i < menu->CountItems(); i++) {
    const char* itemLabel = menu->ItemAt(i)->Label();
    if (itemLabel != nullptr && label == itemLabel)
      return i;
  }
  return -1;
}

} // namespace

void DiaryTest::ChooseMenu(BWindow* window, std::initializer_list<std::string> path)
{
  BMenuBar* bar = MenuBar(window);
  ASSERT_NE(bar, nullptr);
  // The path needs at least one label, since the first is read without a check for the end.
  auto step = path.begin();
  const int32 titleIndex = IndexOfLabel(bar, *step);
  ASSERT_GE(titleIndex, 0) << "no menu " << *step;
  const BRect title = bar->ItemAt(titleIndex)->Frame();
  const BPoint inBar((title.left + title.right) / 2, (title.top + title.bottom) / 2);
  TestInput::Click(window, window->ConvertFromScreen(bar->ConvertToScreen(inBar)));
  ASSERT_EQ(TestMenus::OpenCount(), 1);
  const BMenu* menu = bar->SubmenuAt(titleIndex);
  for (++step; step != path.end(); ++step) {
    const int32 index = IndexOfLabel(menu, *step);
    ASSERT_GE(index, 0) << "no item " << *step;
    // Looked up before the click: the command may close the window and its menus.
    menu = menu->SubmenuAt(index);
    ASSERT_EQ(TestMenus::ClickItem(index), B_OK) << *step;
  }
  TestApp::PumpUntilIdle();
}

fs::path DiaryTest::DataFolder() const
{
  return fHome / ".config" / "Plenna";
}

std::string DiaryTest::YearFile(const char* name) const
{
  std::ifstream in(DataFolder() / name, std::ios::binary);
  // A file that cannot be opened reads as an empty string, with no failure reported.
  return std::string(std::istreambuf_iterator<char>(in), {});
}
