// The diary as a person meets it, headless: a fresh home with its own settings
// directory, today fixed, the real application object started on a screen of a
// chosen size, and helpers that press, click and choose menu items through the
// kit's event path.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

#include <Rect.h>
#include <gtest/gtest.h>

class BMenuBar;
class BWindow;
class PnApp;
class PnFileWindow;
class PnTextView;
class PnWindow;

class DiaryTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the program as its main does, and waits for the week window.
  void Start(BRect screen = BRect(0, 0, 1023, 767));
  // Deletes the application object, as main does after the loop ended.
  void Stop();

  PnWindow* Week() const;
  PnFileWindow* YearWindow() const;
  PnTextView* Pane(int day) const;
  PnTextView* YearText() const;

  // Clicks into a day pane's text, on its first line.
  void ClickPane(int day);
  void Type(const std::string& text);
  void PressCommand(uint32 key, BWindow* window = nullptr);
  // Clicks a title bar button by its name ("nextWeekButton" ...).
  void ClickButton(const char* name);
  // Opens the menu of the window's menu bar whose title is the path's first label and
  // clicks the items along the rest of it, each found by its label (a submenu item
  // opens its submenu): ChooseMenu(Week(), {"Font", "Color", "Blue"}).
  void ChooseMenu(BWindow* window, std::initializer_list<std::string> path);
  BMenuBar* MenuBar(BWindow* window) const;

  std::string YearFile(const char* name) const;
  std::filesystem::path DataFolder() const;

  std::filesystem::path fHome;
  PnApp* app = nullptr;
};

std::string TextOf(const PnTextView* view);
