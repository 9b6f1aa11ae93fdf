/*
 * Keeps a tree of views in step with the window that holds it: geometry, visibility, focus, hit
 * testing and the notice of what must be drawn again. A view added to an attached parent is
 * attached with its subtree, and a removed one is detached before the link to its parent is cut,
 * since window coordinates come from walking up the parents. Changes of place, size or visibility
 * don't paint; they add rectangles to the window's dirty area, which the window draws later.
 * Layout runs down the tree, as a resized view passes the change in size to its children, which
 * move their edges by their follow rules.
 */
#include "View.h"

#include <algorithm>
#include <cstring>

#include "AppDefs.h"
#include "Message.h"
#include "Window.h"

namespace {

// How far an edge moves when the parent grows by `delta`, by its follow rule.
float edge_shift(uint32 rule, float delta)
{
  // For a growth of 10, a far edge moves 10, a centred edge 5 and an edge with another rule stays
  // put.
  switch (rule) {
  case pn_follow::kFar:
    return delta;
  case pn_follow::kCenter:
    return delta / 2;
  default:
    return 0;
  }
}

// The parts of `from` outside `hole` (at most four rectangles).
void subtract(const BRect& from, const BRect& hole, std::vector<BRect>* out)
{
  // The bands above and below take the full width and the side pieces just the height of the cut,
  // so the results never overlap. Both edges belong to a rectangle, hence the steps of 1:
  // (0,0,9,9) without (3,3,5,5) leaves (0,0,9,2), (0,6,9,9), (0,3,2,5) and (6,3,9,5).
  BRect cut = from & hole;
  if (!cut.IsValid()) {
    out->push_back(from);
    return;
  }
  if (cut.top > from.top)
    out->push_back(BRect(from.left, from.top, from.right, cut.top - 1));
  if (cut.bottom < from.bottom)
    out->push_back(BRect(from.left, cut.bottom + 1, from.right, from.bottom));
  if (cut.left > from.left)
    out->push_back(BRect(from.left, cut.top, cut.left - 1, cut.bottom));
  if (cut.right < from.right)
    out->push_back(BRect(cut.right + 1, cut.top, from.right, cut.bottom));
}

} // namespace

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BHandler(name), fFrame(frame), fResizingMode(resizingMode), fFlags(flags)
{
}

BView::~BView()
{
  // RemoveChild detaches the whole subtree while the links are intact; a view that has a window
  // but no parent, such as the window's top view, must detach itself. The derived part of this
  // object is already gone here, so its own overrides of the detach hooks aren't reached; a view
  // that needs them has to be removed before it is deleted.
  if (fParent != nullptr)
    fParent->RemoveChild(this);
  else if (fWindow != nullptr)
    DetachTree();
  while (!fChildren.empty()) {
    // The child is taken off the list and loses its parent first; otherwise its destructor would
    // call RemoveChild on this view in the middle of the loop.
    BView* child = fChildren.back();
    fChildren.pop_back();
    child->fParent = nullptr;
    delete child;
  }
}

void BView::Draw(BRect) {}

void BView::MouseDown(BPoint) {}

void BView::MouseUp(BPoint) {}

void BView::MouseMoved(BPoint, uint32, const BMessage*) {}

void BView::KeyDown(const char* bytes, int32 numBytes)
{
  // Tab moves the focus on to the next navigable view, Shift-Tab back; Escape goes to
  // the window.
  if (fWindow != nullptr && numBytes == 1 && bytes[0] == B_TAB) {
    // Stays 0 when there is no current message or it has no modifiers, and the key then counts as
    // a plain Tab.
    int32 mods = 0;
    if (BMessage* current = fWindow->CurrentMessage())
      current->FindInt32("modifiers", &mods);
    // Tab together with Command, Control or Option is left alone.
    if ((mods & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) == 0)
      fWindow->_Navigate((mods & B_SHIFT_KEY) != 0);
  } else if (fWindow != nullptr && numBytes == 1 && bytes[0] == B_ESCAPE) {
    fWindow->_Cancel();
  }
}

void BView::KeyUp(const char*, int32) {}

void BView::FrameResized(float, float) {}

void BView::FrameMoved(BPoint) {}

void BView::WindowActivated(bool) {}

