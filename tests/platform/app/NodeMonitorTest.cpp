/*
 * Checks that changes to files and folders reach a looper as B_NODE_MONITOR messages with an
 * opcode and, where there is one, a name. The fixture installs an app backend, runs a looper that
 * records what it receives, and owns a temporary folder. A test registers a watch, changes the
 * disk, then lets WaitFor() run the backend until enough events are in, and compares them with
 * strings built by Op(). The recorded vectors have no lock, so they rely on messages being handled
 * on the test's own thread, which the first test checks.
 */
#include <AppBackend.h>
#include <Dispatcher.h>
#include <Looper.h>
#include <Messenger.h>
#include <NodeMonitor.h>
#include <OS.h>

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../storage/TempFolder.h"

namespace {

// Records "<opcode>:<name>" for every B_NODE_MONITOR it handles, and on which thread.
class MonitorLooper : public BLooper {
public:
  MonitorLooper() : BLooper("monitor") {}
  void MessageReceived(BMessage* message) override
  {
    if (message->what != B_NODE_MONITOR) {
      BLooper::MessageReceived(message);
      return;
    }
    int32 opcode = 0;
    message->FindInt32("opcode", &opcode);
    // Stays empty when the message has no name, giving "<opcode>:", the same string Op() builds by
    // default.
    const char* name = "";
    message->FindString("name", &name);
    events.push_back(std::to_string(opcode) + ":" + name);
    threads.push_back(std::this_thread::get_id());
  }
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;
};

class NodeMonitorTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The backend is in place before the looper exists; TearDown() takes it away only after the
    // looper has quit.
    fBackend = make_basic_app_backend();
    set_app_backend(fBackend.get());
    fLooper = new MonitorLooper();
    fLooper->Run();
    target = BMessenger(fLooper);
  }
  void TearDown() override
  {
    // Ends the watches first, while the looper they report to still exists.
    stop_watching(target);
    fLooper->Lock();
    // Quit() needs the lock and deletes the looper, so there is no delete here and fLooper must
    // not be used afterwards.
    fLooper->Quit();
    Dispatcher::DispatchAll();
    set_app_backend(nullptr);
  }

  // Hands the looper what the watcher thread posts until it holds `count` events, or
  // until the patience is over (a test that expects nothing waits all of it).
  bool WaitFor(size_t count, std::chrono::milliseconds patience = std::chrono::seconds(5))
  {
    // system_time() counts microseconds, so a patience of 300 ms becomes 300000.
    const bigtime_t end = system_time() + patience.count() * 1000;
    fBackend->RunUntil([&] {
      if (fLooper->events.size() >= count)
        return true;
      const bigtime_t now = system_time();
      // Returning true here just ends the loop; whether the wait succeeded is decided by the count
      // after it.
      if (now >= end)
        return true;
      // Each round forgets the wake-up it was given: ask for the deadline again.
      fBackend->WakeUp(end - now);
      return false;
    });
    return fLooper->events.size() >= count;
  }

  // Ignores order and repeats, so it suits changes that may be told in more than one event.
  bool Has(const std::string& event) const
  {
    for (const std::string& seen : fLooper->events) {
      if (seen == event)
        return true;
    }
    return false;
  }

  std::unique_ptr<AppBackend> fBackend;
  MonitorLooper* fLooper = nullptr;
  BMessenger target;
  TempFolder fFolder;
};

std::string Op(int32 opcode, const char* name = "")
{
  return std::to_string(opcode) + ":" + name;
}

