// A rectangle of a window that draws itself and takes input. Views form a tree
// inside their window; a view owns its children. Frame is in the parent's coordinates,
// Bounds in the view's own (moved by scrolling).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Accessible.h"
#include "Font.h"
#include "GraphicsDefs.h"
#include "Handler.h"
#include "InterfaceDefs.h"
#include "Picture.h"
#include "Rect.h"

class BMessage;
class BScrollBar;
class BWindow;
class Painter;
struct paint_style;

enum {
  B_POINTER_EVENTS = 0x00000001,
  B_KEYBOARD_EVENTS = 0x00000002,
};

enum {
  B_LOCK_WINDOW_FOCUS = 0x00000001,
  B_SUSPEND_VIEW_FOCUS = 0x00000002,
  B_NO_POINTER_HISTORY = 0x00000004,
  B_FULL_POINTER_HISTORY = 0x00000008,
};

class BView : public BHandler {
public:
  BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
  ~BView() override;

  // Hooks.
  virtual void AttachedToWindow() {}
  virtual void AllAttached() {}
  virtual void DetachedFromWindow() {}
  virtual void AllDetached() {}
  virtual void Draw(BRect updateRect);
  virtual void DrawAfterChildren(BRect) {}
  virtual void MouseDown(BPoint where);
  virtual void MouseUp(BPoint where);
  virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
  virtual void KeyDown(const char* bytes, int32 numBytes);
  virtual void KeyUp(const char* bytes, int32 numBytes);
  virtual void FrameResized(float newWidth, float newHeight);
  virtual void FrameMoved(BPoint newPosition);
  virtual void MakeFocus(bool focus = true);
  virtual void WindowActivated(bool active);
  virtual void Pulse() {}
  virtual void MessageReceived(BMessage* message) override;
  virtual void Show();
  virtual void Hide();
  virtual void SetFlags(uint32 flags);
  virtual void SetResizingMode(uint32 mode) { fResizingMode = mode; }
  virtual void ScrollTo(BPoint where);
  virtual void SetViewColor(rgb_color color);
  virtual void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
  // The size the view would like (controls compute theirs); by default its own.
  virtual void GetPreferredSize(float* width, float* height);
  virtual void ResizeToPreferred();

  // Hierarchy.
  void AddChild(BView* child, BView* before = nullptr);
  bool RemoveChild(BView* child);
  bool RemoveSelf();
  int32 CountChildren() const { return static_cast<int32>(fChildren.size()); }
  BView* ChildAt(int32 index) const;
  BView* NextSibling() const;
  BView* PreviousSibling() const;
  BView* Parent() const;
  BView* FindView(const char* name) const;
  BWindow* Window() const { return fWindow; }
  // The scroll bar of that orientation whose target is this view, if any.
  BScrollBar* ScrollBar(orientation direction) const;

  // Geometry.
  BRect Frame() const { return fFrame; }
  BRect Bounds() const;
  void MoveBy(float dx, float dy);
  void MoveTo(BPoint where);
  void MoveTo(float x, float y) { MoveTo(BPoint(x, y)); }
  void ResizeBy(float dx, float dy);
  void ResizeTo(float width, float height);
  void ScrollTo(float x, float y) { ScrollTo(BPoint(x, y)); }
  void ScrollBy(float dx, float dy);
  uint32 ResizingMode() const { return fResizingMode; }
  uint32 Flags() const { return fFlags; }
  bool IsHidden() const;
  bool IsFocus() const;
  const char* Name() const { return BHandler::Name(); }

  BPoint ConvertToParent(BPoint point) const;
  BPoint ConvertFromParent(BPoint point) const;
  BRect ConvertToParent(BRect rect) const;
  BRect ConvertFromParent(BRect rect) const;
  BPoint ConvertToScreen(BPoint point) const;
  BPoint ConvertFromScreen(BPoint point) const;
  BRect ConvertToScreen(BRect rect) const;
  BRect ConvertFromScreen(BRect rect) const;
  // The pointer in this view's coordinates and the buttons held. With the queue
  // consulted, pending input is taken in first (a tracking loop sees the pointer move).
  void GetMouse(BPoint* location, uint32* buttons, bool checkMessageQueue = true);
  status_t SetMouseEventMask(uint32 mask, uint32 options = 0);

