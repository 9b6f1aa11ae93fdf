/*
 * Runs the program's life: Init sets up the backend, be_app and the system clipboard, Run queues
 * B_READY_TO_RUN and enters the backend's loop, and the destructor takes everything down again.
 * The application's own messages reach the hooks through DispatchMessage, where a quit request
 * ends the loop only once QuitRequested has closed the windows. fWindows holds the windows in the
 * order they registered, newest last, and the closing of windows relies on that order.
 */
#include "Application.h"

#include <algorithm>

#include "AppDefs.h"
#include "Clipboard.h"
#include "Dispatcher.h"

BApplication* be_app = nullptr;

namespace {

std::string sDesktopId;

} // namespace

void set_app_desktop_id(const char* id)
{
  sDesktopId = id != nullptr ? id : "";
}

const char* app_desktop_id()
{
  return sDesktopId.c_str();
}

BApplication::BApplication(const char* signature) : BLooper(signature)
{
  Init(signature);
}

BApplication::BApplication(const char* signature, status_t* error) : BLooper(signature)
{
  Init(signature);
  if (error != nullptr)
    *error = B_OK;
}

void BApplication::Init(const char* signature)
{
  fSignature = signature != nullptr ? signature : "";
  app_backend_factory factory = get_app_backend_factory();
  // Without a registered factory the basic backend serves, so fBackend is set either way.
  fBackend = factory != nullptr ? factory() : make_basic_app_backend();
  set_app_backend(fBackend.get());
  be_app = this;
  fClipboard = std::make_unique<BClipboard>("system");
  be_clipboard = fClipboard.get();
}

BApplication::~BApplication()
{
  // Windows that are still open go with the application.
  while (!fWindows.empty()) {
    BLooper* looper = fWindows.back().looper;
    // Taken off the list before Quit, so the loop comes to its end whether or not the window
    // removes itself.
    fWindows.pop_back();
    looper->Lock();
    looper->Quit();
  }
  // Windows whose deletion was scheduled are deleted here, while the backend still exists; those
  // still locked are left.
  Dispatcher::CollectGarbage();
  Dispatcher::Unregister(this);
  if (be_app == this)
    be_app = nullptr;
  if (be_clipboard == fClipboard.get())
    be_clipboard = nullptr;
  fClipboard.reset();
  // Backend last: the windows' host objects belong to it.
  set_app_backend(nullptr);
  fBackend.reset();
}

thread_id BApplication::Run()
{
  _Start();
  // Returns when the backend's loop ends, which Quit asks for.
  fBackend->Run();
  fRunning = false;
  Dispatcher::Unregister(this);
  return 1;
}

void BApplication::_Start()
{
  // A second call while running must not queue another B_READY_TO_RUN.
  if (fRunning)
    return;
  fRunning = true;
  // ReadyToRun comes before anything posted earlier (the constructor's own messages).
  BMessage ready(B_READY_TO_RUN);
  _PostAtFront(ready);
  BLooper::Run();
}

void BApplication::Quit()
{
  fRunning = false;
  if (fBackend)
    fBackend->Quit();
}

bool BApplication::QuitRequested()
{
  // A window that cannot be locked here waits for an alert: none is asked now, and
  // the program stays.
  for (const WindowEntry& entry : fWindows) {
    // All locks are tried before the first window is asked, so that one found busy now does not
    // leave the others already closed.
    if (!entry.looper->Lock())
      return false;
    entry.looper->Unlock();
  }
  // Newest first, as the windows were stacked; a window may close others meanwhile.
  std::vector<WindowEntry> windows = fWindows;
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    // The copy may hold a window that has gone since, so its pointer is only compared, and its
    // looper is not touched unless the window is still listed.
    auto stillOpen = std::find_if(fWindows.begin(), fWindows.end(),
                                  [&](const WindowEntry& e) { return e.window == it->window; });
    if (stillOpen == fWindows.end())
      continue;
    BLooper* looper = it->looper;
    if (!looper->Lock())
      return false;
    // Windows closed before a refusal stay closed: with A, B and C open, C closes, B refuses and A
    // is not asked.
    if (!looper->QuitRequested()) {
      looper->Unlock();
      return false;
    }
    // Called with the lock held and not followed by Unlock, since the looper may no longer be
    // there.
    looper->Quit();
  }
  return true;
}

void BApplication::DispatchMessage(BMessage* message, BHandler* handler)
{
  if (handler == this && message != nullptr) {
    switch (message->what) {
    case B_READY_TO_RUN:
      if (!fReady) {
        // Set before the hook, so IsLaunching is already false inside ReadyToRun and a repeated
        // message does not run it again.
        fReady = true;
        ReadyToRun();
      }
      return;
    case B_ABOUT_REQUESTED:
      AboutRequested();
      return;
    case B_QUIT_REQUESTED:
      if (QuitRequested())
        Quit();
      return;
    default:
      break;
    }
  }
  BLooper::DispatchMessage(message, handler);
}

void BApplication::MessageReceived(BMessage* message)
{
  BLooper::MessageReceived(message);
}

int32 BApplication::CountWindows() const
{
  return static_cast<int32>(fWindows.size());
}

BWindow* BApplication::WindowAt(int32 index) const
{
  if (index < 0 || index >= CountWindows())
    return nullptr;
  return fWindows[index].window;
}

void BApplication::SetCursor(const void* cursor)
{
  // Keeps the pointer, not a copy, so the cursor data must outlive its use here.
  fCursor = cursor;
  if (fBackend)
    fBackend->SetCursor(cursor);
  for (const WindowEntry& entry : fWindows)
    entry.looper->_CursorChanged();
}

void BApplication::_AddWindow(BWindow* window, BLooper* looper)
{
  fWindows.push_back(WindowEntry{window, looper});
}

void BApplication::_RemoveWindow(BWindow* window)
{
  // Removing a window that is not listed does nothing, as when the destructor has already taken it
  // off.
  fWindows.erase(std::remove_if(fWindows.begin(), fWindows.end(),
                                [window](const WindowEntry& e) { return e.window == window; }),
                 fWindows.end());
}
