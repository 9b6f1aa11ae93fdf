/*
 * Exercises message delivery, locking and the lifetime of loopers, handlers and messengers. Posted
 * messages wait until Dispatcher::DispatchAll hands them out, so a test posts, dispatches and then
 * compares the log that its recording handlers and looper have written. The LooperTest fixture
 * installs a basic backend before each test and takes it away afterwards. A looper made with new
 * and set running is ended by Lock and then Quit, after which it deletes itself.
 */
#include <AppBackend.h>
#include <AppDefs.h>
#include <Dispatcher.h>
#include <Looper.h>
#include <Messenger.h>

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Records what reaches it, as "<handler>:<code>".
class Recorder : public BHandler {
public:
  Recorder(const char* name, std::vector<std::string>* log) : BHandler(name), fLog(log) {}
  void MessageReceived(BMessage* message) override
  {
    fLog->push_back(std::string(Name()) + ":" + std::to_string(message->what));
  }

private:
  // Borrowed: the tests declare the log before the handlers and loopers that write to it, so that
  // it outlives them.
  std::vector<std::string>* fLog;
};

// Logs under the fixed name "looper", which tells the messages that fell to the looper itself from
// those that reached a handler.
class RecordingLooper : public BLooper {
public:
  explicit RecordingLooper(std::vector<std::string>* log) : BLooper("looper"), fLog(log) {}
  void MessageReceived(BMessage* message) override
  {
    fLog->push_back("looper:" + std::to_string(message->what));
  }

private:
  std::vector<std::string>* fLog;
};

class LooperTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    fBackend = make_basic_app_backend();
    // The backend is handed over as a plain pointer; the fixture stays its owner.
    set_app_backend(fBackend.get());
  }
  // Hands out what is still queued while the backend is in place, then clears the global pointer
  // before fBackend is destroyed along with the fixture.
  void TearDown() override
  {
    Dispatcher::DispatchAll();
    set_app_backend(nullptr);
  }
  std::unique_ptr<AppBackend> fBackend;
};

TEST_F(LooperTest, DeliversInPostingOrderToTheNamedHandler)
{
  std::vector<std::string> log;
  auto* looper = new RecordingLooper(&log);
  Recorder first("first", &log);
  Recorder second("second", &log);
  looper->AddHandler(&first);
  looper->AddHandler(&second);
  looper->Run();

  looper->PostMessage(uint32(1));
  looper->PostMessage(uint32(2), &second);
  looper->PostMessage(uint32(3), &first);
  looper->PostMessage(uint32(4));
  Dispatcher::DispatchAll();

  EXPECT_EQ(log, (std::vector<std::string>{"looper:1", "second:2", "first:3", "looper:4"}));
  // The handlers are locals of this test, so they leave the looper before it goes.
  looper->RemoveHandler(&first);
  looper->RemoveHandler(&second);
  // Quit has to be called with the looper locked.
  looper->Lock();
  looper->Quit();
}

TEST_F(LooperTest, NullTargetMeansThePreferredHandler)
{
  std::vector<std::string> log;
  auto* looper = new RecordingLooper(&log);
  Recorder preferred("preferred", &log);
  looper->AddHandler(&preferred);
  looper->Run();

  looper->PostMessage(uint32(1), nullptr);
  // Each message is delivered before the preference changes, so the result does not depend on
  // whether the handler is looked up at posting or at delivery.
  Dispatcher::DispatchAll();
  looper->SetPreferredHandler(&preferred);
  looper->PostMessage(uint32(2), nullptr);
  Dispatcher::DispatchAll();
  // Removing the handler drops the preference; the looper takes over again.
  looper->RemoveHandler(&preferred);
  looper->PostMessage(uint32(3), nullptr);
  Dispatcher::DispatchAll();

  EXPECT_EQ(log, (std::vector<std::string>{"looper:1", "preferred:2", "looper:3"}));
  looper->Lock();
  looper->Quit();
}