  // Drawing state.
  rgb_color ViewColor() const { return fViewColor; }
  void SetViewColor(uchar red, uchar green, uchar blue, uchar alpha = 255)
  {
    SetViewColor(make_color(red, green, blue, alpha));
  }
  void SetHighColor(rgb_color color);
  void SetHighColor(uchar red, uchar green, uchar blue, uchar alpha = 255)
  {
    SetHighColor(make_color(red, green, blue, alpha));
  }
  rgb_color HighColor() const { return fHighColor; }
  void SetLowColor(rgb_color color);
  void SetLowColor(uchar red, uchar green, uchar blue, uchar alpha = 255)
  {
    SetLowColor(make_color(red, green, blue, alpha));
  }
  rgb_color LowColor() const { return fLowColor; }
  void SetDrawingMode(drawing_mode mode);
  drawing_mode DrawingMode() const { return fDrawingMode; }
  void SetPenSize(float size);
  float PenSize() const { return fPenSize; }
  void GetFont(BFont* font) const;
  void SetFontSize(float size);
  float StringWidth(const char* string) const;
  float StringWidth(const char* string, int32 length) const;
  void GetFontHeight(font_height* height) const;
  void MovePenTo(BPoint where);
  void MovePenTo(float x, float y) { MovePenTo(BPoint(x, y)); }
  void MovePenBy(float dx, float dy);
  BPoint PenLocation() const { return fPenLocation; }
  void SetViewCursor(const void* cursor, bool sync = true);
  // The short text the display shows while the pointer rests on the view (null or
  // empty for none). A view that names what lies under the pointer sets it as the
  // pointer moves; a tip on the screen follows at once.
  void SetToolTip(const char* text);
  const char* ToolTipText() const { return fToolTip.c_str(); }

  // Drawing; every call paints into the window's backing image at once (clipped to
  // the view) or, between BeginPicture and EndPicture, into the picture.
  void DrawString(const char* string, escapement_delta* delta = nullptr);
  void DrawString(const char* string, int32 length, escapement_delta* delta = nullptr);
  void DrawString(const char* string, BPoint where, escapement_delta* delta = nullptr);
  void DrawString(const char* string, int32 length, BPoint where,
                  escapement_delta* delta = nullptr);
  void FillRect(BRect rect, pattern fill = B_SOLID_HIGH);
  void StrokeRect(BRect rect, pattern fill = B_SOLID_HIGH);
  void StrokeLine(BPoint to, pattern fill = B_SOLID_HIGH);
  void StrokeLine(BPoint from, BPoint to, pattern fill = B_SOLID_HIGH);
  void FillTriangle(BPoint p1, BPoint p2, BPoint p3, pattern fill = B_SOLID_HIGH);
  void StrokeTriangle(BPoint p1, BPoint p2, BPoint p3, pattern fill = B_SOLID_HIGH);
  void FillEllipse(BRect rect, pattern fill = B_SOLID_HIGH);
  void StrokeEllipse(BRect rect, pattern fill = B_SOLID_HIGH);
  void FillRoundRect(BRect rect, float xRadius, float yRadius, pattern fill = B_SOLID_HIGH);
  void StrokeRoundRect(BRect rect, float xRadius, float yRadius, pattern fill = B_SOLID_HIGH);
  void InvertRect(BRect rect);
  void BeginPicture(BPicture* picture);
  BPicture* EndPicture();
  void DrawPicture(const BPicture* picture);
  void DrawPicture(const BPicture* picture, BPoint where);

  // Schedules Draw for the rectangle (the whole view when not given).
  void Invalidate();
  void Invalidate(BRect rect);
  void Flush() const {}
  void Sync() const {}

  // The view starts a drag of a copy of the message; the rectangle (view coordinates)
  // outlines what is dragged.
  void DragMessage(BMessage* message, BRect dragRect, BHandler* replyTo = nullptr);

  // Input methods: a view with B_INPUT_METHOD_AWARE gets B_INPUT_METHOD_EVENT
  // messages while it has the focus; it tells where its caret is (view coordinates)
  // so that the input method's window appears next to it.
  void SetInputMethodCaret(BRect caret);
  BRect InputMethodCaret() const { return fCaret; }
  // The view took the composition as it stood (a click elsewhere, or another view
  // taking the focus, commits it): the input method forgets it and composes afresh.
  void ResetInputMethod();

