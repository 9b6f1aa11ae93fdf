// Answering alerts in tests: the next alerts that open are answered, in order, with
// the given button indexes (clicked through the alert's window) or keys, and every
// alert's title, text, buttons and the button it ended with are recorded. A key that
// leaves the alert open (Tab, or Escape on an alert without a cancel button) is
// followed by the next answer on the same alert. An alert with no answer waiting gets
// its default (rightmost) button and is counted as unexpected.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "SupportDefs.h"

struct AlertRecord {
  std::string title;
  std::string text;
  std::vector<std::string> buttons;
  // The button the alert ended with.
  int32 answer = -1;
  bool expected = true;
};

class TestAlerts {
public:
  static void Install();
  static void AnswerNext(const std::vector<int32>& buttonIndexes);
  // The same by the buttons' labels; an alert without such a button is answered with
  // its default and counted as unexpected.
  static void AnswerNextWith(const std::vector<std::string>& buttonLabels);
  // The next alert is answered by a key press on it (B_ENTER, B_ESCAPE, B_TAB ...).
  static void AnswerNextWithKey(uint32 key);
  // Runs once the next alert is open, before it is answered: what a person does or
  // sees while the alert is up (TestInput and TestSnapshot work inside).
  static void WhileNextIsOpen(std::function<void()> action);
  static const std::vector<AlertRecord>& Records();
  static int32 CountUnexpected();
  static void Clear();
};
