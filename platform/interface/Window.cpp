/*
 * Ties a tree of views to a window of the platform. The host calls HostClient, which records the
 * pointer and activation at once and posts the rest as messages; DispatchMessage later hands these
 * to the views. Drawing goes the other way: _Invalidate and _Flushed gather areas and ask the
 * dispatcher for a pass, and UpdateIfNeeded then draws and flushes them. Size and position live in
 * fFrame, which changes either by a call here, which tells the host, or by the host's report,
 * which doesn't go back to it. The window holds plain pointers to the focus, mouse and grab views,
 * and _ViewRemoved must clear them before a view goes.
 */
#include "Window.h"

#include <algorithm>
#include <cstring>

#include "AppDefs.h"
#include "Application.h"
#include "Button.h"
#include "Dispatcher.h"
#include "InterfaceBackend.h"
#include "MenuBar.h"
#include "OS.h"
#include "View.h"

// Asks the window to draw everything again (its host's image was made anew).
const uint32 kRedrawAll = '_RDA';

// Turns the host window's input into messages in the window's queue, so that input
// waits, like everything else, while the window is busy.
class BWindow::HostClient : public HostWindowClient {
public:
  explicit HostClient(BWindow* window) : fWindow(window) {}

  BView* HostRootView() override { return fWindow->fTopView.get(); }

  void HostMouse(uint32 what, BPoint where, uint32 buttons, uint32 modifiers, int32 clicks) override
  {
    // Recorded ahead of the queue, so _GetMouse can tell the current pointer while earlier
    // messages still wait.
    fWindow->fMousePoint = where;
    fWindow->fMouseButtons = buttons;
    BMessage message(what);
    message.AddInt64("when", system_time());
    message.AddPoint("where", where);
    message.AddPoint("screen_where", fWindow->ConvertToScreen(where));
    message.AddInt32("buttons", static_cast<int32>(buttons));
    message.AddInt32("modifiers", static_cast<int32>(modifiers));
    if (what == B_MOUSE_DOWN)
      message.AddInt32("clicks", clicks);
    fWindow->PostMessage(&message);
  }

  void HostWheel(float dx, float dy) override
  {
    BMessage message(B_MOUSE_WHEEL_CHANGED);
    message.AddInt64("when", system_time());
    message.AddFloat("be:wheel_delta_x", dx);
    message.AddFloat("be:wheel_delta_y", dy);
    fWindow->PostMessage(&message);
  }

  void HostKey(uint32 what, const std::string& bytes, int32 key, int32 rawChar, uint32 modifiers,
               bool repeat) override
  {
    // A key that yields no bytes is dropped; it also keeps bytes[0] below meaningful.
    if (bytes.empty())
      return;
    BMessage message(what);
    message.AddInt64("when", system_time());
    message.AddInt32("modifiers", static_cast<int32>(modifiers));
    message.AddInt32("key", key);
    message.AddInt32("raw_char", rawChar);
    // Holds just the first byte; "bytes" carries the whole sequence.
    message.AddInt8("byte", static_cast<int8>(bytes[0]));
    message.AddString("bytes", bytes);
    if (repeat)
      message.AddInt32("be:key_repeat", 1);
    fWindow->PostMessage(&message);
  }

  void HostResized(float width, float height) override
  {
    // fFrame isn't touched yet: the layout changes when HandleResize gets the message in its turn.
    BMessage message(B_WINDOW_RESIZED);
    message.AddFloat("width", width);
    message.AddFloat("height", height);
    fWindow->PostMessage(&message);
  }

  void HostNeedsRedraw() override { fWindow->PostMessage(kRedrawAll); }

  void HostMoved(BPoint leftTop) override
  {
    BMessage message(B_WINDOW_MOVED);
    message.AddPoint("where", leftTop);
    fWindow->PostMessage(&message);
  }

  void HostCloseRequested() override
  {
    // The window manager was asked for no close box; one that shows it anyway gets a
    // beep for an answer.
    if ((fWindow->fFlags & B_NOT_CLOSABLE) == 0)
      fWindow->PostMessage(B_QUIT_REQUESTED);
    else
      beep();
  }

  void HostActivated(bool active) override
  {
    // Set at once because _SuspendedIdle needs it while the queue isn't being handled.
    fWindow->fHostActive = active;
    BMessage message(B_WINDOW_ACTIVATED);
    message.AddBool("active", active);
    fWindow->PostMessage(&message);
  }