TEST_F(NodeMonitorTest, AFileWrittenOrRemovedIsToldToTheLooperOnItsOwnTurn)
{
  const std::string file = fFolder.Write("2026.pn", "one\n");
  ASSERT_EQ(watch_node(file.c_str(), B_WATCH_STAT | B_WATCH_NAME, target), B_OK);

  fFolder.Write("2026.pn", "two\n");
  ASSERT_TRUE(WaitFor(1));
  EXPECT_TRUE(Has(Op(B_STAT_CHANGED)));
  for (std::thread::id thread : fLooper->threads)
    EXPECT_EQ(thread, std::this_thread::get_id()); // the dispatching thread, not the watcher's

  fLooper->events.clear();
  ASSERT_EQ(::unlink(file.c_str()), 0);
  ASSERT_TRUE(WaitFor(1));
  EXPECT_TRUE(Has(Op(B_ENTRY_REMOVED)));
}

TEST_F(NodeMonitorTest, AFolderTellsTheNamesRenamedOverItsEntries)
{
  fFolder.Write("2026.pn", "mine\n");
  const std::string other = fFolder.Write("2026.pn.new", "theirs\n");
  ASSERT_EQ(watch_node(fFolder.Path().c_str(), B_WATCH_DIRECTORY, target), B_OK);
  // Both names lie in the watched folder, so one rename yields two events, one per name, hence the
  // wait for 2.
  ASSERT_EQ(::rename(other.c_str(), (fFolder / "2026.pn").c_str()), 0);
  ASSERT_TRUE(WaitFor(2));
  EXPECT_TRUE(Has(Op(B_ENTRY_MOVED, "2026.pn.new")));
  EXPECT_TRUE(Has(Op(B_ENTRY_MOVED, "2026.pn")));

  fLooper->events.clear();
  fFolder.Write("2027.pn", "new\n");
  ASSERT_TRUE(WaitFor(1));
  EXPECT_TRUE(Has(Op(B_ENTRY_CREATED, "2027.pn")));
}

TEST_F(NodeMonitorTest, OnlyWhatWasAskedForIsSentAndStoppingEndsIt)
{
  const std::string file = fFolder.Write("2026.pn", "one\n");
  ASSERT_EQ(watch_node(file.c_str(), B_WATCH_NAME, target), B_OK);
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0); // a stat change nobody asked for
  ASSERT_EQ(::rename(file.c_str(), (fFolder / "moved").c_str()), 0);
  ASSERT_TRUE(WaitFor(1));
  // Compares the whole list rather than using Has(), so an event from the chmod would fail it. The
  // file itself is watched, so the event carries no name.
  EXPECT_EQ(fLooper->events, std::vector<std::string>{Op(B_ENTRY_MOVED)});

  const std::string again = fFolder.Write("again", "x\n");
  ASSERT_EQ(watch_node(again.c_str(), B_WATCH_STAT, target), B_OK);
  ASSERT_EQ(stop_watching(target), B_OK);
  fLooper->events.clear();
  fFolder.Write("again", "y\n");
  // Expected silence uses up the whole patience, so it is cut from the default 5 seconds to 300
  // ms.
  EXPECT_FALSE(WaitFor(1, std::chrono::milliseconds(300)));

  // Watching after everything stopped starts over.
  ASSERT_EQ(watch_node(again.c_str(), B_WATCH_STAT, target), B_OK);
  fFolder.Write("again", "z\n");
  ASSERT_TRUE(WaitFor(1));
  EXPECT_TRUE(Has(Op(B_STAT_CHANGED)));
}

TEST_F(NodeMonitorTest, ALinkIsWatchedAsALinkAndAMissingNodeIsRefused)
{
  const std::string file = fFolder.Write("real", "x\n");
  const std::string link = fFolder / "link";
  ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
  ASSERT_EQ(watch_node(link.c_str(), B_WATCH_STAT, target), B_OK);
  // Writes to the file behind the link; the link's own node does not change, so its watch stays
  // silent.
  fFolder.Write("real", "changed through the link's target\n");
  EXPECT_FALSE(WaitFor(1, std::chrono::milliseconds(300)));
  EXPECT_EQ(watch_node((fFolder / "missing").c_str(), B_WATCH_STAT, target), B_ENTRY_NOT_FOUND);
}

} // namespace