TEST_F(LooperTest, MessagesForARemovedHandlerAreDropped)
{
  std::vector<std::string> log;
  auto* looper = new RecordingLooper(&log);
  auto gone = std::make_unique<Recorder>("gone", &log);
  looper->AddHandler(gone.get());
  looper->Run();
  looper->PostMessage(uint32(1), gone.get());
  // The handler is destroyed while its message is still queued and without being removed first.
  // The message must not fall back to the looper either, which would log "looper:1".
  gone.reset();
  Dispatcher::DispatchAll();
  EXPECT_TRUE(log.empty());
  looper->Lock();
  looper->Quit();
}

TEST_F(LooperTest, ALockHeldByOneThreadBlocksAnother)
{
  BLooper looper("locked");
  ASSERT_TRUE(looper.Lock());
  EXPECT_TRUE(looper.Lock()) << "the lock is recursive";
  EXPECT_EQ(looper.CountLocks(), 2);

  std::atomic<bool> timedOut{false};
  std::atomic<bool> acquired{false};
  std::thread other([&] {
    // The timeout is in microseconds, so this gives up after 20 milliseconds.
    EXPECT_EQ(looper.LockWithTimeout(20000), B_TIMED_OUT);
    timedOut = true;
    timedOut.notify_one();
    looper.Lock();
    acquired = true;
    looper.Unlock();
  });
  // Blocks as long as the value is still false, so the checks below start only after the other
  // thread's timed attempt has failed.
  timedOut.wait(false);
  EXPECT_FALSE(acquired.load());
  // Undoes one of the two Lock calls; the other thread may get in only after the second Unlock.
  looper.Unlock();
  // The other thread must go on waiting: it is given this long to wrongly get through.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_FALSE(acquired.load()) << "one level is still held";
  looper.Unlock();
  other.join();
  EXPECT_TRUE(acquired.load());
}

TEST_F(LooperTest, ALockedLooperGetsItsMessagesOnceUnlocked)
{
  std::vector<std::string> log;
  auto* looper = new RecordingLooper(&log);
  looper->Run();
  looper->Lock();
  looper->PostMessage(uint32(7));
  // This thread holds the lock itself while it dispatches. The message has to stay queued and not
  // be lost, as the second DispatchAll shows.
  Dispatcher::DispatchAll();
  EXPECT_TRUE(log.empty()) << "a handler must never run while someone holds the lock";
  looper->Unlock();
  Dispatcher::DispatchAll();
  EXPECT_EQ(log, std::vector<std::string>{"looper:7"});
  looper->Lock();
  looper->Quit();
}