void BView::MakeFocus(bool focus)
{
  if (fWindow == nullptr)
    return;
  // Giving up the focus counts just for the view that has it, so a late MakeFocus(false) can't
  // take the focus from another view.
  if (focus)
    fWindow->_SetFocus(this);
  else if (fWindow->CurrentFocus() == this)
    fWindow->_SetFocus(nullptr);
}

void BView::MessageReceived(BMessage* message)
{
  BHandler::MessageReceived(message);
}

void BView::Show()
{
  // A flag, not a count: one Show undoes any number of Hide calls, unlike the window's own Show
  // and Hide.
  if (!fHidden)
    return;
  fHidden = false;
  Invalidate();
}

void BView::Hide()
{
  if (fHidden)
    return;
  // The parent has to repaint the area that the view uncovers.
  if (fWindow != nullptr && fParent != nullptr)
    fWindow->_Invalidate(_FrameInWindow());
  fHidden = true;
  if (fWindow != nullptr && IsFocus())
    MakeFocus(false);
}

bool BView::IsHidden() const
{
  // A view whose own flag is clear still counts as hidden under a hidden ancestor or in a hidden
  // window.
  for (const BView* view = this; view != nullptr; view = view->fParent) {
    if (view->fHidden)
      return true;
  }
  return fWindow != nullptr && fWindow->IsHidden();
}

bool BView::IsFocus() const
{
  return fWindow != nullptr && fWindow->CurrentFocus() == this;
}

void BView::SetFlags(uint32 flags)
{
  fFlags = flags;
}

void BView::AddChild(BView* child, BView* before)
{
  // A view that has a parent is refused without notice; it must be removed there first.
  if (child == nullptr || child->fParent != nullptr || child == this)
    return;
  // When `before` is null or no child of this view, find gives the end and the child is appended,
  // which puts it on top for _ViewAt.
  auto position = std::find(fChildren.begin(), fChildren.end(), before);
  fChildren.insert(position, child);
  // Set before AttachTree, which picks the child's next handler from its parent.
  child->fParent = this;
  if (fWindow != nullptr) {
    child->AttachTree(fWindow);
    child->Invalidate();
  }
}

bool BView::RemoveChild(BView* child)
{
  if (child == nullptr || child->fParent != this)
    return false;
  // The area is worked out while the child still has its parent, because ToWindow climbs through
  // it. The child isn't deleted: it belongs to the caller from here on.
  if (fWindow != nullptr) {
    fWindow->_Invalidate(child->_FrameInWindow());
    child->DetachTree();
  }
  fChildren.erase(std::find(fChildren.begin(), fChildren.end(), child));
  child->fParent = nullptr;
  return true;
}

bool BView::RemoveSelf()
{
  if (fParent != nullptr)
    return fParent->RemoveChild(this);
  return false;
}

BView* BView::ChildAt(int32 index) const
{
  if (index < 0 || index >= CountChildren())
    return nullptr;
  return fChildren[index];
}

BView* BView::NextSibling() const
{
  if (fParent == nullptr)
    return nullptr;
  auto& siblings = fParent->fChildren;
  auto it = std::find(siblings.begin(), siblings.end(), this);
  return it == siblings.end() || it + 1 == siblings.end() ? nullptr : *(it + 1);
}

BView* BView::PreviousSibling() const
{
  if (fParent == nullptr)
    return nullptr;
  auto& siblings = fParent->fChildren;
  auto it = std::find(siblings.begin(), siblings.end(), this);
  return it == siblings.begin() || it == siblings.end() ? nullptr : *(it - 1);
}

BView* BView::Parent() const
{
  // The window's own top view is no one's parent as far as callers can tell.
  if (fParent != nullptr && fWindow != nullptr && fParent == fWindow->_TopView())
    return nullptr;
  return fParent;
}

BView* BView::FindView(const char* name) const
{
  if (name == nullptr)
    return nullptr;
  // Depth first: a child's name is tested before its descendants, and those before the next
  // sibling. The view itself isn't tested.
  for (BView* child : fChildren) {
    if (child->Name() != nullptr && std::strcmp(child->Name(), name) == 0)
      return child;
    if (BView* found = child->FindView(name))
      return found;
  }
  return nullptr;
}

