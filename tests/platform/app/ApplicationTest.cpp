/*
 * Checks that ReadyToRun comes before messages queued while the application was being built.
 * StartApp posts 'crfw' to itself in its constructor and asks to quit when that arrives. The About
 * request is queued before Run, ahead of the quit, so it still reaches the log.
 */
#include <AppDefs.h>
#include <Application.h>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class StartApp : public BApplication {
public:
  StartApp() : BApplication("application/x-vnd.pn-looper-test") { PostMessage(uint32('crfw')); }
  void ReadyToRun() override { log.push_back("ready"); }
  void MessageReceived(BMessage* message) override
  {
    log.push_back(message->what == 'crfw' ? "crfw" : "other");
    if (message->what == 'crfw')
      PostMessage(B_QUIT_REQUESTED);
  }
  void AboutRequested() override { log.push_back("about"); }
  std::vector<std::string> log;
};

TEST(ApplicationTest, ReadyToRunComesBeforeWhatTheConstructorPosted)
{
  StartApp app;
  app.PostMessage(B_ABOUT_REQUESTED);
  app.Run();
  EXPECT_EQ(app.log, (std::vector<std::string>{"ready", "crfw", "about"}));
  EXPECT_EQ(be_app, &app);
}

} // namespace
