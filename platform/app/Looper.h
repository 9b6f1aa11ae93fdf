// A handler with a message queue and a lock. All loopers are served by the UI thread
// (Dispatcher); the lock is a real recursive mutex that any thread may take, and a
// looper's messages are delivered only while nobody else holds it.
//
// The lock while a modal alert is open. BAlert::Go() runs a nested loop on the thread
// that called it; every looper that thread holds at that moment is suspended until
// Go() returns, half-way through whatever it was doing. While it is suspended:
// - its own messages wait in its queue;
// - input to the program's other windows stays blocked (the alert is modal);
// - another thread's Lock() waits until the alert has ended and the looper's holder
//   has let go, as for any held lock;
// - on the thread that runs the alert (the UI thread: the handlers of other loopers,
//   pulses, posted messages) Lock() fails at once and returns false, and
//   LockWithTimeout() returns B_WOULD_BLOCK at once whatever the timeout: waiting
//   there could never end the alert. IsLocked() is false there and Unlock() does
//   nothing, since the levels held belong to the suspended code.
// Code that reaches into another window (moving text between windows) checks what
// Lock() returns and leaves the window alone when it fails.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Handler.h"
#include "Message.h"

class BLooper : public BHandler {
public:
  explicit BLooper(const char* name = nullptr);
  ~BLooper() override;

  // Starts delivering messages (the kit serves every looper from the UI thread).
  virtual thread_id Run();
  // Stops the looper and deletes it once its lock is free. Call with the lock held.
  virtual void Quit();
  virtual bool QuitRequested();

  // The message is copied. Without a handler it goes to the looper itself; with a
  // null handler to the preferred handler.
  status_t PostMessage(uint32 command);
  status_t PostMessage(BMessage* message);
  status_t PostMessage(uint32 command, BHandler* handler, BHandler* replyTo = nullptr);
  status_t PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo = nullptr);

  virtual void DispatchMessage(BMessage* message, BHandler* handler);
  void MessageReceived(BMessage* message) override;
  BMessage* CurrentMessage() const { return fCurrentMessage; }
  // Takes the current message over; the caller deletes it.
  BMessage* DetachCurrentMessage();

  void AddHandler(BHandler* handler);
  bool RemoveHandler(BHandler* handler);
  int32 CountHandlers() const { return static_cast<int32>(fHandlers.size()); }
  BHandler* HandlerAt(int32 index) const;
  int32 IndexOf(BHandler* handler) const;
  bool HasHandler(const BHandler* handler) const;

  BHandler* PreferredHandler() const { return fPreferred; }
  void SetPreferredHandler(BHandler* handler);

  // See the lock rule while an alert is open, above.
  bool Lock();
  void Unlock();
  status_t LockWithTimeout(bigtime_t timeout);
  bool IsLocked() const;
  int32 CountLocks() const { return fLockCount.load(); }
  int32 CountLockRequests() const { return fLockCount.load(); }

  bool IsRunning() const { return fRunning; }
  int32 CountMessages() const;

  // The looper with this serial number (BHandler::_Serial), null once it is being
  // deleted: a messenger never reaches a looper that took a dead one's place.
  static BLooper* _LooperForSerial(uint64 serial);
  // Queues a copy of message for the looper with this serial number: for its handler
  // with handlerSerial, or for its preferred handler when that is 0. The looper cannot
  // be deleted while the message goes in, so another thread may send through a
  // messenger while the looper's own thread deletes it. B_BAD_PORT_ID when the looper
  // or the handler is gone.
  static status_t _PostToSerial(uint64 serial, uint64 handlerSerial, const BMessage& message);

  // Kit internals, for the dispatcher.
  bool _TryLockForDispatch();
  void _DispatchPending();
  virtual void _Idle() {}
  // The application's cursor changed (windows show it where no view has its own).
  virtual void _CursorChanged() {}
  virtual bool _HasIdleWork() const { return false; }
  bool _IsQuitting() const { return fQuitting; }
  // Queues a message ahead of everything waiting, for the looper itself.
  status_t _PostAtFront(const BMessage& message);
  // Drops the queued messages with this code (a tracking loop read them already).
  void _RemoveMessages(uint32 what);
  // Whether a message with this code waits in the queue.
  bool _HasQueued(uint32 what) const;
  // Releases every level of the lock the calling thread holds.
  void _UnlockFully();

  // Modal loops (BAlert::Go): suspends every looper the calling thread holds, and
  // gives them back (by the serials the first call returned) once the loop is over.
  static std::vector<uint64> _SuspendHeldLoopers();
  static void _ResumeLoopers(const std::vector<uint64>& serials);
  // The calling thread holds the lock, suspended or not.
  bool _IsHeldHere() const;
  bool _IsSuspended() const { return fSuspended.load() > 0; }
  // What a looper suspended in a modal loop still does: a window keeps its look
  // (drawing, active or not); no message is handled.
  virtual void _SuspendedIdle() {}
  virtual bool _HasSuspendedIdleWork() const { return false; }

protected:
  // A target reached through the preferred-handler rule: the preferred handler, or
  // the looper itself when there is none.
  virtual BHandler* ResolvePreferred();

private:
  struct Envelope {
    std::unique_ptr<BMessage> message;
    BHandler* target = nullptr;
    bool preferred = false;
  };

  status_t Enqueue(const BMessage& message, BHandler* target, bool preferred, bool atFront = false);

  mutable std::mutex fQueueLock;
  std::deque<Envelope> fQueue;
  std::vector<BHandler*> fHandlers;
  BHandler* fPreferred = nullptr;
  BMessage* fCurrentMessage = nullptr;
  std::unique_ptr<BMessage> fDetached;
  bool fCurrentDetached = false;

  std::recursive_timed_mutex fLock;
  std::atomic<int32> fLockCount{0};
  std::atomic<std::thread::id> fOwner{};
  std::atomic<bool> fRunning{false};
  std::atomic<bool> fQuitting{false};
  // How many modal loops this looper is suspended in (its holder's thread runs them).
  std::atomic<int32> fSuspended{0};

  bool IsSuspendedHere() const { return _IsSuspended() && _IsHeldHere(); }
};