void BView::AttachTree(BWindow* window)
{
  // AttachedToWindow runs from the parent down, AllAttached from the deepest views up, so a view
  // in AllAttached finds its children attached.
  fWindow = window;
  window->AddHandler(this);
  // Children of the top view pass unhandled messages straight to the window, leaving the top view
  // out of the chain.
  SetNextHandler(fParent != nullptr && fParent != window->_TopView()
                     ? fParent
                     : static_cast<BHandler*>(window));
  AttachedToWindow();
  // A child added by AttachedToWindow is attached already.
  for (size_t i = 0; i < fChildren.size(); i++) {
    if (fChildren[i]->fWindow != window)
      fChildren[i]->AttachTree(window);
  }
  AllAttached();
}

void BView::DetachTree()
{
  for (BView* child : fChildren)
    child->DetachTree();
  // A view that was never attached, or is detached already, gets no hooks.
  if (fWindow == nullptr)
    return;
  // The hooks run while Window() still answers. The window then drops its own pointers to the view
  // before the link is cut.
  DetachedFromWindow();
  AllDetached();
  fWindow->_ViewRemoved(this);
  fWindow->RemoveHandler(this);
  fWindow = nullptr;
}

void BView::_SetWindow(BWindow* window)
{
  if (window != nullptr)
    AttachTree(window);
  else
    DetachTree();
}

BRect BView::Bounds() const
{
  // With the frame (10,10,110,60) scrolled to (0,30), the bounds are (0,30,100,80).
  return BRect(fScrollOrigin.x, fScrollOrigin.y, fScrollOrigin.x + fFrame.Width(),
               fScrollOrigin.y + fFrame.Height());
}

void BView::MoveBy(float dx, float dy)
{
  if (dx == 0 && dy == 0)
    return;
  // Both the place left and the place taken need drawing, so the area is reported before and after
  // the frame changes.
  if (fWindow != nullptr)
    fWindow->_Invalidate(_FrameInWindow());
  fFrame.OffsetBy(dx, dy);
  if (fWindow != nullptr)
    fWindow->_Invalidate(_FrameInWindow());
  if (fFlags & B_FRAME_EVENTS)
    FrameMoved(fFrame.LeftTop());
}

void BView::MoveTo(BPoint where)
{
  MoveBy(where.x - fFrame.left, where.y - fFrame.top);
}

void BView::ResizeBy(float dx, float dy)
{
  if (dx == 0 && dy == 0)
    return;
  // Reports the old area; ResizeInternal reports the new one, so a shrinking view also uncovers
  // what lay beneath.
  if (fWindow != nullptr)
    fWindow->_Invalidate(_FrameInWindow());
  ResizeInternal(dx, dy);
}

void BView::ResizeTo(float width, float height)
{
  ResizeBy(width - fFrame.Width(), height - fFrame.Height());
}

void BView::ResizeInternal(float dx, float dy)
{
  fFrame.right += dx;
  fFrame.bottom += dy;
  // Children are laid out before FrameResized, which thus sees them in place. The index loop copes
  // with a hook that adds children, where an iterator could go stale.
  for (size_t i = 0; i < fChildren.size(); i++)
    fChildren[i]->_ParentResized(dx, dy);
  if (fWindow != nullptr)
    fWindow->_Invalidate(_FrameInWindow());
  if (fFlags & B_FRAME_EVENTS)
    FrameResized(fFrame.Width(), fFrame.Height());
}

void BView::_ParentResized(float dx, float dy)
{
  uint32 mode = fResizingMode;
  // Four bits for each edge, from the lowest: left, right, top, bottom. When the parent grows by
  // 20, near left and far right widen the view by 20, while two far edges move it by 20 and keep
  // its width.
  float left = edge_shift(mode & 0xf, dx);
  float right = edge_shift((mode >> 4) & 0xf, dx);
  float top = edge_shift((mode >> 8) & 0xf, dy);
  float bottom = edge_shift((mode >> 12) & 0xf, dy);
  if (left != 0 || top != 0) {
    fFrame.OffsetBy(left, top);
    if (fFlags & B_FRAME_EVENTS)
      FrameMoved(fFrame.LeftTop());
  }
  // OffsetBy has moved the right and bottom edges too, so only the difference is left to add. A
  // plain move reports no area of its own, since the resized ancestor or the window reports its
  // whole area.
  float growX = right - left;
  float growY = bottom - top;
  if (growX != 0 || growY != 0)
    ResizeInternal(growX, growY);
}