  void HostInputMethod(const BMessage& message) override
  {
    BMessage copy(message);
    fWindow->PostMessage(&copy, nullptr);
  }

  BRect HostCaretRect() override
  {
    BView* focus = fWindow->fFocus;
    if (focus == nullptr)
      return BRect();
    // The view gives its caret in its own coordinates, and the host wants those of the window.
    BPoint origin = focus->_OriginInWindow();
    return focus->InputMethodCaret().OffsetByCopy(origin.x, origin.y);
  }

  bool HostAcceptsInputMethod() override
  {
    BView* focus = fWindow->fFocus;
    return focus != nullptr && (focus->Flags() & B_INPUT_METHOD_AWARE) != 0;
  }

  void HostDrop(const BMessage& message, BPoint where) override
  {
    BMessage drop(message);
    drop.SetDropped(fWindow->ConvertToScreen(where));
    // The window position travels in its own field, by which DispatchMessage tells a drop from
    // outside and HandleDrop finds the target.
    drop.AddPoint("_pn_drop_where_", where);
    fWindow->PostMessage(&drop);
  }

  void HostDragMoved(const BMessage* message, BPoint where, bool) override
  {
    fWindow->fMousePoint = where;
    BMessage moved(B_MOUSE_MOVED);
    moved.AddInt64("when", system_time());
    moved.AddPoint("where", where);
    // A drag counts as a move with the primary button held.
    moved.AddInt32("buttons", B_PRIMARY_MOUSE_BUTTON);
    moved.AddInt32("modifiers", static_cast<int32>(modifiers()));
    if (message != nullptr)
      moved.AddMessage("be:drag_message", message);
    fWindow->PostMessage(&moved);
  }

  std::string HostToolTipAt(BPoint where) override
  {
    // Asked on the display's thread between messages. A window that another thread
    // holds for long shows no tip rather than one read while it changes; one
    // suspended under an alert on this thread is read as it stands.
    const status_t locked = fWindow->LockWithTimeout(50000);
    // B_WOULD_BLOCK goes on without the lock, so the release below depends on B_OK. Other failures
    // give an empty tip.
    if (locked != B_OK && locked != B_WOULD_BLOCK)
      return std::string();
    std::string tip;
    // The nearest view with a text wins, from the one under the pointer outward. Parent() ends the
    // walk before the top view, whose own text counts just where no other view lies under the
    // pointer.
    for (BView* view = fWindow->fTopView->_ViewAt(where); view != nullptr && tip.empty();
         view = view->Parent())
      tip = view->ToolTipText();
    if (locked == B_OK)
      fWindow->Unlock();
    return tip;
  }

private:
  BWindow* fWindow;
};

