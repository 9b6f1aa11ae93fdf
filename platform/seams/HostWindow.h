// The seam between a BWindow and the display layer's window: the display layer
// shows the backing image and turns its input into calls on the client.
#pragma once

#include <memory>
#include <string>

#include "Accessible.h"
#include "Message.h"
#include "Painter.h"
#include "Rect.h"

class BView;

class HostWindowClient {
public:
  virtual ~HostWindowClient() = default;

  // The window's root view, whose children a screen reader sees inside the window.
  virtual BView* HostRootView() = 0;

  // `what` is B_MOUSE_DOWN, B_MOUSE_UP or B_MOUSE_MOVED; the point is in window
  // coordinates.
  virtual void HostMouse(uint32 what, BPoint where, uint32 buttons, uint32 modifiers,
                         int32 clicks) = 0;
  virtual void HostWheel(float dx, float dy) = 0;
  // `what` is B_KEY_DOWN or B_KEY_UP; bytes is the key's UTF-8 character or one of
  // the key codes (B_LEFT_ARROW ...).
  virtual void HostKey(uint32 what, const std::string& bytes, int32 key, int32 rawChar,
                       uint32 modifiers, bool repeat) = 0;
  virtual void HostResized(float width, float height) = 0;
  // The backing image was made anew (the window moved to a screen of another scale).
  virtual void HostNeedsRedraw() = 0;
  virtual void HostMoved(BPoint leftTop) = 0;
  virtual void HostCloseRequested() = 0;
  virtual void HostActivated(bool active) = 0;
  // An input method message (B_INPUT_METHOD_EVENT) for the focus view.
  virtual void HostInputMethod(const BMessage& message) = 0;
  // Where the focus view's caret is, in window coordinates, for the input method.
  virtual BRect HostCaretRect() = 0;
  virtual bool HostAcceptsInputMethod() = 0;
  // A drop at a window point: files as "refs", text as "text/plain".
  virtual void HostDrop(const BMessage& message, BPoint where) = 0;
  virtual void HostDragMoved(const BMessage* message, BPoint where, bool inside) = 0;
  // The tool tip of the view at a window point (or of the nearest view around it that
  // has one); empty for none.
  virtual std::string HostToolTipAt(BPoint where) = 0;
};

enum host_window_flags : uint32 {
  HOST_CLOSABLE = 0x1,
  HOST_RESIZABLE = 0x2,
  HOST_ZOOMABLE = 0x4,
  HOST_MODAL = 0x8,
  HOST_NO_FRAME = 0x10,
  // Shown without taking the focus from the window the user is typing in.
  HOST_AVOID_FOCUS = 0x20,
};

class HostWindow {
public:
  virtual ~HostWindow() = default;

  virtual void SetTitle(const char* title) = 0;
  // The content area in screen coordinates (inclusive).
  virtual void SetFrame(BRect frame) = 0;
  virtual void SetFlags(uint32 hostFlags) = 0;
  virtual void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Activate() = 0;
  virtual bool IsActive() const = 0;
  virtual void Minimize(bool minimize) = 0;

  // The backing image's painter, valid until Flush.
  virtual Painter* BeginPainting() = 0;
  // Shows the changed part of the backing image.
  virtual void Flush(BRect dirty) = 0;
  virtual status_t SaveImage(const char* pngPath) = 0;
  virtual rgb_color PixelAt(int32 x, int32 y) = 0;

  virtual void SetCursor(const void* cursor) = 0;
  // The focus view's caret moved or its acceptance of input methods changed.
  virtual void InputMethodStateChanged() = 0;
  // The focus view took the input method's composition as it stood: the input
  // method forgets it and starts afresh.
  virtual void ResetInputMethod() = 0;
  // Starts a drag of the message with an outline of the rectangle (window
  // coordinates); returns once the drag is over.
  virtual void StartDrag(const BMessage& message, BRect outline, BPoint grab) = 0;

  // Screen readers: a view's description changed (offsets as in accessible_event), or
  // the view left the window. Cheap when nobody listens.
  virtual void AccessibleEvent(const BView*, accessible_event, int32, int32) {}
  virtual void AccessibleViewRemoved(const BView*) {}
  // What a screen reader says of the window after its title.
  virtual void SetAccessibleDescription(const char*) {}

  // A view's tool tip changed: a tip on the screen shows the new text, or goes.
  virtual void ToolTipChanged() {}
};