TEST_F(LooperTest, PostingFromManyThreadsLosesNothing)
{
  std::vector<std::string> log;
  auto* looper = new RecordingLooper(&log);
  looper->Run();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; t++) {
    threads.emplace_back([looper] {
      for (int i = 0; i < 250; i++)
        looper->PostMessage(uint32(5));
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  Dispatcher::DispatchAll();
  // Four threads with 250 messages each. They are joined before anything is dispatched, so the log
  // itself needs no lock.
  EXPECT_EQ(log.size(), 1000u);
  looper->Lock();
  looper->Quit();
}

TEST_F(LooperTest, MessengerReachesItsTargetAndNoticesWhenItIsGone)
{
  std::vector<std::string> log;
  auto* looper = new RecordingLooper(&log);
  auto handler = std::make_unique<Recorder>("handler", &log);
  looper->AddHandler(handler.get());
  looper->Run();

  BMessenger toHandler(handler.get());
  // Without a handler the messenger aims at the looper itself.
  BMessenger toLooper(nullptr, looper);
  status_t result = B_OK;
  BHandler loose("loose");
  BMessenger unattached(&loose, nullptr, &result);
  // A handler that belongs to no looper cannot be a target, and the constructor reports that
  // through result.
  EXPECT_EQ(result, B_MISMATCHED_VALUES);
  EXPECT_TRUE(toHandler.IsValid());
  EXPECT_EQ(toHandler.SendMessage(uint32(1)), B_OK);
  EXPECT_EQ(toLooper.SendMessage(uint32(2)), B_OK);
  Dispatcher::DispatchAll();
  EXPECT_EQ(log, (std::vector<std::string>{"handler:1", "looper:2"}));

  handler.reset();
  EXPECT_FALSE(toHandler.IsValid());
  EXPECT_EQ(toHandler.SendMessage(uint32(3)), B_BAD_PORT_ID);
  looper->Lock();
  looper->Quit();
  Dispatcher::DispatchAll();
  EXPECT_FALSE(toLooper.IsValid()) << "the looper was deleted";
  EXPECT_EQ(toLooper.SendMessage(uint32(4)), B_BAD_PORT_ID);
}

} // namespace

namespace {

// A messenger used from another thread while its looper is deleted: every send either
// queues the message before the looper goes or finds it gone, never its memory.
TEST_F(LooperTest, AMessengerSendsFromAnotherThreadWhileItsLooperIsDeleted)
{
  // Repeated because each round can catch the sender at a different point of the deletion.
  for (int round = 0; round < 20; round++) {
    auto* looper = new BLooper("target");
    const BMessenger messenger(nullptr, looper);
    std::atomic<bool> sent{false};
    std::atomic<bool> stop{false};
    std::thread sender([&] {
      while (!stop) {
        if (messenger.SendMessage(uint32(7)) == B_OK)
          sent = true;
      }
    });
    // Waits for the first message to get through, so that the looper is deleted while the sender
    // is already at work.
    while (!sent) {
    }
    delete looper;
    stop = true;
    sender.join();
    EXPECT_FALSE(messenger.IsValid());
    EXPECT_EQ(messenger.SendMessage(uint32(7)), B_BAD_PORT_ID);
  }
}

// A looper or handler built again in the same memory, as the allocator may do after a
// delete: a messenger to the old one must not reach the new one.
TEST_F(LooperTest, AStaleMessengerNeverReachesANewObjectAtTheSameAddress)
{
  std::vector<std::string> log;
  // A buffer of the test's own makes the same address certain, where the allocator would only make
  // it possible.
  alignas(RecordingLooper) unsigned char looperMemory[sizeof(RecordingLooper)];
  auto* old = new (looperMemory) RecordingLooper(&log);
  old->Run();
  BMessenger toOld(nullptr, old);
  ASSERT_TRUE(toOld.IsValid());
  // Ends the object but keeps its memory, which the next looper is then built in.
  old->~RecordingLooper();

  auto* fresh = new (looperMemory) RecordingLooper(&log);
  fresh->Run();
  ASSERT_EQ(static_cast<void*>(fresh), static_cast<void*>(looperMemory));
  EXPECT_FALSE(toOld.IsValid());
  EXPECT_EQ(toOld.SendMessage(uint32(1)), B_BAD_PORT_ID);
  // Starts out as the new looper, so the null found below shows that Target overwrote it.
  BLooper* target = fresh;
  EXPECT_EQ(toOld.Target(&target), nullptr);
  EXPECT_EQ(target, nullptr);
  EXPECT_FALSE(toOld.LockTarget());

  // The same for a handler that left its looper and a new one in its place.
  alignas(Recorder) unsigned char handlerMemory[sizeof(Recorder)];
  auto* gone = new (handlerMemory) Recorder("gone", &log);
  fresh->AddHandler(gone);
  BMessenger toGone(gone);
  ASSERT_TRUE(toGone.IsValid());
  gone->~Recorder();
  auto* other = new (handlerMemory) Recorder("other", &log);
  fresh->AddHandler(other);
  EXPECT_FALSE(toGone.IsValid());
  EXPECT_EQ(toGone.SendMessage(uint32(2)), B_BAD_PORT_ID);
  // A new messenger to the same address works, so the old one is refused because of which object
  // it was made for and not because of where that object lay.
  EXPECT_TRUE(BMessenger(other).IsValid());

  Dispatcher::DispatchAll();
  // log.front() is evaluated only when the check fails, and then the log is not empty.
  EXPECT_TRUE(log.empty()) << log.front();
  // Both objects live in buffers on the stack, so their destructors are called by hand and delete
  // must not be used; the handler goes before its looper.
  other->~Recorder();
  fresh->~RecordingLooper();
}

} // namespace