namespace {

uint32 host_flags(window_type type, uint32 flags)
{
  // The window's flags forbid while the host's permit, so flags of 0 give a window that can be
  // closed, resized and zoomed.
  uint32 host = 0;
  if ((flags & B_NOT_CLOSABLE) == 0)
    host |= HOST_CLOSABLE;
  if ((flags & B_NOT_RESIZABLE) == 0)
    host |= HOST_RESIZABLE;
  if ((flags & B_NOT_ZOOMABLE) == 0)
    host |= HOST_ZOOMABLE;
  // A window that avoids the focus holds up no other: it cannot be modal.
  if (type == B_MODAL_WINDOW && (flags & B_AVOID_FOCUS) == 0)
    host |= HOST_MODAL;
  if (type == B_BORDERED_WINDOW || type == B_UNTYPED_WINDOW)
    host |= HOST_NO_FRAME;
  if (flags & B_AVOID_FOCUS)
    host |= HOST_AVOID_FOCUS;
  return host;
}

} // namespace

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32 workspace)
    : BLooper(title), fTitle(title != nullptr ? title : ""), fType(type), fFlags(flags),
      fWorkspaces(workspace), fFrame(frame)
{
  // The client comes first because the host is created with a pointer to it.
  fClient = std::make_unique<HostClient>(this);
  fHost = interface_backend()->CreateHostWindow(fClient.get());
  fHost->SetTitle(fTitle.c_str());
  fHost->SetFlags(host_flags(type, flags));
  fHost->SetFrame(fFrame);

  // The view that holds all others. It starts at (0,0), so its coordinates are those of the
  // window.
  fTopView = std::make_unique<BView>(Bounds(), nullptr, B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
  fTopView->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
  fTopView->AttachTree(this);

  // The platform's standard editing keys reach the focus view unless a menu or the
  // program claims them.
  const struct {
    uint32 key;
    uint32 what;
  } editing[] = {{'x', B_CUT}, {'c', B_COPY}, {'v', B_PASTE}, {'a', B_SELECT_ALL}};
  for (const auto& entry : editing)
    AddShortcut(entry.key, B_COMMAND_KEY, new BMessage(entry.what), nullptr);
  // Without an application the window is listed nowhere and gets no quit shortcut.
  if (be_app != nullptr) {
    AddShortcut('q', B_COMMAND_KEY, new BMessage(B_QUIT_REQUESTED), be_app);
    be_app->_AddWindow(this, this);
  }
}

BWindow::~BWindow()
{
  if (be_app != nullptr)
    be_app->_RemoveWindow(this);
  // The order matters: detaching the views calls _ViewRemoved, which still tells the host, so the
  // views go before it. With the focus cleared first, that call reports no change of input method.
  fFocus = nullptr;
  fTopView.reset();
  fHost.reset();
}

void BWindow::FrameResized(float, float) {}

void BWindow::FrameMoved(BPoint) {}

void BWindow::WindowActivated(bool) {}

bool BWindow::QuitRequested()
{
  return true;
}

void BWindow::Quit()
{
  // A second call does nothing, so the application gets its quit message from this window at most
  // once.
  if (fQuitDone)
    return;
  fQuitDone = true;
  if (fHost)
    fHost->Hide();
  // One level of hiding, however often Show or Hide was called before.
  fShowLevel = 1;
  if (be_app != nullptr) {
    be_app->_RemoveWindow(this);
    if (fFlags & B_QUIT_ON_WINDOW_CLOSE)
      be_app->PostMessage(B_QUIT_REQUESTED);
  }
  // Last, so that the steps above still have a whole window to work with.
  BLooper::Quit();
}

void BWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
  // Just messages aimed at the window itself are sorted here; those for another handler go
  // straight to BLooper.
  if (message != nullptr && handler == this) {
    switch (message->what) {
    case B_MOUSE_DOWN:
    case B_MOUSE_UP:
    case B_MOUSE_MOVED:
      HandleMouse(message);
      return;
    case B_KEY_DOWN:
    case B_KEY_UP:
      HandleKey(message);
      return;
    case B_MOUSE_WHEEL_CHANGED:
      // The wheel carries no position, so it goes to the view the pointer was last seen in and is
      // dropped if there is none.
      if (fMouseView != nullptr)
        fMouseView->MessageReceived(message);
      return;
    case B_WINDOW_RESIZED: {
      float width = 0, height = 0;
      message->FindFloat("width", &width);
      message->FindFloat("height", &height);
      HandleResize(width, height);
      return;
    }
    case kRedrawAll:
      // Marks the area and returns; the drawing follows in the next idle pass.
      _Invalidate(Bounds());
      return;
    case B_WINDOW_MOVED: {
      BPoint where;
      message->FindPoint("where", &where);
      // Taken over without telling the host. After MoveTo the frame is already there, and the
      // message just makes FrameMoved run from the queue.
      fFrame.OffsetTo(where);
      FrameMoved(where);
      return;
    }
    case B_WINDOW_ACTIVATED: {
      // Only the latest change counts: a window activated and deactivated again
      // before it got to either (a window shown and covered at once) does nothing.
      if (_HasQueued(B_WINDOW_ACTIVATED))
        return;
      bool active = false;
      message->FindBool("active", &active);
      HandleActivated(active);
      return;
    }
    default:
      if (message->WasDropped() && message->HasPoint("_pn_drop_where_")) {
        HandleDrop(message);
        return;
      }
      break;
    }
  }
  BLooper::DispatchMessage(message, handler);
}

void BWindow::HandleActivated(bool active)
{
  // Activate and the host can both report the same change; the hooks run for the first of them.
  if (active == fActive)
    return;
  fActive = active;
  WindowActivated(active);
  // Children are read after their parent's hook, so those the hook added are told too. Views
  // waiting on the stack are held by plain pointers, so a hook must not delete them.
  std::vector<BView*> stack{fTopView.get()};
  while (!stack.empty()) {
    BView* view = stack.back();
    stack.pop_back();
    view->WindowActivated(active);
    for (int32 i = 0; i < view->CountChildren(); i++)
      stack.push_back(view->ChildAt(i));
  }
}

