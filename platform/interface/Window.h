// A window: a looper with a tree of views, a backing image they draw into and a host
// window on the display that shows it and feeds it input.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HostWindow.h"
#include "Looper.h"
#include "Rect.h"

class BButton;
class BMenuBar;
class BView;

enum window_type {
  B_UNTYPED_WINDOW = 0,
  B_TITLED_WINDOW = 1,
  B_MODAL_WINDOW = 3,
  B_DOCUMENT_WINDOW = 11,
  B_BORDERED_WINDOW = 20,
  B_FLOATING_WINDOW = 21,
};

enum : uint32 {
  B_NOT_MOVABLE = 0x00000001,
  B_NOT_CLOSABLE = 0x00000020,
  B_NOT_ZOOMABLE = 0x00000040,
  B_NOT_MINIMIZABLE = 0x00004000,
  B_NOT_RESIZABLE = 0x00000002,
  B_NOT_H_RESIZABLE = 0x00000004,
  B_NOT_V_RESIZABLE = 0x00000008,
  B_AVOID_FRONT = 0x00000080,
  B_AVOID_FOCUS = 0x00002000,
  B_WILL_ACCEPT_FIRST_CLICK = 0x00000010,
  B_OUTLINE_RESIZE = 0x00001000,
  B_NO_WORKSPACE_ACTIVATION = 0x00000100,
  B_NOT_ANCHORED_ON_ACTIVATE = 0x00020000,
  B_ASYNCHRONOUS_CONTROLS = 0x00080000,
  B_QUIT_ON_WINDOW_CLOSE = 0x00100000,
};

enum : uint32 {
  B_CURRENT_WORKSPACE = 0,
  B_ALL_WORKSPACES = 0xffffffff,
};

class BWindow : public BLooper {
public:
  BWindow(BRect frame, const char* title, window_type type, uint32 flags,
          uint32 workspace = B_CURRENT_WORKSPACE);
  ~BWindow() override;

  // Hooks.
  virtual void FrameResized(float newWidth, float newHeight);
  virtual void FrameMoved(BPoint newPosition);
  virtual void WindowActivated(bool active);
  virtual void MenusBeginning() {}
  virtual void MenusEnded() {}
  bool QuitRequested() override;
  void Quit() override;
  void DispatchMessage(BMessage* message, BHandler* handler) override;
  void MessageReceived(BMessage* message) override;

  // Views.
  void AddChild(BView* child, BView* before = nullptr);
  bool RemoveChild(BView* child);
  int32 CountChildren() const;
  BView* ChildAt(int32 index) const;
  BView* FindView(const char* name) const;
  BView* FindView(BPoint point) const;
  BView* CurrentFocus() const { return fFocus; }
  BView* LastMouseMovedView() const { return fMouseView; }

  // Showing.
  virtual void Show();
  virtual void Hide();
  bool IsHidden() const { return fShowLevel > 0; }
  void Activate(bool active = true);
  bool IsActive() const { return fActive; }
  void Minimize(bool minimize);
  bool IsMinimized() const { return fMinimized; }

