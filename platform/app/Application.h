// The application: the looper that owns the event loop, knows every window and
// decides when the program quits.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AppBackend.h"
#include "Looper.h"

class BClipboard;
class BWindow;

// The name the desktop knows the program by: its desktop entry's file name without
// ".desktop". Docks and launchers match the windows to the entry by it. Said before the
// application is made; empty (the command's name stands in) until then.
void set_app_desktop_id(const char* id);
const char* app_desktop_id();

class BApplication : public BLooper {
public:
  explicit BApplication(const char* signature);
  BApplication(const char* signature, status_t* error);
  ~BApplication() override;

  // Delivers ReadyToRun first, then whatever was posted before, and returns once the
  // application has quit.
  thread_id Run() override;
  // Ends the loop; the object stays alive for its creator to delete.
  void Quit() override;
  // Asks every window (QuitRequested, then Quit); false as soon as one refuses, and
  // at once while a window waits for an alert (its lock is not to be had).
  bool QuitRequested() override;
  virtual void ReadyToRun() {}
  virtual void AboutRequested() {}
  void DispatchMessage(BMessage* message, BHandler* handler) override;
  void MessageReceived(BMessage* message) override;

  int32 CountWindows() const;
  BWindow* WindowAt(int32 index) const;
  void SetCursor(const void* cursor);
  const void* Cursor() const { return fCursor; }
  const char* Signature() const { return fSignature.c_str(); }
  bool IsLaunching() const { return !fReady; }

  // Kit internals: windows register themselves. The looper is the same object as
  // the window, given separately so that this layer needs no window class.
  void _AddWindow(BWindow* window, BLooper* looper);
  void _RemoveWindow(BWindow* window);
  // Starts delivering messages without entering the loop (tests pump instead).
  void _Start();
  AppBackend* _Backend() const { return fBackend.get(); }

private:
  struct WindowEntry {
    BWindow* window;
    BLooper* looper;
  };

  void Init(const char* signature);

  std::string fSignature;
  std::unique_ptr<AppBackend> fBackend;
  std::unique_ptr<BClipboard> fClipboard;
  std::vector<WindowEntry> fWindows;
  const void* fCursor = nullptr;
  bool fReady = false;
  bool fRunning = false;
};

extern BApplication* be_app;