void BWindow::MessageReceived(BMessage* message)
{
  BLooper::MessageReceived(message);
}

void BWindow::AddChild(BView* child, BView* before)
{
  fTopView->AddChild(child, before);
}

bool BWindow::RemoveChild(BView* child)
{
  return fTopView->RemoveChild(child);
}

int32 BWindow::CountChildren() const
{
  return fTopView->CountChildren();
}

BView* BWindow::ChildAt(int32 index) const
{
  return fTopView->ChildAt(index);
}

BView* BWindow::FindView(const char* name) const
{
  return fTopView->FindView(name);
}

BView* BWindow::FindView(BPoint point) const
{
  BView* view = fTopView->_ViewAt(point);
  // The top view is internal; a point on the bare window gives null.
  return view == fTopView.get() ? nullptr : view;
}

void BWindow::Show()
{
  // The first Show starts the message loop. A window that has quit isn't started again.
  if (!IsRunning() && !fQuitDone)
    Run();
  // Levels add up: after two calls to Hide on a visible window, the second Show brings it back.
  fShowLevel--;
  if (fShowLevel == 0) {
    fHost->Show();
    _Invalidate(Bounds());
    // A window that avoids the focus leaves it where the user is typing.
    if ((fFlags & B_AVOID_FOCUS) == 0)
      Activate(true);
  }
}

void BWindow::Hide()
{
  fShowLevel++;
  // Just the step from shown to hidden reaches the host; further calls only count.
  if (fShowLevel == 1)
    fHost->Hide();
}

void BWindow::Activate(bool active)
{
  // The host is asked to activate but not to deactivate; that goes just to the window's own queue.
  // A hidden window always gets `active` as false.
  if (active && !IsHidden())
    fHost->Activate();
  BMessage message(B_WINDOW_ACTIVATED);
  message.AddBool("active", active && !IsHidden());
  PostMessage(&message);
}

void BWindow::Minimize(bool minimize)
{
  fMinimized = minimize;
  fHost->Minimize(minimize);
}

BRect BWindow::Bounds() const
{
  return BRect(0, 0, fFrame.Width(), fFrame.Height());
}

void BWindow::MoveBy(float dx, float dy)
{
  MoveTo(BPoint(fFrame.left + dx, fFrame.top + dy));
}

void BWindow::MoveTo(BPoint where)
{
  if (where == fFrame.LeftTop())
    return;
  fFrame.OffsetTo(where);
  // The frame is set first because ApplyFrameToHost reads it. FrameMoved runs later, when the
  // posted message is handled.
  ApplyFrameToHost();
  BMessage message(B_WINDOW_MOVED);
  message.AddPoint("where", where);
  PostMessage(&message);
}

void BWindow::ResizeBy(float dx, float dy)
{
  ResizeTo(fFrame.Width() + dx, fFrame.Height() + dy);
}

void BWindow::ResizeTo(float width, float height)
{
  // std::clamp needs a lower bound that isn't above the upper one, hence the inner max. With
  // limits that cross, the minimum wins: 200 and 100 give a width of 200.
  width = std::clamp(width, fMinWidth, std::max(fMinWidth, fMaxWidth));
  height = std::clamp(height, fMinHeight, std::max(fMinHeight, fMaxHeight));
  float dw = width - fFrame.Width();
  float dh = height - fFrame.Height();
  if (dw == 0 && dh == 0)
    return;
  fFrame.right += dw;
  fFrame.bottom += dh;
  // The views are laid out before the call returns. The posted message then normally finds no
  // difference in HandleResize and just brings the FrameResized hook.
  fTopView->ResizeInternal(dw, dh);
  ApplyFrameToHost();
  _Invalidate(Bounds());
  BMessage message(B_WINDOW_RESIZED);
  message.AddFloat("width", width);
  message.AddFloat("height", height);
  PostMessage(&message);
}