  // Geometry, in screen coordinates for the frame.
  BRect Bounds() const;
  BRect Frame() const { return fFrame; }
  void MoveBy(float dx, float dy);
  void MoveTo(BPoint where);
  void MoveTo(float x, float y) { MoveTo(BPoint(x, y)); }
  void ResizeBy(float dx, float dy);
  void ResizeTo(float width, float height);
  void CenterOnScreen();
  void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight);
  void GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight, float* maxHeight) const;
  BPoint ConvertToScreen(BPoint point) const;
  BPoint ConvertFromScreen(BPoint point) const;
  BRect ConvertToScreen(BRect rect) const;
  BRect ConvertFromScreen(BRect rect) const;

  const char* Title() const { return fTitle.c_str(); }
  void SetTitle(const char* title);
  // What a screen reader says of the window after its title (the week it shows).
  void SetAccessibleDescription(const char* description);
  const char* AccessibleDescription() const { return fAccessibleDescription.c_str(); }
  window_type Type() const { return fType; }
  uint32 Flags() const { return fFlags; }
  void SetFlags(uint32 flags);
  uint32 Workspaces() const { return fWorkspaces; }
  void SetWorkspaces(uint32 workspaces) { fWorkspaces = workspaces; }

  // Keyboard shortcuts: the key with B_COMMAND_KEY (Control) and the given modifiers
  // sends the message (owned by the window from then on) to the target, or to the
  // window when there is none.
  void AddShortcut(uint32 key, uint32 modifiers, BMessage* message);
  void AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target);
  void RemoveShortcut(uint32 key, uint32 modifiers);
  bool HasShortcut(uint32 key, uint32 modifiers) const;

  // The menu bar whose items' shortcuts the window answers: the first one attached.
  BMenuBar* KeyMenuBar() const { return fKeyMenuBar; }
  void SetKeyMenuBar(BMenuBar* bar) { fKeyMenuBar = bar; }
  // The button that Enter presses, wherever the focus is.
  BButton* DefaultButton() const { return fDefaultButton; }
  void SetDefaultButton(BButton* button) { fDefaultButton = button; }

  // Pulse: every view with B_PULSE_NEEDED gets Pulse() at this interval.
  void SetPulseRate(bigtime_t rate);
  bigtime_t PulseRate() const { return fPulseRate; }

  void UpdateIfNeeded();
  void DisableUpdates() { fUpdatesDisabled++; }
  void EnableUpdates();
  void Flush() const {}
  void Sync() const {}
  bool NeedsUpdate() const { return fDirty.IsValid(); }

  // Kit internals (views, the display layer, the testing layer).
  HostWindow* _Host() const { return fHost.get(); }
  BView* _TopView() const { return fTopView.get(); }
  void _SetFocus(BView* view);
  void _Invalidate(BRect windowRect);
  void _Flushed(BRect windowRect);
  // The rectangle being redrawn (window coordinates), invalid outside an update.
  BRect _UpdateClip() const { return fUpdateRect; }
  void _ViewRemoved(BView* view);
  void _Navigate(bool backwards);
  // F6: the focus moves to the first navigable view of the next (or previous) group of
  // views marked B_NAVIGABLE_JUMP. False when the window has no such group.
  bool _NavigateGroups(bool backwards);
  // A plain Escape that no view took: the window gets B_CANCEL, which a dialog answers
  // as its Cancel (BWindow itself does nothing with it).
  void _Cancel();
  void _GetMouse(BPoint* windowPoint, uint32* buttons, bool checkQueue);
  void _StartDrag(const BMessage& message, BRect windowRect, BPoint grab);
  const BMessage* _DragMessage() const { return fDragMessage.get(); }
  void _UpdateCursor();
  void _CursorChanged() override { _UpdateCursor(); }
  void _Idle() override;
  bool _HasIdleWork() const override;
  void _SuspendedIdle() override;
  bool _HasSuspendedIdleWork() const override;
  BHandler* ResolvePreferred() override;

private:
  class HostClient;
  struct Shortcut {
    uint32 key;
    uint32 modifiers;
    std::unique_ptr<BMessage> message;
    BHandler* target;
    bool toWindow;
  };

  void HandleActivated(bool active);
  void HandleResize(float width, float height);
  void HandleMouse(BMessage* message);
  void HandleKey(BMessage* message);
  void HandleDrop(BMessage* message);
  bool HandleShortcut(BMessage* message);
  bool HandleMenuKey(BMessage* message);
  bool HandleNavigationKey(BMessage* message);
  bool HandleGroupKey(BMessage* message);
  bool HandleMnemonic(BMessage* message);
  void ApplyFrameToHost();
  void Pulse();

  std::string fTitle;
  std::string fAccessibleDescription;
  window_type fType;
  uint32 fFlags;
  uint32 fWorkspaces;
  BRect fFrame;
  std::unique_ptr<HostClient> fClient;
  std::unique_ptr<HostWindow> fHost;
  std::unique_ptr<BView> fTopView;
  BView* fFocus = nullptr;
  BView* fMouseView = nullptr;
  BView* fGrabView = nullptr;
  int32 fShowLevel = 1;
  bool fActive = false;
  // What the display last said about the window's activation (none yet: nothing).
  std::optional<bool> fHostActive;
  bool fMinimized = false;
  bool fQuitDone = false;
  BRect fDirty;
  BRect fFlushPending;
  BRect fUpdateRect;
  int32 fUpdatesDisabled = 0;
  std::vector<Shortcut> fShortcuts;
  BMenuBar* fKeyMenuBar = nullptr;
  BButton* fDefaultButton = nullptr;
  bigtime_t fPulseRate = 500000;
  bigtime_t fNextPulse = 0;
  float fMinWidth = 0, fMaxWidth = 32768, fMinHeight = 0, fMaxHeight = 32768;
  BPoint fMousePoint;
  uint32 fMouseButtons = 0;
  std::unique_ptr<BMessage> fDragMessage;
};
