// What the calendar panel's window tests share: the kit started headless, today fixed
// to Saturday 21 December 2002, and a window holding the three panels stacked as the
// week window stacks them on a 1024 x 768 screen (a fifth of its width and height).
#pragma once

#include <functional>

#include <GraphicsDefs.h>
#include <Rect.h>
#include <Window.h>
#include <gtest/gtest.h>

#include "calpanel/PnCalView.h"

class CalPanelHarness : public ::testing::Test {
protected:
  static constexpr float panelWidth = 1024.0f / 5;
  static constexpr float panelHeight = 768.0f / 5;

  void SetUp() override;
  void TearDown() override;

  // Moves the current date (the week window's) and lays the panels out again.
  void ShowDate(int y, int m, int d);

  // Opens the window with the panels -1, 0 and +1 of the given size and shows it.
  void OpenPanels(float width = panelWidth, float height = panelHeight);
  // Lays out and redraws every panel as the week window does after a step.
  void InvalidatePanels();

  // A pixel of the window's backing image, in the coordinates of a panel.
  rgb_color PixelOf(int panel, int x, int y);
  // How many pixels of a panel's rectangle pass the test.
  int CountPixels(int panel, BRect rect, const std::function<bool(rgb_color)>& test);
  // Saves the window as a PNG beside the test program, for a person to look at.
  void SaveImage(const char* fileName);

  BWindow* window = nullptr;
  PnCalView* fPanels[3] = {};

private:
  bool fSavedJp = false;
  bool fSavedHolidays = false;
};

// Text is drawn antialiased: these accept the strong pixels of red, blue and black
// text and of the yellow fill, whatever the background.
bool IsRedInk(rgb_color c);
bool IsBlueInk(rgb_color c);
bool IsDarkNeutralInk(rgb_color c);
bool IsTodayYellow(rgb_color c);