void BWindow::HandleResize(float width, float height)
{
  // A size from the host is taken as it is, neither clamped to the limits nor sent back.
  float dw = width - fFrame.Width();
  float dh = height - fFrame.Height();
  if (dw != 0 || dh != 0) {
    fFrame.right += dw;
    fFrame.bottom += dh;
    fTopView->ResizeInternal(dw, dh);
    _Invalidate(Bounds());
  }
  FrameResized(width, height);
}

void BWindow::ApplyFrameToHost()
{
  fHost->SetFrame(fFrame);
}

void BWindow::CenterOnScreen()
{
  BRect screen = main_screen_frame();
  // On a screen from 0 to 1919, a window with a Width() of 319 starts at (1919 - 319) / 2 = 800.
  MoveTo(BPoint(screen.left + (screen.Width() - fFrame.Width()) / 2,
                screen.top + (screen.Height() - fFrame.Height()) / 2));
}

void BWindow::SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight)
{
  // Binds later calls to ResizeTo; the present size is left as it is here.
  fMinWidth = minWidth;
  fMaxWidth = maxWidth;
  fMinHeight = minHeight;
  fMaxHeight = maxHeight;
  fHost->SetSizeLimits(minWidth, maxWidth, minHeight, maxHeight);
}

void BWindow::GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight,
                            float* maxHeight) const
{
  if (minWidth != nullptr)
    *minWidth = fMinWidth;
  if (maxWidth != nullptr)
    *maxWidth = fMaxWidth;
  if (minHeight != nullptr)
    *minHeight = fMinHeight;
  if (maxHeight != nullptr)
    *maxHeight = fMaxHeight;
}

BPoint BWindow::ConvertToScreen(BPoint point) const
{
  return point + fFrame.LeftTop();
}

BPoint BWindow::ConvertFromScreen(BPoint point) const
{
  return point - fFrame.LeftTop();
}

BRect BWindow::ConvertToScreen(BRect rect) const
{
  return rect.OffsetByCopy(fFrame.left, fFrame.top);
}

BRect BWindow::ConvertFromScreen(BRect rect) const
{
  return rect.OffsetByCopy(-fFrame.left, -fFrame.top);
}

void BWindow::SetTitle(const char* title)
{
  fTitle = title != nullptr ? title : "";
  SetName(fTitle.c_str());
  fHost->SetTitle(fTitle.c_str());
}

void BWindow::SetAccessibleDescription(const char* description)
{
  const std::string text = description != nullptr ? description : "";
  if (text == fAccessibleDescription)
    return;
  fAccessibleDescription = text;
  fHost->SetAccessibleDescription(fAccessibleDescription.c_str());
}

void BWindow::SetFlags(uint32 flags)
{
  fFlags = flags;
  fHost->SetFlags(host_flags(fType, flags));
}

void BWindow::HandleMouse(BMessage* message)
{
  BPoint where;
  message->FindPoint("where", &where);
  int32 buttons = 0;
  message->FindInt32("buttons", &buttons);
  BView* under = fTopView->_ViewAt(where);
  // A pointer outside the top view, as when a drag leaves the window, still needs a view to report
  // to.
  if (under == nullptr)
    under = fTopView.get();
  BMessage dragged;
  // A drag begun by this window comes before one carried in the message. `dragged` is declared out
  // here because `drag` may point to it until the end.
  const BMessage* drag = fDragMessage.get();
  if (drag == nullptr && message->FindMessage("be:drag_message", &dragged) == B_OK)
    drag = &dragged;
  // Rewrites the message in the view's coordinates before its hook runs. It starts from the
  // captured `where`, not from the field it replaces, so it can be called for one view after
  // another.
  auto local = [&](BView* view) {
    BPoint point = where - view->_OriginInWindow();
    message->RemoveName("be:view_where");
    message->AddPoint("be:view_where", point);
    message->ReplacePoint("where", point);
    return point;
  };

  switch (message->what) {
  case B_MOUSE_DOWN:
    // The pressed view gets the moves and the release, wherever the pointer goes, until no button
    // is held.
    fGrabView = under;
    fMouseView = under;
    under->MouseDown(local(under));
    break;
  case B_MOUSE_UP: {
    BView* target = fGrabView != nullptr ? fGrabView : under;
    // With two buttons down, the first release leaves one held and the grab stays. The grab and
    // mask are cleared before the hook, so a mask set in MouseUp lasts.
    if (buttons == 0) {
      fGrabView = nullptr;
      target->_ClearEventMask();
    }
    target->MouseUp(local(target));
    break;
  }
  case B_MOUSE_MOVED: {
    // While grabbed, a view hears just inside or outside; entering and leaving are worked out
    // again at the first move after the release.
    if (fGrabView != nullptr) {
      bool inside = fGrabView->_FrameInWindow().Contains(where);
      fGrabView->MouseMoved(local(fGrabView), inside ? B_INSIDE_VIEW : B_OUTSIDE_VIEW, drag);
      break;
    }
    if (under != fMouseView) {
      if (fMouseView != nullptr)
        fMouseView->MouseMoved(local(fMouseView), B_EXITED_VIEW, drag);
      // Changed between the two hooks: the old view leaves before the new one is entered. The
      // cursor is set last and so takes in one that the new view chose on entry.
      fMouseView = under;
      under->MouseMoved(local(under), B_ENTERED_VIEW, drag);
      _UpdateCursor();
    } else {
      under->MouseMoved(local(under), B_INSIDE_VIEW, drag);
    }
    break;
  }
  default:
    break;
  }
}

