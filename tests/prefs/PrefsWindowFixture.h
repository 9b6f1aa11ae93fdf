// The preferences window over a settings record of the test's own, in the headless
// kit, with helpers that click its tabs, boxes, buttons and menus as a person does.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <Rect.h>
#include <SupportDefs.h>
#include <gtest/gtest.h>

#include "tests/platform/storage/TempFolder.h"

class BMenu;
class BMenuField;
class BView;
class PnPreference;
class PrefsWindow;

// A settings record as the file holds it.
struct StoredSettings {
  bool wordWrap = true;
  bool autoIndent = true;
  std::string family;
  std::string style;
  float size = 12;
  int32 tabWidth = 28;
  bool dateJp = false;
  bool showHolidays = false;

  std::vector<uint8> Bytes() const;
};

// The platform plain font's family and style, which the defaults take.
std::string PlainFamily();
std::string PlainStyle();

class PrefsWindowTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the record, then builds the settings from it and the window over them.
  void Open(const StoredSettings& stored = StoredSettings());

  // Pages: 0 "Date Style", 1 "Font and Size", 2 "Others".
  void ClickTab(int32 index);
  // Clicks a control of the window by its name ("djbox", "okbutton" ...).
  void ClickNamed(const char* name);
  // Opens the menu field that holds menu and clicks the items along the path.
  void Choose(BMenu* menu, std::initializer_list<int32> path);
  void PressCommand(uint32 key);

  BView* Named(const char* name) const;
  int32 ValueOf(const char* name) const;
  std::string TextOf(const char* name) const;
  BMenuField* FieldOf(const BMenu* menu) const;
  // The position of the marked item, -1 for none.
  static int32 MarkedIndex(const BMenu* menu);

  std::vector<uint8> FileBytes() const;
  // Sets the file's time far back, so that any write shows.
  void AgeFile();
  bool FileUntouched(const std::vector<uint8>& bytes) const;

  TempFolder fFolder;
  std::filesystem::path fSettings;
  std::filesystem::file_time_type fStamp;
  std::unique_ptr<PnPreference> prefs;
  PrefsWindow* window = nullptr;
};

// Where the window goes on the tests' 1024 x 768 screen.
BRect PrefsTestFrame();