void BView::ScrollTo(BPoint where)
{
  // Also ends the exchange when a scroll bar answers by setting the origin it was just told.
  if (where == fScrollOrigin)
    return;
  // Children move along without a change to their frames, because ConvertToParent subtracts this
  // origin.
  fScrollOrigin = where;
  Invalidate();
  for (BView* bar : fScrollBars) {
    if (bar != nullptr)
      bar->_TargetScrolled(this, where);
  }
}

void BView::_SetScrollBar(orientation direction, BView* bar)
{
  fScrollBars[direction == B_VERTICAL ? 1 : 0] = bar;
}

BView* BView::_ScrollBarView(orientation direction) const
{
  return fScrollBars[direction == B_VERTICAL ? 1 : 0];
}

void BView::_TargetScrolled(BView*, BPoint) {}

void BView::GetPreferredSize(float* width, float* height)
{
  if (width != nullptr)
    *width = fFrame.Width();
  if (height != nullptr)
    *height = fFrame.Height();
}

void BView::ResizeToPreferred()
{
  float width = 0, height = 0;
  GetPreferredSize(&width, &height);
  ResizeTo(width, height);
}

void BView::ScrollBy(float dx, float dy)
{
  ScrollTo(BPoint(fScrollOrigin.x + dx, fScrollOrigin.y + dy));
}

BPoint BView::ConvertToParent(BPoint point) const
{
  // With the frame at (10,10) and a scroll origin of (0,30), the point (5,40) becomes (15,20);
  // ConvertFromParent turns it back.
  return point - fScrollOrigin + fFrame.LeftTop();
}

BPoint BView::ConvertFromParent(BPoint point) const
{
  return point - fFrame.LeftTop() + fScrollOrigin;
}

BRect BView::ConvertToParent(BRect rect) const
{
  // Conversion is a pure shift, so where the origin lands tells how far to move a rectangle; its
  // size stays the same.
  BPoint shift = ConvertToParent(B_ORIGIN);
  return rect.OffsetByCopy(shift.x, shift.y);
}

BRect BView::ConvertFromParent(BRect rect) const
{
  BPoint shift = ConvertFromParent(B_ORIGIN);
  return rect.OffsetByCopy(shift.x, shift.y);
}

BPoint BView::ToWindow(BPoint point) const
{
  BPoint result = point;
  for (const BView* view = this; view != nullptr; view = view->fParent)
    result = view->ConvertToParent(result);
  return result;
}

BRect BView::ToWindow(BRect rect) const
{
  BPoint shift = ToWindow(B_ORIGIN);
  return rect.OffsetByCopy(shift.x, shift.y);
}

BPoint BView::_OriginInWindow() const
{
  return ToWindow(B_ORIGIN);
}

BRect BView::_FrameInWindow() const
{
  // Not clipped: the result may reach beyond the ancestors or the window.
  return ToWindow(Bounds());
}

BPoint BView::ConvertToScreen(BPoint point) const
{
  BPoint inWindow = ToWindow(point);
  return fWindow != nullptr ? fWindow->ConvertToScreen(inWindow) : inWindow;
}

BPoint BView::ConvertFromScreen(BPoint point) const
{
  BPoint inWindow = fWindow != nullptr ? fWindow->ConvertFromScreen(point) : point;
  return inWindow - _OriginInWindow();
}

BRect BView::ConvertToScreen(BRect rect) const
{
  BPoint shift = ConvertToScreen(B_ORIGIN);
  return rect.OffsetByCopy(shift.x, shift.y);
}

BRect BView::ConvertFromScreen(BRect rect) const
{
  BPoint shift = ConvertFromScreen(B_ORIGIN);
  return rect.OffsetByCopy(shift.x, shift.y);
}

void BView::GetMouse(BPoint* location, uint32* buttons, bool checkMessageQueue)
{
  BPoint windowPoint;
  uint32 held = 0;
  if (fWindow != nullptr)
    fWindow->_GetMouse(&windowPoint, &held, checkMessageQueue);
  if (location != nullptr)
    *location = windowPoint - _OriginInWindow();
  if (buttons != nullptr)
    *buttons = held;
}

