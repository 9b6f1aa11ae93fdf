#include <Alert.h>
#include <AppDefs.h>
#include <InterfaceDefs.h>
#include <TestAlerts.h>
#include <TestApp.h>
#include <Window.h>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gLog;

// On 'ask!' it asks a question with an alert; every message is logged.
class AskingWindow : public BWindow {
public:
  AskingWindow(const char* name, BRect frame) : BWindow(frame, name, B_TITLED_WINDOW, 0) {}
  void MessageReceived(BMessage* message) override
  {
    if (message->what == 'ask!') {
      int32 answer = (new BAlert("Diary", "Save changes to the diary file?", "No", "Yes", nullptr,
                                 B_WIDTH_AS_USUAL, B_WARNING_ALERT))
                         ->Go();
      gLog.push_back(std::string(Name()) + " answer " + std::to_string(answer));
      return;
    }
    gLog.push_back(std::string(Name()) + " got " + std::string(1, char(message->what)));
  }
};

class AlertTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    gLog.clear();
    TestAlerts::Clear();
    fAsker = new AskingWindow("asker", BRect(50, 50, 249, 149));
    fOther = new AskingWindow("other", BRect(300, 50, 499, 149));
    fAsker->Show();
    fOther->Show();
    TestApp::PumpUntilIdle();
  }
  void TearDown() override
  {
    for (BWindow* window : {fAsker, fOther}) {
      window->Lock();
      window->Quit();
    }
    TestApp::PumpUntilIdle();
  }
  AskingWindow* fAsker;
  AskingWindow* fOther;
};

TEST_F(AlertTest, AnsweredAlertReturnsTheButtonAndTheCallerWaitsMeanwhile)
{
  TestAlerts::AnswerNext({1});
  fAsker->PostMessage('ask!');
  fAsker->PostMessage('n');
  fOther->PostMessage('p');
  TestApp::PumpUntilIdle();

  // The other window worked while the alert was open; the asker's own message
  // waited until Go() had returned.
  EXPECT_EQ(gLog, (std::vector<std::string>{"other got p", "asker answer 1", "asker got n"}));
  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  const AlertRecord& record = TestAlerts::Records()[0];
  EXPECT_EQ(record.title, "Diary");
  EXPECT_EQ(record.text, "Save changes to the diary file?");
  EXPECT_EQ(record.buttons, (std::vector<std::string>{"No", "Yes"}));
  EXPECT_EQ(TestAlerts::CountUnexpected(), 0);
}

TEST_F(AlertTest, EnterChoosesTheRightmostButtonAndEscapeTheLeftmost)
{
  TestAlerts::AnswerNextWithKey(B_ENTER);
  fAsker->PostMessage('ask!');
  TestApp::PumpUntilIdle();
  TestAlerts::AnswerNextWithKey(B_ESCAPE);
  fAsker->PostMessage('ask!');
  TestApp::PumpUntilIdle();
  TestAlerts::AnswerNext({0});
  fAsker->PostMessage('ask!');
  TestApp::PumpUntilIdle();
  EXPECT_EQ(gLog, (std::vector<std::string>{"asker answer 1", "asker answer 0", "asker answer 0"}));
}

TEST_F(AlertTest, OneButtonAlertWrapsLongText)
{
  TestAlerts::AnswerNext({0});
  std::string text = "place PlennaHelpJ in /boot/home/ directory\n";
  auto* alert = new BAlert("HELP", text.c_str(), "OK");
  EXPECT_EQ(alert->CountButtons(), 1);
  EXPECT_STREQ(alert->ButtonLabel(0), "OK");
  BRect frame = alert->Frame();
  EXPECT_GT(frame.Width(), 200);
  ASSERT_FALSE(alert->Lines().empty());
  EXPECT_FALSE(alert->Lines().back().empty()) << "the closing line break adds no empty line";
  // A text wider than the alert, with a word wider still, breaks inside the width.
  std::string wide(120, 'x');
  alert->SetText(("Cannot open " + wide + " now").c_str());
  ASSERT_GT(alert->Lines().size(), 2u);
  for (const std::string& line : alert->Lines())
    EXPECT_LE(be_plain_font->StringWidth(line.c_str()), frame.Width());
  alert->SetText(text.c_str());
  EXPECT_EQ(alert->Go(), 0);
  TestApp::PumpUntilIdle();
  ASSERT_EQ(TestAlerts::Records().size(), 1u);
  EXPECT_EQ(TestAlerts::Records()[0].text, text);
}

} // namespace