  // Scroll bars: a bar that targets this view registers itself and is told when the
  // view scrolls (the bar then shows the new position).
  void _SetScrollBar(orientation direction, BView* bar);
  BView* _ScrollBarView(orientation direction) const;
  virtual void _TargetScrolled(BView* target, BPoint origin);

  // Accessibility: what a screen reader is told. A view describes itself and the parts
  // it draws (path {} is the view, {i} its i-th part, {i, j} that part's j-th part);
  // by default it is a pane named by its label. Its view name is the program's own word
  // for it ("scrlsun") and is never offered.
  virtual void GetAccessibleDescription(const accessible_path& path,
                                        accessible_description* description) const;
  virtual int32 CountAccessibleParts(const accessible_path& path) const;
  // Does what a person does to the view or part: presses, toggles, chooses. False when
  // there is nothing to do.
  virtual bool DoAccessibleAction(const accessible_path& path);
  // The name a listener hears, for views whose text or picture does not say it.
  void SetAccessibleLabel(const char* label);
  const char* AccessibleLabel() const { return fAccessibleLabel.c_str(); }
  // What the view acts as, where that is not what its class is (check boxes that work
  // as a pair of radio buttons, a string view that tells a status).
  void SetAccessibleRole(accessible_role role);
  // The description as a screen reader gets it: the view's own, with the role set
  // above.
  void DescribeAccessible(const accessible_path& path, accessible_description* description) const;
  // Tells the display layer, which passes it on only while anyone listens.
  void _AccessibleEvent(accessible_event event, int32 start = 0, int32 end = 0) const;
  // The state every view shares: focus, visibility.
  uint32 _AccessibleBaseState() const;

  // Kit internals (the window and the display layer).
  void _SetWindow(BWindow* window);
  void _ParentResized(float dx, float dy);
  BRect _FrameInWindow() const;
  BPoint _OriginInWindow() const;
  std::vector<BRect> _VisibleRegion() const;
  void _DrawTree(BRect windowRect, Painter* painter);
  BView* _ViewAt(BPoint windowPoint);
  void _CollectNavigable(std::vector<BView*>* views);
  void _PulseTree();
  bool _WantsAllPointerEvents() const { return fMouseMask & B_POINTER_EVENTS; }
  void _ClearEventMask() { fMouseMask = 0; }
  const void* _Cursor() const { return fCursor; }

private:
  friend class BWindow;
  struct DrawingState {
    rgb_color high;
    rgb_color low;
    drawing_mode mode;
    float penSize;
    BPoint pen;
    BFont font;
  };

  void SetParent(BView* parent) { fParent = parent; }
  void AttachTree(BWindow* window);
  void DetachTree();
  void ResizeInternal(float dx, float dy);
  bool CanDraw() const;
  Painter* PreparePainter(paint_style* style, pattern fill);
  void FinishPainting(BRect viewRect);
  void Record(const BPicture::Op& op);
  template <typename Paint> void RecordOrPaint(const BPicture::Op& op, Paint paint);
  BRect ToWindow(BRect rect) const;
  BPoint ToWindow(BPoint point) const;

  BRect fFrame;
  BPoint fScrollOrigin;
  uint32 fResizingMode;
  uint32 fFlags;
  BView* fParent = nullptr;
  std::vector<BView*> fChildren;
  BWindow* fWindow = nullptr;
  bool fHidden = false;

  rgb_color fViewColor = make_color(255, 255, 255);
  rgb_color fHighColor = make_color(0, 0, 0);
  rgb_color fLowColor = make_color(255, 255, 255);
  drawing_mode fDrawingMode = B_OP_COPY;
  float fPenSize = 1;
  BPoint fPenLocation;
  BFont fFont;
  const void* fCursor = nullptr;
  uint32 fMouseMask = 0;
  BPicture* fRecording = nullptr;
  BRect fCaret;
  BView* fScrollBars[2] = {nullptr, nullptr};
  std::string fAccessibleLabel;
  bool fHasAccessibleRole = false;
  accessible_role fAccessibleRole = B_ACCESSIBLE_PANE;
  std::string fToolTip;
};