status_t BView::SetMouseEventMask(uint32 mask, uint32)
{
  // Replaces the earlier mask. The window clears it when the last mouse button is released.
  fMouseMask = mask;
  return B_OK;
}

std::vector<BRect> BView::_VisibleRegion() const
{
  std::vector<BRect> region;
  if (fWindow == nullptr || IsHidden())
    return region;
  BRect visible = _FrameInWindow();
  // Being inside the parent isn't enough, as the parent may itself stick out of its own parent.
  for (const BView* view = fParent; view != nullptr; view = view->fParent)
    visible = visible & view->_FrameInWindow();
  if (!visible.IsValid())
    return region;
  region.push_back(visible);
  if (fFlags & B_DRAW_ON_CHILDREN)
    return region;
  // Children cover their part of the parent (unless they let it show through).
  for (const BView* child : fChildren) {
    // The child's own flag is enough here, since IsHidden has already ruled out hidden ancestors.
    if (child->fHidden || child->fViewColor == B_TRANSPARENT_COLOR)
      continue;
    BRect hole = child->_FrameInWindow();
    std::vector<BRect> rest;
    // A hole can split several pieces, so they are gathered in a new list. The region ends up
    // empty when children cover it all.
    for (const BRect& piece : region)
      subtract(piece, hole, &rest);
    region.swap(rest);
  }
  return region;
}

BView* BView::_ViewAt(BPoint windowPoint)
{
  // A point outside the frame rules out the whole subtree, so the part of a child beyond its
  // parent can't be hit.
  if (fHidden || !_FrameInWindow().Contains(windowPoint))
    return nullptr;
  // Later children lie on top.
  for (auto it = fChildren.rbegin(); it != fChildren.rend(); ++it) {
    if (BView* found = (*it)->_ViewAt(windowPoint))
      return found;
  }
  return this;
}

void BView::_CollectNavigable(std::vector<BView*>* views)
{
  if (fHidden)
    return;
  // B_NAVIGABLE_JUMP only marks a group (a box around an entry); it takes no focus.
  if (fFlags & B_NAVIGABLE)
    views->push_back(this);
  for (BView* child : fChildren)
    child->_CollectNavigable(views);
}

void BView::_PulseTree()
{
  if (fHidden)
    return;
  if (fFlags & B_PULSE_NEEDED)
    Pulse();
  for (size_t i = 0; i < fChildren.size(); i++)
    fChildren[i]->_PulseTree();
}

void BView::Invalidate()
{
  Invalidate(Bounds());
}

void BView::Invalidate(BRect rect)
{
  if (fWindow == nullptr)
    return;
  // Clipped to the view's frame here and to the window's bounds in _Invalidate.
  fWindow->_Invalidate(ToWindow(rect) & _FrameInWindow());
}

void BView::SetViewCursor(const void* cursor, bool)
{
  // The pointer itself is kept, so the cursor data must outlive its use here.
  fCursor = cursor;
  if (fWindow != nullptr)
    fWindow->_UpdateCursor();
}

void BView::DragMessage(BMessage* message, BRect dragRect, BHandler*)
{
  if (fWindow == nullptr || message == nullptr)
    return;
  BPoint grab;
  uint32 buttons = 0;
  // Without consulting the queue: the grab point is the pointer position already recorded, not one
  // from input still pending.
  GetMouse(&grab, &buttons, false);
  fWindow->_StartDrag(*message, ToWindow(dragRect), ToWindow(grab));
}

void BView::SetInputMethodCaret(BRect caret)
{
  // Kept even without the focus, but the host is told just for the focus view, the one
  // HostCaretRect asks.
  fCaret = caret;
  if (fWindow != nullptr && IsFocus() && fWindow->_Host() != nullptr)
    fWindow->_Host()->InputMethodStateChanged();
}

void BView::ResetInputMethod()
{
  // Also for a view that has just lost the focus: what it composed was its own.
  if (fWindow != nullptr && fWindow->_Host() != nullptr)
    fWindow->_Host()->ResetInputMethod();
}