void BWindow::HandleDrop(BMessage* message)
{
  BPoint where;
  message->FindPoint("_pn_drop_where_", &where);
  // The field has done its work and is taken out before a view sees the message.
  message->RemoveName("_pn_drop_where_");
  BView* target = fTopView->_ViewAt(where);
  // A drop that hits no view but the top one belongs to the window.
  if (target == nullptr || target == fTopView.get()) {
    MessageReceived(message);
    return;
  }
  target->MessageReceived(message);
}

void BWindow::SetPulseRate(bigtime_t rate)
{
  fPulseRate = rate;
  // Counted from now. A rate of 0 or less turns the pulse off, as Pulse then returns at once.
  fNextPulse = system_time() + rate;
  if (rate > 0)
    Dispatcher::RequestDispatch(rate);
}

void BWindow::Pulse()
{
  if (fPulseRate <= 0 || IsHidden())
    return;
  bigtime_t now = system_time();
  // Idle passes come for other reasons too. With 200000 still to go, a pass for just that rest is
  // requested.
  if (now < fNextPulse) {
    Dispatcher::RequestDispatch(fNextPulse - now);
    return;
  }
  // Counted from this pulse and not from the missed time, so a late one isn't followed by a burst.
  fNextPulse = now + fPulseRate;
  std::vector<BView*> stack{fTopView.get()};
  bool wanted = false;
  // Stops at the first view that wants a pulse. If there is none, no further pass is requested,
  // and an otherwise idle window isn't woken.
  while (!stack.empty() && !wanted) {
    BView* view = stack.back();
    stack.pop_back();
    wanted = (view->Flags() & B_PULSE_NEEDED) != 0;
    for (int32 i = 0; i < view->CountChildren(); i++)
      stack.push_back(view->ChildAt(i));
  }
  if (!wanted)
    return;
  fTopView->_PulseTree();
  Dispatcher::RequestDispatch(fPulseRate);
}

void BWindow::UpdateIfNeeded()
{
  // The dirty area is kept, not dropped, and is drawn once updates are enabled and the window is
  // visible.
  if (fUpdatesDisabled > 0 || IsHidden())
    return;
  if (fDirty.IsValid()) {
    Painter* painter = fHost->BeginPainting();
    // Moved aside and cleared before drawing, so what a Draw hook invalidates is kept for the next
    // pass.
    fUpdateRect = fDirty;
    fDirty = BRect();
    fTopView->_DrawTree(fUpdateRect, painter);
    fFlushPending = fFlushPending | fUpdateRect;
    fUpdateRect = BRect();
  }
  // Also covers what _Flushed reported, which is painted already and needs no drawing.
  if (fFlushPending.IsValid()) {
    BRect dirty = fFlushPending;
    fFlushPending = BRect();
    fHost->Flush(dirty);
  }
}

void BWindow::EnableUpdates()
{
  // Calls nest, and one too many does no harm. When the last one is undone, a pass is requested
  // for the area that piled up.
  if (fUpdatesDisabled > 0)
    fUpdatesDisabled--;
  if (fUpdatesDisabled == 0 && fDirty.IsValid())
    Dispatcher::RequestDispatch();
}

void BWindow::_Idle()
{
  // The pulse goes first, so what it invalidates is drawn in the same pass.
  Pulse();
  UpdateIfNeeded();
}

