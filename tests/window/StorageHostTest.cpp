/*
 * Runs the host's two real alerts against answers laid down in advance, then reads the alert
 * records for title, text and buttons; the window parts of the host are stubs that do nothing.
 */
#include "window/StorageHost.h"

#include <string>
#include <vector>

#include <TestAlerts.h>
#include <TestApp.h>

#include <gtest/gtest.h>

namespace {

// Only the window parts; the alerts are the real ones.
class WindowlessHost : public StorageHost {
public:
  bool LockYearWindow() override { return true; }
  void UnlockYearWindow() override {}
  void YearLoaded(const char*) override {}
  void WeekShown() override {}
  void WeekModeEntered() override {}
};

TEST(StorageHostAlerts, TheSaveQuestionIsAnsweredByItsButtons)
{
  WindowlessHost host;
  TestAlerts::Clear();
  // An answer is the index of a button: 0 is No and gives false, 1 is Yes and gives true. The
  // answers are queued before the questions and used in order.
  TestAlerts::AnswerNext({0, 1});
  EXPECT_FALSE(host.AskSaveChanges());
  EXPECT_TRUE(host.AskSaveChanges());
  TestApp::PumpUntilIdle();
  ASSERT_EQ(TestAlerts::Records().size(), 2u);
  const AlertRecord& record = TestAlerts::Records()[0];
  EXPECT_EQ(record.title, "Save File");
  EXPECT_EQ(record.text, "Save changes to the diary file?");
  EXPECT_EQ(record.buttons, (std::vector<std::string>{"No", "Yes"}));
  EXPECT_EQ(TestAlerts::CountUnexpected(), 0);
}

TEST(StorageHostAlerts, AFailureAlertHasOneButton)
{
  WindowlessHost host;
  TestAlerts::Clear();
  TestAlerts::AnswerNext({0});
  host.Alert("no memory for text_run_array", "Cancel");
  TestApp::PumpUntilIdle();
  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  EXPECT_EQ(TestAlerts::Records()[0].title, "");
  EXPECT_EQ(TestAlerts::Records()[0].text, "no memory for text_run_array");
  EXPECT_EQ(TestAlerts::Records()[0].buttons, (std::vector<std::string>{"Cancel"}));
}

} // namespace
