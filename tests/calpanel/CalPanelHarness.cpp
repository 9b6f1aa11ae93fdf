/*
 * Runs the calendar panels in a window and lets tests read back the pixels they drew. SetUp fixes
 * today and the display options, OpenPanels builds the window, and ShowDate followed by
 * InvalidatePanels moves it to another date. PixelOf reads from one shared snapshot, which is
 * taken again only after the panels were opened or invalidated. The ink tests at the end sort
 * those pixels by colour.
 */
#include "tests/calpanel/CalPanelHarness.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <unistd.h>

#include <TestApp.h>
#include <TestSnapshot.h>

#include "calendar/TodayClock.h"
#include "calendar/YYMMDD.h"

namespace {

TestImage snapshot;
// Set whenever the window may look different; the next PixelOf then takes a new picture.
bool snapshotStale = true;

// Tests run side by side in processes of their own: each keeps its own files.
std::string BesideTheTest(const char* fileName)
{
  return std::to_string(getpid()) + "-" + fileName;
}

} // namespace

void CalPanelHarness::SetUp()
{
  // The options are globals, so their values are kept before they are changed and put back in
  // TearDown.
  fSavedJp = dateJp;
  fSavedHolidays = showHolidays;
  FixTodayClock(2002, 12, 21);
  getToday();
  dateJp = false;
  showHolidays = true;
}

void CalPanelHarness::TearDown()
{
  if (window != nullptr) {
    // A BWindow must be locked by the thread that calls Quit, and Quit destroys its views too, so
    // fPanels must not be used afterwards.
    window->Lock();
    window->Quit();
    window = nullptr;
    TestApp::PumpUntilIdle();
  }
  ReleaseTodayClock();
  dateJp = fSavedJp;
  showHolidays = fSavedHolidays;
}

void CalPanelHarness::ShowDate(int y, int m, int d)
{
  year = y;
  month = m;
  day = d;
  // Lets callers pass a day or month out of range. Only the globals change; the panels are redrawn
  // by InvalidatePanels.
  normalizeYMD();
}

void CalPanelHarness::OpenPanels(float width, float height)
{
  if (window != nullptr) {
    window->Lock();
    window->Quit();
    TestApp::PumpUntilIdle();
  }
  BRect frame(20, 20, 20 + width, 20 + 3 * height);
  window = new BWindow(frame, "Calendar panels", B_TITLED_WINDOW, B_NOT_RESIZABLE);
  for (int k = 0; k < 3; k++) {
    float top = static_cast<float>(k) * height;
    // The three panels get the offsets -1, 0 and 1 from top to bottom.
    fPanels[k] = new PnCalView(BRect(0, top, width, top + height), k - 1);
    window->AddChild(fPanels[k]);
  }
  window->Show();
  TestApp::PumpUntilIdle();
  snapshotStale = true;
}

void CalPanelHarness::InvalidatePanels()
{
  // The views belong to the window's thread, so they are touched only under its lock.
  window->Lock();
  for (PnCalView* p : fPanels) {
    p->Invalidate();
  }
  window->Unlock();
  TestApp::PumpUntilIdle();
  snapshotStale = true;
}

rgb_color CalPanelHarness::PixelOf(int panel, int x, int y)
{
  // Counting asks for thousands of pixels, so the picture is saved and loaded once and then
  // reused.
  if (snapshotStale) {
    std::string path = BesideTheTest("calpanel-snapshot.png");
    EXPECT_EQ(TestSnapshot::SavePng(window, path.c_str()), B_OK);
    EXPECT_EQ(TestSnapshot::LoadPng(path.c_str(), &snapshot), B_OK);
    std::remove(path.c_str());
    snapshotStale = false;
  }
  BRect frame = fPanels[panel]->Frame();
  int wx = static_cast<int>(frame.left) + x;
  int wy = static_cast<int>(frame.top) + y;
  // A point outside the picture reads as zero in every channel, which IsDarkNeutralInk accepts as
  // dark.
  if (wx < 0 || wy < 0 || wx >= snapshot.width || wy >= snapshot.height) {
    return rgb_color{};
  }
  return snapshot.At(wx, wy);
}

int CalPanelHarness::CountPixels(int panel, BRect rect, const std::function<bool(rgb_color)>& test)
{
  int count = 0;
  // Both edges are included: 0 to 9 covers ten rows.
  for (int y = static_cast<int>(rect.top); y <= static_cast<int>(rect.bottom); y++) {
    for (int x = static_cast<int>(rect.left); x <= static_cast<int>(rect.right); x++) {
      if (test(PixelOf(panel, x, y))) {
        count++;
      }
    }
  }
  return count;
}

void CalPanelHarness::SaveImage(const char* fileName)
{
  EXPECT_EQ(TestSnapshot::SavePng(window, fileName), B_OK) << fileName;
}

namespace {
int Most(rgb_color c)
{
  return std::max({c.red, c.green, c.blue});
}
int Least(rgb_color c)
{
  return std::min({c.red, c.green, c.blue});
}
} // namespace

bool IsRedInk(rgb_color c)
{
  // White has full red as well, so red must also lead the stronger of the others by 100: (200, 80,
  // 60) leads by 120 and passes.
  return c.red >= 160 && c.red - std::max(c.green, c.blue) >= 100;
}

bool IsBlueInk(rgb_color c)
{
  return c.blue >= 160 && c.blue - std::max(c.red, c.green) >= 100;
}

bool IsDarkNeutralInk(rgb_color c)
{
  // Dark and nearly grey: (100, 90, 85) passes with a spread of 15.
  return Most(c) <= 110 && Most(c) - Least(c) <= 30;
}

bool IsTodayYellow(rgb_color c)
{
  return c.red >= 240 && c.green >= 240 && c.blue <= 20;
}