void BWindow::_SuspendedIdle()
{
  // An alert is open over the window: it follows the display's activation (the queued
  // activation messages find it done) and draws, but handles nothing else.
  if (fHostActive.has_value())
    HandleActivated(*fHostActive && !IsHidden());
  UpdateIfNeeded();
}

bool BWindow::_HasSuspendedIdleWork() const
{
  return _HasIdleWork() || (fHostActive.has_value() && *fHostActive != fActive && !IsHidden());
}

bool BWindow::_HasIdleWork() const
{
  if (IsHidden())
    return false;
  // Must match the conditions in UpdateIfNeeded: reporting work that it then declines would leave
  // that work pending for good.
  return (fDirty.IsValid() && fUpdatesDisabled == 0) || fFlushPending.IsValid();
}

BHandler* BWindow::ResolvePreferred()
{
  // The focus view comes before the looper's own choice.
  if (fFocus != nullptr)
    return fFocus;
  return BLooper::ResolvePreferred();
}

void BWindow::_SetFocus(BView* view)
{
  if (view == fFocus)
    return;
  BView* old = fFocus;
  // Changed before the old view is told: its MakeFocus(false) would otherwise find itself still in
  // focus and clear the new one. The new view's MakeFocus isn't called, as the request normally
  // comes from there.
  fFocus = view;
  if (old != nullptr)
    old->MakeFocus(false);
  fHost->InputMethodStateChanged();
  if (view != nullptr)
    view->_AccessibleEvent(B_ACCESSIBLE_FOCUS_CHANGED);
}

void BWindow::_Invalidate(BRect windowRect)
{
  BRect rect = windowRect & Bounds();
  if (!rect.IsValid())
    return;
  // One rectangle collects everything, so two small areas in opposite corners redraw all that lies
  // between.
  fDirty = fDirty | rect;
  Dispatcher::RequestDispatch();
}

void BWindow::_Flushed(BRect windowRect)
{
  if (!windowRect.IsValid())
    return;
  fFlushPending = fFlushPending | windowRect;
  Dispatcher::RequestDispatch();
}

void BWindow::_ViewRemoved(BView* view)
{
  // DetachTree calls this for each view of a subtree, so a pointer to a nested view is cleared
  // too. The focus is dropped without MakeFocus, since the view is on its way out.
  if (fHost)
    fHost->AccessibleViewRemoved(view);
  if (fFocus == view) {
    fFocus = nullptr;
    if (fHost)
      fHost->InputMethodStateChanged();
  }
  if (fMouseView == view)
    fMouseView = nullptr;
  if (fGrabView == view)
    fGrabView = nullptr;
  if (static_cast<BView*>(fKeyMenuBar) == view)
    fKeyMenuBar = nullptr;
  if (static_cast<BView*>(fDefaultButton) == view)
    fDefaultButton = nullptr;
}

void BWindow::_GetMouse(BPoint* windowPoint, uint32* buttons, bool checkQueue)
{
  if (checkQueue) {
    // A view that tracks the mouse in a loop moves and resizes things meanwhile:
    // show them as they are before waiting for the pointer.
    UpdateIfNeeded();
    // Lets the host deliver waiting input, by which HostMouse brings the recorded point and
    // buttons up to date.
    if (AppBackend* backend = app_backend())
      backend->ProcessPending();
    // Their positions are covered by the recorded point; presses and releases stay queued.
    _RemoveMessages(B_MOUSE_MOVED);
  }
  *windowPoint = fMousePoint;
  *buttons = fMouseButtons;
}

void BWindow::_StartDrag(const BMessage& message, BRect windowRect, BPoint grab)
{
  // Held just while StartDrag runs, so HandleMouse can pass it to the views the pointer crosses in
  // that time.
  fDragMessage = std::make_unique<BMessage>(message);
  fHost->StartDrag(message, windowRect, grab);
  fDragMessage.reset();
}

void BWindow::_UpdateCursor()
{
  // The view's cursor comes first, then the application's; the host gets null if neither is set.
  const void* cursor = nullptr;
  if (fMouseView != nullptr)
    cursor = fMouseView->_Cursor();
  if (cursor == nullptr && be_app != nullptr)
    cursor = be_app->Cursor();
  fHost->SetCursor(cursor);
}
